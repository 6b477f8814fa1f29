#pragma once

#include "organiser/cash_book/cash_book_month.h"
#include "foundation/screens/data_screen.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TxEdit;

// TFormCoinMain (" 금전관리"): the cash book, one month at a time (today's
// when shown), on the shared data-screen frame: the month's entries in a
// grid beside the entry panel and its note. The month bar goes to the month
// before or after, this month or a month picked on the calendar (browsing
// only). Commands: "신규입력[F2]", "자료수정[F3]", "자료삭제[F4]" (by the
// rights), "자료찾기[F5]" (TFormCoinFound), "정렬순서[F6]" (TFormCoinSort),
// "잔액계산[F7]" (every balance of the month), the prints "기간별
// 세부내역서[F8]" (TFormSLScope93, then TSLPrt91), "적요별 집계현황표[F9]"
// (TSLPrt92) and "적요별 세부내역서[F10]" (TSLPrt97) by the print right,
// "전월자료 가져오기 [F11]" (TFormCoinBefore, while editing), save and
// cancel. A save or delete recomputes the balances from the entry before
// it; an amount that does not fit its field is refused with a message, the
// panel staying open. The grid's menu exports the month to a spreadsheet,
// imports one (TSLCoinImport; balances are not recomputed), and sets the
// grid's font and layout. The program creates it at start and shows it
// without waiting; it stays on top. Position and grid layout "CoinMain".
// User-interface thread only.
class TFormCoinMain : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormCoinMain(QWidget* parent = nullptr);
  ~TFormCoinMain() override;

  CoinMonth month() const { return m_month; }
  // Opens month (browsing only; what the month buttons do).
  void OpenMonth(CoinMonth month);
  void PriorMonth();
  void NextMonth();
  void ThisMonth();
  void PickMonth();
  void RecalcMonth();      // F7
  void PrintPeriod();      // F8
  void PrintItemSummary(); // F9
  void PrintItemDetail();  // F10
  void CopyFromBefore();   // F11
  void ExportMonth();
  void ImportMonth();

  TxEdit* dayEdit() const { return m_day; }
  TxEdit* itemEdit() const { return m_item; }
  TxEdit* expenseEdit() const { return m_expense; }
  TxEdit* incomeEdit() const { return m_income; }
  QCheckBox* vatBox() const { return m_vat; }
  TxEdit* vatEdit() const { return m_vatAmount; }
  TxEdit* remarkEdit() const { return m_remark; }
  TxEdit* otherEdit() const { return m_other; }
  TxEdit* kindEdit() const { return m_kind; }
  QPlainTextEdit* noteEdit() const { return m_note; }
  QLabel* yearLabel() const { return m_yearLabel; }
  QLabel* monthLabel() const { return m_monthLabel; }
  // F7 to F11 in this order.
  QPushButton* ownButton(int index) const { return m_own.value(index); }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void findRecord() override;
  void chooseOrder() override;
  void modeChanged(ScreenMode mode) override;

 private:
  void buildPanel();
  void buildBars();
  void buildMenu();
  QPushButton* ownCommand(const QString& caption, Qt::Key key, void (TFormCoinMain::*command)());
  void showEntry(const CoinEntry& entry);
  void computeVat();
  void pickDay();
  void pickItem();
  void openCurrentMonth();
  QString monthTitle() const;

  CoinMonth m_month;
  TxEdit* m_day;
  TxEdit* m_item;
  TxEdit* m_expense;
  TxEdit* m_income;
  QCheckBox* m_vat;
  TxEdit* m_vatAmount;
  TxEdit* m_remark;
  TxEdit* m_other;
  TxEdit* m_kind;
  QPlainTextEdit* m_note;
  QLabel* m_yearLabel;
  QLabel* m_monthLabel;
  QList<QPushButton*> m_monthButtons;
  QList<QPushButton*> m_own;
};
