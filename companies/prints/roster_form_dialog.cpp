/*
 * Lets the user pick one of the three roster layouts and keeps the pick in the settings rather
 * than handing it back to the caller. The constructor numbers the radio buttons 0 to 2, showEvent
 * checks the one stored, and storeChoice writes the checked number back on a click and again on
 * closing.
 */
#include "companies/prints/roster_form_dialog.h"

#include "foundation/forms/form_memory.h"
#include "companies/prints/company_roster_form.h"
#include "foundation/widgets/message_boxes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kRosterFormDialogPositionKey = QStringLiteral("SLCorpRepForm");
constexpr int kRosterFormDialogDefaultTop = 220;
constexpr int kRosterFormDialogDefaultLeft = 300;

}  // namespace

TFormCorpRepForm::TFormCorpRepForm(QWidget* parent)
    : QDialog(parent),
      RadioButtonC0(new QRadioButton(
          QStringLiteral("업체명부#1 ( SLPRT#C0 ) - 관리번호,대표자,업체명,전화번호,팩스번호등 2줄"))),
      RadioButtonC1(new QRadioButton(
          QStringLiteral("업체명부#2 ( SLPRT#C1 ) - 담당자직책,주소,업체,종목,분류,구분일자추가 4줄"))),
      RadioButtonC2(
          new QRadioButton(QStringLiteral("업체명부#3 ( SLPRT#C2 ) - 위의 양식에 전자메일,홈페이지주소추가 4줄"))) {
  setWindowTitle(QStringLiteral(" 업체자료 관리대장 양식지정"));
  auto* group = new QGroupBox(QStringLiteral(" 양식선택 "));
  auto* column = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(this);
  // The group id, the object name and the stored text share this number: RadioButtonC1 has id 1
  // and is stored as "1". Reordering the list would change what a stored setting means.
  int form = 0;
  for (QRadioButton* button : {RadioButtonC0, RadioButtonC1, RadioButtonC2}) {
    button->setObjectName(QStringLiteral("RadioButtonC%1").arg(form));
    buttons->addButton(button, form++);
    column->addWidget(button);
  }
  // idClicked comes from clicks, not from setChecked, so loading the stored layout in showEvent
  // does not write it back.
  connect(buttons, &QButtonGroup::idClicked, this, [this] { storeChoice(); });

  auto* ok = new QPushButton(QStringLiteral("확인[Esc]"));
  ok->setObjectName(QStringLiteral("BitBtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(group);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

void TFormCorpRepForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event can come again while the dialog is open; without this guard it would undo an
  // unsaved position. done() clears the flag, so the next opening reads afresh.
  if (m_shown) return;
  m_shown = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    const QString form = readCompanyRosterForm();
    RadioButtonC0->setChecked(form == u"0");
    RadioButtonC1->setChecked(form == u"1");
    RadioButtonC2->setChecked(form == u"2");
    xReadPosition(this, kRosterFormDialogPositionKey, kRosterFormDialogDefaultTop, kRosterFormDialogDefaultLeft);
  });
}

// Esc closes as the one button does: the choice is stored either way.
void TFormCorpRepForm::done(int result) {
  // Nothing is written for a dialog that was not shown, as its buttons do not yet reflect the
  // setting.
  if (m_shown) {
    m_shown = false;
    storeChoice();
    runShowingFailure([this] { xWritePosition(this, kRosterFormDialogPositionKey); });
  }
  QDialog::done(result == Rejected ? Accepted : result);
}

void TFormCorpRepForm::storeChoice() {
  const QRadioButton* checked[] = {RadioButtonC0, RadioButtonC1, RadioButtonC2};
  // With no button checked the loop ends without writing, so an unrecognised stored value
  // survives.
  for (int form = 0; form < 3; ++form)
    if (checked[form]->isChecked()) {
      runShowingFailure([form] { writeCompanyRosterForm(QString::number(form)); });
      return;
    }
}
