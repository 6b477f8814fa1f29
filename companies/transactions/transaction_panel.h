#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct LedgerSwitches;
struct TransactionEntry;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TxEdit;

// The record panel of the transactions ledger: the edits of one row in the
// panel box of the screen's frame, the memo beside it and the three
// automatic switches, with what the panel fills in by itself:
// - leaving the price edit with "거래금액의 10%를 부가세에 …" ticked fills
//   the VAT (vatOfPrice); leaving the price, VAT or quantity edit, or
//   clicking either automatic switch, fills the amount (and with
//   "거래금액을 입금금액에 …" ticked the deposit); an amount beyond the
//   amount edit is refused with a message and the edits keep their text;
// - Enter in the deposit edit fills the receivable (receivableOf);
// - "*적요일자", or Enter in the blank date edit, opens the calendar;
//   "*거래내용", or Enter in the item edit or the note edit while the item
//   is blank, opens the lookup list SLLST03.
// The panel acts only while the box is enabled (the screen's edit modes).
// User-interface thread only.
class TransactionPanel : public QObject {
  Q_OBJECT

 public:
  // The two pickers; by default the calendar (xPickDate) and the lookup
  // list (TxTable::Select on SLLST03). Each returns true with value set
  // when the user chose one.
  using Picker = std::function<bool(QString& value)>;

  // Builds the edits into box and the memo into memoParent (not owned).
  TransactionPanel(QGroupBox* box, QWidget* memoParent);

  void setDatePicker(Picker picker) { m_pickDate = std::move(picker); }
  void setItemPicker(Picker picker) { m_pickItem = std::move(picker); }

  TxEdit* dateEdit() const { return m_date; }
  TxEdit* itemEdit() const { return m_item; }
  TxEdit* noteEdit() const { return m_note; }
  TxEdit* priceEdit() const { return m_price; }
  TxEdit* vatEdit() const { return m_vat; }
  TxEdit* quantityEdit() const { return m_quantity; }
  TxEdit* amountEdit() const { return m_amount; }
  TxEdit* depositEdit() const { return m_deposit; }
  TxEdit* receivableEdit() const { return m_receivable; }
  QPlainTextEdit* memo() const { return m_memo; }
  QCheckBox* keepDateBox() const { return m_keepDate; }
  QCheckBox* vatBox() const { return m_vatFromPrice; }
  QCheckBox* depositBox() const { return m_depositFromAmount; }

  LedgerSwitches switches() const;
  void setSwitches(const LedgerSwitches& switches);

  // Shows entry (an empty entry clears the panel).
  void show(const TransactionEntry& entry);
  // The panel as the row to store.
  TransactionEntry entry() const;
  // A new row: every edit and the memo cleared but the date, which keeps
  // its text when "적요일자를 마지막 …" is ticked and the text is not
  // blank, and gets today's date otherwise.
  void clearForNew(const QString& today);
  // The memo can be changed only while editing.
  void setEditing(bool editing);
  // The focus on the date edit, its text selected.
  void focusDate();
  // Runs what leaving the edit that has the focus would run (a save key
  // pressed in the price edit still fills the amount).
  void leaveFocusedEdit();

  // The refusal of the amount the price, VAT and quantity make
  // (transactionAmount) when it passes the amount edit's limit, naming it;
  // empty when it fits.
  QString computedAmountProblem() const;

  // ComputeAmount: priceLeft is true when the user left the price edit (or
  // clicked the VAT switch), so the VAT is filled too when its switch is
  // ticked. False when the amount is beyond the amount edit.
  bool ComputeAmount(bool priceLeft);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build(QGroupBox* box, QWidget* memoParent);
  bool editing() const;
  void pickDate();
  void pickItem();
  void fillReceivable();
  void left(QObject* edit);

  Picker m_pickDate;
  Picker m_pickItem;
  QGroupBox* m_box = nullptr;
  TxEdit* m_date = nullptr;
  TxEdit* m_item = nullptr;
  TxEdit* m_note = nullptr;
  TxEdit* m_price = nullptr;
  TxEdit* m_vat = nullptr;
  TxEdit* m_quantity = nullptr;
  TxEdit* m_amount = nullptr;
  TxEdit* m_deposit = nullptr;
  TxEdit* m_receivable = nullptr;
  QPlainTextEdit* m_memo = nullptr;
  QCheckBox* m_keepDate = nullptr;
  QCheckBox* m_vatFromPrice = nullptr;
  QCheckBox* m_depositFromAmount = nullptr;
  QPushButton* m_dateCaption = nullptr;
  QPushButton* m_itemCaption = nullptr;
};
