#pragma once

#include "placement/browse/sort_order_dialogs.h"
#include "placement/search/quick_search_dialog.h"

#include <QDialog>
#include <QString>

class QLabel;
class TxEdit;

// The cash-receipt book's small modal dialogs. Each is created by its
// opener, shown with exec(), read and freed. User-interface thread only.

// TFormSLECashSeek (" 빠른검색"): the receipt search (cash_receipt_searches.h
// says what it looks for), used by the book's "검색[F5]" and by the entry
// dialog's "현금영수증 발행내역". After an OK result ChosenRecNo is the
// chosen row's record number in SLECASH.DBF and the other outputs its
// customer number (SLEC14 as stored), name (SLEC15 trimmed), kind
// (SLEC03), identification number (SLEC04 trimmed) and number type
// (SLEC16).
class TFormSLECashSeek : public QuickSearchDialog {
 public:
  explicit TFormSLECashSeek(QWidget* parent = nullptr);

  qint64& ChosenRecNo = ResultRecNo;
  QString CustomerNo;
  QString CustomerName;
  QString Kind;
  QString IdNo;
  QString NumberType;

  void done(int result) override;

 protected:
  // The list starts on its first row in issue-date order.
  void showEvent(QShowEvent* event) override;
};

// TFormSLECashSort (" 정렬순서"): "1.문서번호순" and "2.발행일자순" select
// orders 1 and 2 of the book's SLECASH.DBF cursor (DataSet) at once; a typed
// "1" to "E" picks (a number past the last item the last) and closes;
// "확인[Esc]", Enter and Esc close. The place is kept under "SLECashSort".
class TFormSLECashSort : public SortOrderDialog {
 public:
  explicit TFormSLECashSort(QWidget* owner);
};

// TFormSLECashCancel (" 현금영수증 승인취소", on top): the reason of a
// cancellation, typed (at most 20 bytes) or chosen ("거래취소",
// "오류발급취소"). "확인[F12]" (F12) closes with OK when the trimmed
// reason is longer than 3 bytes, and otherwise says so in the hint line and
// keeps the dialog open; "닫기[Esc]" closes without one. The place is kept
// under "SLECashCencel".
class TFormSLECashCancel : public QDialog {
 public:
  static inline const QString kTooShortMessage = QStringLiteral("취소사유를 한글로 2글자 이상 입력하세요");

  explicit TFormSLECashCancel(QWidget* parent = nullptr);

  // The reason, trimmed, after an OK result.
  QString Reason;

  TxEdit* reasonEdit() const { return m_reason; }
  QLabel* hint() const { return m_hint; }
  void confirm();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TxEdit* m_reason;
  QLabel* m_hint;
};
