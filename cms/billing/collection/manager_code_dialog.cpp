/*
 * Asks for the manager code without a confirming button: every change of the masked text is
 * compared with the code, and a match ends exec, which askManagerCode reports as true.
 */
#include "cms/billing/collection/manager_code_dialog.h"

#include "cms/billing/settings/cms_link_settings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormSLMessageGet::TFormSLMessageGet(const QString& code, QWidget* parent)
    : QDialog(parent), m_code(code), m_edit(new QLineEdit) {
  setWindowTitle(QStringLiteral(" 확인"));
  m_edit->setEchoMode(QLineEdit::Password);
  m_edit->setMaxLength(10);
  auto* cancel = new QPushButton(QStringLiteral("  취소[Esc]"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Only the typed text is trimmed; the code is compared as given.
    if (!m_code.isEmpty() && text.trimmed() == m_code) accept();
  });
}

bool askManagerCode(QWidget* owner) {
  TFormSLMessageGet dialog(cmsManagerCode(), owner);
  return dialog.exec() == QDialog::Accepted;
}
