/*
 * Lets the user narrow the receipt lists by date, approval and one further value, and turns the
 * choice into Range. The constructor adds two option groups to the date part of the base class,
 * resetOnShow fills in the presets, and takeChoice reads the checked buttons. Button ids follow
 * the order of the option texts from 1, so changing that order means changing takeChoice too.
 */
#include "tax/cash_receipts/cash_receipt_scope_dialog.h"

#include "foundation/widgets/option_group.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/date_scope_box.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFormSLScope46::TFormSLScope46(QWidget* parent, QDate today)
    : DateScopeDialog(parent, today, QStringLiteral("발행일자"), false, QStringLiteral("SLScope46"), 240, 110),
      m_idNo(new TxEdit),
      m_item(new TxEdit),
      m_customerNo(new TxEdit) {
  QGroupBox* approval = optionGroup(
      QStringLiteral("승인옵션"),
      {QStringLiteral("승인취소 되었거나 승인대기중인"), QStringLiteral("자료만 보고서로 인쇄하려면 아래에서  "),
       QStringLiteral("발행안함을 선택하면 됩니다.")},
      {QStringLiteral("전체자료를 대상으로 합니다"), QStringLiteral("현금영수증 발행안한 자료만으로 합니다"),
       QStringLiteral("현금영수증 발행한 자료만으로 합니다")},
      m_approval, this);
  QGroupBox* scope = optionGroup(
      QStringLiteral("범위지정"),
      {QStringLiteral("범위를 지정하지 않으면 전체 자료를 대상으로 "), QStringLiteral("보고서가 작성되며 지정을 하게되면 해당 "),
       QStringLiteral("자료만 출력합니다.")},
      {QStringLiteral("범위를 지정하지 않음"), QStringLiteral("아래의 신분확인으로 지정"),
       QStringLiteral("아래의 품목으로 지정"), QStringLiteral("아래의 고객번호로 지정")},
      m_scope, this);
  m_idNo->setObjectName(QStringLiteral("EditIdNo"));
  m_item->setObjectName(QStringLiteral("EditItem"));
  m_customerNo->setObjectName(QStringLiteral("EditCustomerNo"));
  // The cast is unchecked and relies on optionGroup giving the box a QVBoxLayout. Adding the
  // edits, created without a parent, hands them to the box.
  auto* scopeLayout = static_cast<QVBoxLayout*>(scope->layout());
  for (TxEdit* edit : {m_idNo, m_item, m_customerNo}) scopeLayout->addWidget(edit);
  layOut({approval, scope});
}

void TFormSLScope46::resetOnShow() {
  m_idNo->setText(PresetIdNo.trimmed());
  m_item->setText(PresetItem.trimmed());
  m_customerNo->setText(PresetCustomerNo.trimmed());
  // Both groups go back to their first option, so a preset narrows nothing until the user picks
  // its button.
  m_approval->button(1)->setChecked(true);
  m_scope->button(1)->setChecked(true);
}

void TFormSLScope46::takeChoice() {
  // Cleared first, so that a value from an earlier choice does not remain beside the new one.
  Range = {};
  Range.kind = dates()->mode();
  Range.from = dates()->from();
  Range.to = dates()->to();
  // Button 2 gives N, button 3 gives Y, and anything else gives A.
  Range.option = m_approval->checkedId() == 2 ? QStringLiteral("N") : m_approval->checkedId() == 3 ? QStringLiteral("Y")
                                                                                                     : QStringLiteral("A");
  // Only the edit of the checked button is read; text in the other two is ignored.
  switch (m_scope->checkedId()) {
    case 2: Range.idNo = m_idNo->text().trimmed(); break;
    case 3: Range.item = m_item->text().trimmed(); break;
    case 4: Range.customerNo = m_customerNo->text().trimmed(); break;
    default: break;
  }
}
