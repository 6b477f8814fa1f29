/*
 * Asks whether a date is solar, lunar or of unknown calendar and hands the answer back as a short
 * mark. chooseCalendarMark runs the dialog and gives no value on a cancel, so a caller can tell
 * that from the "unknown" answer, which is two blanks.
 */
#include "organiser/family/family_dialogs.h"

#include "foundation/forms/form_memory.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kCalendarMarkDialogFormKey = QStringLiteral("xYang");

}  // namespace

TFormSLStatYang::TFormSLStatYang(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 양력/음력구분"));
  auto* layout = new QVBoxLayout(this);
  for (const char* caption : {"양력", "음력", "모름"}) {
    auto* choice = new QRadioButton(QString::fromUtf8(caption), this);
    layout->addWidget(choice);
    m_choices.append(choice);
  }
  m_choices.first()->setChecked(true);
  auto* ok = new QPushButton(QStringLiteral("선택[F12]"), this);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  ok->setDefault(true);
  const auto choose = [this] {
    // Must stay in the order of the radio buttons above, because a button's index picks its mark:
    // the second one gives "음".
    static const QString marks[] = {QStringLiteral("양"), QStringLiteral("음"), QStringLiteral("  ")};
    for (int i = 0; i < m_choices.size(); ++i)
      if (m_choices[i]->isChecked()) YangEum = marks[i];
    accept();
  };
  connect(ok, &QPushButton::clicked, this, choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, choose);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

void TFormSLStatYang::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  xReadPosition(this, kCalendarMarkDialogFormKey, 200, 200);
}

// Accepting, cancelling and closing the window all end here, so the position is saved in each
// case.
void TFormSLStatYang::done(int result) {
  xWritePosition(this, kCalendarMarkDialogFormKey);
  QDialog::done(result);
}

std::optional<QString> chooseCalendarMark(QWidget* parent) {
  TFormSLStatYang chooser(parent);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.YangEum;
}
