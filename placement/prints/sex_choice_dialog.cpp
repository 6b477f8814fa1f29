/*
 * A small modal choice between two sexes and "unknown", which leaves its answer in SexResult. The
 * OK button, Enter and F12 all end in accept, which stores the answer before the dialog closes;
 * cancelling leaves SexResult untouched. The window position is read when the dialog is shown and
 * written when it closes.
 */
#include "placement/prints/sex_choice_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Reading and writing must use the same key, or the position is not found again.
const QString kPositionKey = QStringLiteral("xSex");
constexpr int kDefaultTop = 200;
constexpr int kDefaultLeft = 200;

}  // namespace

TFormSLStatSex::TFormSLStatSex(QWidget* owner)
    : QDialog(owner),
      RadioButton1(new QRadioButton(QStringLiteral("남"), this)),
      RadioButton2(new QRadioButton(QStringLiteral("여"), this)),
      RadioButton3(new QRadioButton(QStringLiteral("모름"), this)) {
  setWindowTitle(QStringLiteral(" 남/여 구분"));
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  // Radio buttons with one parent exclude each other, so from here on exactly one is checked.
  RadioButton1->setChecked(true);

  auto* ok = new QPushButton(QStringLiteral("선택[F12]"), this);
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  // Keeps the OK button the default while this one has the focus, so Enter still accepts.
  cancel->setAutoDefault(false);
  // accept is virtual, so the click reaches the override below and SexResult is set.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* choices = new QHBoxLayout;
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) choices->addWidget(button);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(choices);
  layout->addLayout(buttons);
}

// The third choice gives two spaces, not an empty text; callers that test for "unknown" have to
// compare with that.
void TFormSLStatSex::accept() {
  if (RadioButton1->isChecked())
    SexResult = QStringLiteral("남");
  else if (RadioButton2->isChecked())
    SexResult = QStringLiteral("여");
  else
    SexResult = QStringLiteral("  ");
  QDialog::accept();
}

void TFormSLStatSex::done(int result) {
  // Accepting and rejecting both pass here. The position is saved before the base class hides the
  // window, and a failure to save is shown without keeping the dialog open.
  if (isVisible()) runShowingFailure([this] { xWritePosition(this, kPositionKey); });
  QDialog::done(result);
}

void TFormSLStatSex::showEvent(QShowEvent* event) {
  // Colour and position are set before the base class handles the event; if reading them fails,
  // the message is shown and the dialog still opens.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
  });
  QDialog::showEvent(event);
}

// F12 reaches the form from whichever control has the focus: none of them
// takes it.
void TFormSLStatSex::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12)
    accept();
  else
    QDialog::keyPressEvent(event);
}
