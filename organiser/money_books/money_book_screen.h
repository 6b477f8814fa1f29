#pragma once

#include "organiser/money_books/money_book_kinds.h"
#include "organiser/money_books/money_panel.h"
#include "organiser/money_books/money_print_scope.h"
#include "foundation/screens/data_screen.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// A money book (the bank, loan or card book) on the shared data-screen
// frame, configured by its MoneyBook: the grid of the book's rows beside
// the panel and its memo, with the mode captions "자료조회", "신규입력",
// "자료수정" (only "신규입력" appends). Commands: "신규입력[F2]",
// "자료수정[F3]", "자료삭제[F4]" (after the date, the second field and
// " 확실히 삭제하겠습니까 ?"), the filter of one picked bank, loan or card
// (its key held only as a quoted literal) and all of them, the list editor,
// save, cancel and "작업완료[Esc]"; "자료찾기[F5]" (the book's find dialog
// over the screen's cursor, the panel captioned "자료찾기" meanwhile) and
// "정렬순서[F6]" (its sort dialog). The card book gives F12 to "전체 카드
// 자료를[F12]" while browsing and to save while editing. The book's order
// is remembered in SLSTRING.INI where the book says so. The program
// creates the three books at start and shows them without waiting; they
// stay on top. User-interface thread only.
class MoneyBookScreen : public DataScreen {
  Q_OBJECT

 public:
  // The grid's pop-up menu holds its font and layout entries; a book that
  // puts entries of its own before them numbers them anew (gridMenu()).
  explicit MoneyBookScreen(const MoneyBook& book, QWidget* parent = nullptr);
  ~MoneyBookScreen() override;

  // The key last picked for the filter since the screen was shown, padded
  // to the list key's width; empty before.
  const QString& filterKey() const { return m_filterKey; }
  void PickFilter();
  void ShowAllRows();
  void EditList();

  const MoneyPanel& fields() const { return *m_panel; }
  QPlainTextEdit* memoEdit() const { return m_memo; }
  QPushButton* filterButton() const { return m_filter; }
  QPushButton* allButton() const { return m_all; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void modeChanged(ScreenMode mode) override;
  void findRecord() override;
  void chooseOrder() override;

  // A print's date scope from TFormSLScope92; none when cancelled.
  std::optional<MoneyPrintScope> askDateScope();
  // The filter of scope and of the key picked for the screen's filter.
  QString printFilter(const MoneyPrintScope& scope) const { return moneyPrintFilter(scope, m_filterKey); }
  QMenu* gridMenu() const { return m_gridMenu; }

  // Called after row recNo was saved or deleted: keys holds its list key
  // (SLB03) as saved and, when a change moved it, the one it had before;
  // formerDate the date (SLB01) a saved row had before ("" for a new or
  // deleted row); here nothing.
  virtual void rowChanged(const QStringList& keys, qint64 recNo, const QString& formerDate);
  // A button of the screen's own, in the row above the frame's buttons
  // after those added before, on key (none when key is 0), enabled while
  // browsing when allowed says so.
  QPushButton* addCommand(const QString& caption, Qt::Key key, const std::function<void()>& command,
                          const std::function<bool()>& allowed = {});
  void deleteRecord() override;
  const MoneyBook& book() const { return m_book; }

 private:
  void pickKey(TxEdit* edit);

  const MoneyBook& m_book;
  std::unique_ptr<MoneyPanel> m_panel;
  QPlainTextEdit* m_memo;
  QPushButton* m_filter;
  QPushButton* m_all;
  QPushButton* m_listButton;
  QMenu* m_gridMenu;
  QHBoxLayout* m_ownBar;
  QList<std::pair<QPushButton*, std::function<bool()>>> m_own;
  QString m_filterKey;
};

// TFormBankMain (" 예금관리"): the bank book, with the running balance of
// bank_balances.h, per bank or overall as SLBANK.INI says, recomputed after
// every save and delete when set so ("BANKAUTO"), and on "잔액계산[F7]"
// (per bank: the current row's bank; overall: every row); "환경설정"
// (TFormBankStat, with the right xCanSUP). The balance walks use a cursor
// of their own in date order, whatever order and filter the grid shows.
// With the print right, "기간별 예금현황 보고서[F8]" and "적요별 예금현황
// 보고서[F9]"; the grid's menu exports and imports spreadsheets.
class TFormBankMain : public MoneyBookScreen {
  Q_OBJECT

 public:
  explicit TFormBankMain(QWidget* parent = nullptr);

  void RecalcBalances();  // F7
  void EditSettings();
  void PrintPeriod();       // F8, TSLPrt93 over TFormSLScope91
  void PrintItemSummary();  // F9, TSLPrt94
  // The spreadsheet exchange of the grid's menu: the rows the grid shows,
  // in its order (bank_exchange.h), and TSLBankimport through the import
  // screen, balances left as the sheet has them.
  void ExportRows();
  void ImportRows();

 protected:
  void rowChanged(const QStringList& keys, qint64 recNo, const QString& formerDate) override;
};

// TFormLentMain (" 대출관리") and TFormCardMain (" 카드관리").
// Each prints its rows over a date scope (TFormSLScope92) with F9 and the
// print right: TSLPrt95 and TSLPrt96 (money_book_prints.h).
class TFormLentMain : public MoneyBookScreen {
  Q_OBJECT

 public:
  explicit TFormLentMain(QWidget* parent = nullptr);
  void PrintPeriod();
};

class TFormCardMain : public MoneyBookScreen {
  Q_OBJECT

 public:
  explicit TFormCardMain(QWidget* parent = nullptr);
  void PrintPeriod();
};

// TFormBankStat (" 예금관리(환경설정)"): "거래은행구분" or "구분안함" and
// "2. 거래정보 입력시 자동으로 잔액계산을 합니다."; "확인[Esc]" (Enter, Esc,
// F12) writes both to SLBANK.INI and closes; the window's close button
// writes nothing. Position "BankStat".
class TFormBankStat : public QDialog {
 public:
  explicit TFormBankStat(QWidget* owner);

  QRadioButton* perBankButton() const { return m_perBank; }
  QRadioButton* overallButton() const { return m_overall; }
  QCheckBox* automaticBox() const { return m_automatic; }
  void Confirm();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  QRadioButton* m_perBank;
  QRadioButton* m_overall;
  QCheckBox* m_automatic;
};
