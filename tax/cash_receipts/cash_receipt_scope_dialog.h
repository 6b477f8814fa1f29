#pragma once

#include "foundation/widgets/date_scope_dialog.h"
#include "tax/cash_receipts/cash_receipt_lists.h"

#include <QDate>
#include <QString>

class QButtonGroup;
class TxEdit;

// TFormSLScope46 (" 범위설정"): the range of the book's two list reports:
// the issue date of one day, one month or a period (DateScopeDialog), the
// approval option ("승인옵션": all, not approved, approved) and at most one
// range ("범위지정": none, the identification number, the item or the
// customer number typed below, preset from the book's current row). After
// exec(), Range holds the choice (kind 0 when cancelled). Place kept under
// "SLScope46". User-interface thread only.
class TFormSLScope46 : public DateScopeDialog {
 public:
  explicit TFormSLScope46(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // Presets of the three range edits; set before exec().
  QString PresetIdNo, PresetItem, PresetCustomerNo;

  CashReceiptListRange Range;

 protected:
  void resetOnShow() override;
  void takeChoice() override;

 private:
  QButtonGroup* m_approval;
  QButtonGroup* m_scope;
  TxEdit* m_idNo;
  TxEdit* m_item;
  TxEdit* m_customerNo;
};
