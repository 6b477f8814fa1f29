#pragma once

#include "office/callbacks/record_callbacks.h"
#include "tax/cash_receipts/cash_receipt_records.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TxEdit;

namespace dbf {
class Table;
}

// TFormSLECashData (" 현금영수증 거래내역"): one row of the cash-receipt
// book, new (Mode "신규") or changed ("수정"). The book creates it for one
// use, sets Mode, DataSet (its own cursor over SLECASH.DBF, on the row to
// change) and BusinessLookup (the host's business search; none leaves
// "사업자 정보" without effect), runs exec() and frees it.
//
// A new row proposes the next receipt number (NextReceiptNo), this month,
// kind "사업" and zero amounts. Leaving 신분확인 sets the kind by the
// business-number check digit; leaving 공급가액 or 부가세 sets 합계금액 to
// their sum. A row the approval service knows (approved, cancellation
// planned or cancelled) keeps its identification number, kind and amounts:
// those fields are read-only and the two look-ups that would fill them are
// disabled.
//
// "자료저장[F12]" (F12) checks and writes (cash_receipt_records.h) and
// closes with OK; a blank number or one another row holds keeps the dialog
// open with what was typed (a new row's duplicate offers the next free
// number). "저장취소[Esc]" closes without writing. The place is kept under
// "SLECashData". Failures of the engine end the command with their message.
// User-interface thread only.
class TFormSLECashData : public QDialog {
 public:
  static inline const QString kNewMode = QStringLiteral("신규");
  static inline const QString kChangeMode = QStringLiteral("수정");
  static inline const QString kBlankNumberMessage = QStringLiteral("문서번호가\r공백이면 안됩니다.!");
  static inline const QString kDuplicateMessage = QStringLiteral("문서번호는\r중복되어서는 안됩니다.!");
  static inline const QString kDuplicateQuestion = QStringLiteral(
      "문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 부여한 후\r저장하겠습니까 ?");

  explicit TFormSLECashData(QWidget* parent = nullptr);

  QString Mode = kNewMode;
  dbf::Table* DataSet = nullptr;  // not owned
  QuickBusinessSearchCallback BusinessLookup;

  // The receipt number a new row would get now, trimmed; empty when the
  // numbering refuses (the refusal is shown).
  QString NextReceiptNo();
  // TFormSLECashData.BitBtnSaveOkClick.
  void save();
  // "현금영수증 발행내역": takes customer, kind and identification from a
  // receipt picked in the quick search.
  void takeFromReceipts();
  // "사업자 정보": takes them from the host's business search.
  void takeFromBusiness();

  // What the fields hold now, as saving reads them.
  CashReceiptEntry entry() const;

  TxEdit* field(const char* objectName) const;
  QComboBox* kindBox() const { return m_kind; }
  QLabel* numberLabel() const { return m_numberLabel; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TxEdit* addEdit(const char* name, int bytes, const QString& format = {});
  void fill();
  void fixIdentity(bool fixed);
  bool saveNew(const CashReceiptEntry& entry);
  bool saveChange(const CashReceiptEntry& entry);
  void focusNumber();
  void setCustomerLabel(bool company);

  TxEdit* m_month;
  TxEdit* m_number;
  TxEdit* m_idNo;
  QComboBox* m_kind;
  TxEdit* m_item;
  TxEdit* m_supply;
  TxEdit* m_vat;
  TxEdit* m_total;
  TxEdit* m_name;
  TxEdit* m_customerNo;
  QLabel* m_numberLabel;
  QPushButton* m_save;
  QPushButton* m_fromReceipts;
  QPushButton* m_fromBusiness;
  bool m_filled = false;
};
