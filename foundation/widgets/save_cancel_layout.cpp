#include "foundation/widgets/save_cancel_layout.h"

#include "foundation/widgets/command_button.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

QVBoxLayout* layOutAboveSaveAndCancel(QDialog& dialog, QWidget* page, const std::function<void()>& save,
                                      const QString& saveCaption, const QString& cancelCaption) {
  auto* ok = commandButton(QStringLiteral("BitBtnOK"), saveCaption, nullptr);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), cancelCaption, nullptr);
  QObject::connect(ok, &QPushButton::clicked, &dialog, save);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(page);
  layout->addLayout(buttons);
  return layout;
}
