/*
 * Runs the window that keeps one owner's ledger rows, with two lists across companies on further
 * tabs. openTables opens the cursor, selects its order and filters it to the owner; loadRecord,
 * prepareNew, prepareModify and saveRecord then carry rows between that cursor and
 * TransactionPanel, while TransactionLedger does the writing and deleting. The frame, the ledger
 * and the statement print share the one cursor, so code that changes its filter or row has to put
 * them back. pageChosen decides which shortcuts are live, and modeChanged which commands and tabs
 * are.
 */
#include "companies/transactions/transaction_screen.h"

#include "companies/transactions/cross_company_lists.h"
#include "companies/transactions/cross_company_page.h"
#include "companies/transactions/statement_query.h"
#include "companies/transactions/statement_report.h"
#include "companies/transactions/statement_scope_dialog.h"
#include "companies/transactions/statement_settings_dialog.h"
#include "companies/transactions/transaction_entry.h"
#include "companies/transactions/transaction_ledger.h"
#include "companies/transactions/transaction_panel.h"
#include "companies/transactions/transaction_settings.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/print/report_engine_run.h"
#include "companies/satellites/satellite_commands.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include "platform/failure.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTransactionScreenPositionKey = QStringLiteral("LstMain");
const QString kTransactionScreenGridKey = QStringLiteral("SLLstMain");
// The values are tab indexes, so they must match the order of the addTab calls in buildPages.
enum Page { LedgerPage = 0, BalancesPage = 1, PeriodPage = 2 };
constexpr int kDateEditWidth = 110;  // pixels

// The display mask of a number field of the grid; empty for a text field.
QString maskOfField(QStringView field) {
  // A mask here does two jobs: moneyColumn formats the value with it and fitNumberColumns keeps
  // the column wide enough for it. A number field without a line here gets an empty mask and no
  // minimum width.
  if (field == u"SLLST10") return kPriceMask;
  if (field == u"SLLST12") return kVatMask;
  if (field == u"SLLST11") return kQuantityMask;
  if (field == u"SLLST04" || field == u"SLLST05" || field == u"SLLST06" || field == u"SLLST07") return kAmountMask;
  return {};
}

dbf::GridColumn moneyColumn(const char* field, const char* title) {
  const QString mask = maskOfField(QString::fromLatin1(field));
  // The formatter holds its own copy of the mask, as it outlives this call. Stored text that is
  // not a whole number, blank included, reads as 0.
  return {QString::fromLatin1(field), QString::fromUtf8(title), Qt::AlignRight | Qt::AlignVCenter,
          [mask](const QString& stored) { return wonText(stored.trimmed().toLongLong(), mask).trimmed(); }};
}

dbf::GridColumn textColumn(const char* field, const char* title) {
  return {QString::fromLatin1(field), QString::fromUtf8(title)};
}

DataScreenSetup transactionScreenSetup() {
  return {.formKey = kTransactionScreenPositionKey,
          .defaultTop = 140,
          .defaultLeft = 130,
          .gridKey = kTransactionScreenGridKey,
          .columns = {textColumn("SLLST02", "적요일자"), textColumn("SLLST03", "거래내용"),
                      textColumn("SLLST09", "비고사항"), moneyColumn("SLLST10", "거래단가"),
                      moneyColumn("SLLST12", "부가세"), moneyColumn("SLLST11", "수량"),
                      moneyColumn("SLLST04", "거래금액"), moneyColumn("SLLST06", "입금금액"),
                      moneyColumn("SLLST05", "미수금액"), moneyColumn("SLLST07", "미수잔액"),
                      textColumn("SLLST09", "비고사항"), textColumn("SLLST02", "적요일자"),
                      textColumn("SLLST08", "적요시간")},
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Print, QStringLiteral("보 고 서[F9]"), true, xCanPrint},
                       {ScreenCommand::Save, QStringLiteral("자료저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("완료[Esc]")}},
          .nothingToDelete = kSatelliteNothingToDelete};
}

// Same shape as the 9999.99.99 edits; year first and zero-padded, so comparing two such texts
// compares the dates.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

}  // namespace

TFormSLLstMain::TFormSLLstMain(QWidget* parent) : DataScreen(transactionScreenSetup(), parent) {
  setWindowTitle(QStringLiteral(" 거래내역"));
  // A window of its own over the company screen, not a widget inside it.
  setWindowFlag(Qt::Window);
  buildPages();
  buildExtraCommands();
  installGridMenu(grid(), kTransactionScreenGridKey);
  // As designed, so the balance shows in the window's first size.
  const int widths[] = {78, 150, 100, 76, 66, 44, 96, 96, 96, 104, 100, 78, 50};
  // Thirteen widths for the thirteen columns of the setup, matched by position.
  for (int column = 0; column < int(std::size(widths)); ++column) grid()->setColumnWidth(column, widths[column]);
}

// Defaulted here, where TransactionLedger is a complete type, as deleting it through m_ledger
// requires.
TFormSLLstMain::~TFormSLLstMain() = default;

// --- Layout ------------------------------------------------------------------

// A number column is never narrower than the widest number its mask shows
// (a sign and every digit), whatever width the stored layout gives it, so
// the grid never cuts an amount short.
void TFormSLLstMain::fitNumberColumns() {
  const QFontMetrics metrics(grid()->font());
  // Room beside the text: the style's focus margin plus one pixel on both sides, and one pixel
  // more. A margin of 2 gives 2 x (2 + 1) + 1 = 7.
  const int margins = 2 * (grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid()) + 1) + 1;
  const QAbstractItemModel* model = grid()->model();
  for (int column = 0; column < model->columnCount(); ++column) {
    const QString mask = maskOfField(model->headerData(column, Qt::Horizontal, kGridFieldNameRole).toString());
    if (mask.isEmpty()) continue;
    const int needed = metrics.horizontalAdvance(u'-' + mask) + margins;
    if (grid()->columnWidth(column) < needed) grid()->setColumnWidth(column, needed);
  }
}

void TFormSLLstMain::showEvent(QShowEvent* event) {
  DataScreen::showEvent(event);
  fitNumberColumns();
}

void TFormSLLstMain::buildPages() {
  m_pages = new QTabWidget(this);
  m_pages->addTab(buildLedgerPage(), QStringLiteral(" 자료관리 "));
  m_balances = new CrossCompanyPage(companyBalanceTitles(), {4, 17}, QStringLiteral("PELNOR-업체미수"),
                                    [this] { return listCompanyBalances(openerDataFolder(), OwnerKind); });
  m_pages->addTab(m_balances, QStringLiteral(" 업체별 미수잔액 "));
  m_pages->addTab(buildPeriodPage(), QStringLiteral(" 기간별 거래내역 "));
  for (CrossCompanyPage* page : {m_balances, m_period})
    connect(page, &CrossCompanyPage::closeRequested, this, &QWidget::close);
  // Connected only after the tabs are in: adding the first tab already changes the current index,
  // and pageChosen uses m_recalcKey, which does not exist until buildExtraCommands has run.
  connect(m_pages, &QTabWidget::currentChanged, this, &TFormSLLstMain::pageChosen);
  frameLayout()->addWidget(m_pages);
}

// The frame's grid, panel and buttons move onto the first page, under a bar
// with the company's name, the record counter and the navigator.
QWidget* TFormSLLstMain::buildLedgerPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* top = new QHBoxLayout;
  m_name = new QLabel;
  m_name->setObjectName(QStringLiteral("LabelName"));
  QFont nameFont = m_name->font();
  nameFont.setBold(true);
  m_name->setFont(nameFont);
  top->addWidget(m_name);
  top->addStretch();
  buttonBar()->removeWidget(counter());
  counter()->setObjectName(QStringLiteral("LabelRec"));
  top->addWidget(counter());
  addNavigator(top);
  layout->addLayout(top);

  frameLayout()->removeWidget(grid());
  layout->addWidget(grid(), 1);

  frameLayout()->removeWidget(panel());
  auto* record = new QHBoxLayout;
  m_fields = new TransactionPanel(panel(), page);
  record->addWidget(panel(), 3);
  record->addWidget(m_fields->memo(), 1);
  layout->addLayout(record);

  frameLayout()->removeItem(buttonBar());
  // addLayout refuses a layout that still has a parent, so the bar is detached from the frame
  // first.
  buttonBar()->setParent(nullptr);
  layout->addLayout(buttonBar());
  return page;
}

QWidget* TFormSLLstMain::buildPeriodPage() {
  // The list reads both date edits at the moment it runs, so it must not run before they are
  // created below.
  m_period = new CrossCompanyPage(periodListTitles(), {4, 5, 6, 7, 8, 9, 10, 25}, QStringLiteral("PELNOR-기간거래"),
                                  [this] {
                                    return listPeriodTransactions(openerDataFolder(), m_periodFrom->text(),
                                                                  m_periodTo->text());
                                  });
  m_periodFrom = newTxEdit(m_period, 0, QStringLiteral("9999.99.99"));
  m_periodTo = newTxEdit(m_period, 0, QStringLiteral("9999.99.99"));
  m_periodFrom->setObjectName(QStringLiteral("xEditSDate"));
  m_periodTo->setObjectName(QStringLiteral("xEditEDate"));
  for (TxEdit* date : {m_periodFrom, m_periodTo}) date->setFixedWidth(kDateEditWidth);
  QBoxLayout* top = m_period->topBar();
  for (const auto& [edit, caption] : {std::pair{m_periodFrom, "부터"}, std::pair{m_periodTo, "까지"}}) {
    auto* calendar = new QPushButton(QString::fromUtf8(caption), m_period);
    setTabFocusOnly(calendar);
    connect(calendar, &QPushButton::clicked, this, [this, edit] { pickPeriodDate(edit); });
    top->addWidget(edit);
    top->addWidget(calendar);
  }
  top->addStretch();
  return m_period;
}

void TFormSLLstMain::buildExtraCommands() {
  m_recalc = new QPushButton(QStringLiteral("잔액계산[F7]"), this);
  m_settings = new QPushButton(QStringLiteral("환경설정"), this);
  m_recalc->setToolTip(QStringLiteral("현재 업체의 미수잔액을 처음부터 다시 계산합니다."));
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Delete)) + 1, m_recalc);
  buttonBar()->insertWidget(buttonBar()->indexOf(button(ScreenCommand::Print)) + 1, m_settings);
  for (QPushButton* extra : {m_recalc, m_settings}) setTabFocusOnly(extra);
  connect(m_recalc, &QPushButton::clicked, this, &TFormSLLstMain::RecalcBalance);
  connect(m_settings, &QPushButton::clicked, this, &TFormSLLstMain::ShowStatementSettings);
  m_recalcKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
  m_recalcKey->setContext(Qt::WindowShortcut);
  connect(m_recalcKey, &QShortcut::activated, this, [this] {
    // The shortcut is not tied to the button, so it checks the state modeChanged gave the button.
    if (m_recalc->isEnabled()) RecalcBalance();
  });
}

// Each page has its keys: the frame's and F7 on the first page, the list's
// F4, F5 and Esc on the other two.
void TFormSLLstMain::pageChosen(int page) {
  setCommandKeysEnabled(page == LedgerPage);
  m_recalcKey->setEnabled(page == LedgerPage);
  m_balances->setKeysEnabled(page == BalancesPage);
  m_period->setKeysEnabled(page == PeriodPage);
  if (page == BalancesPage) FillCompanyBalances();
  if (page == PeriodPage) FillPeriodList();
}

void TFormSLLstMain::pickPeriodDate(TxEdit* edit) {
  QString date = edit->text();
  if (xPickDate(date)) edit->setText(date);
}

// --- Commands ------------------------------------------------------------------

void TFormSLLstMain::RecalcBalance() {
  // Browse mode only: recalculating moves the cursor, and saveRecord writes a modified row
  // wherever the cursor stands.
  if (mode() != ScreenMode::Browse || !table().isOpen()) return;
  runAction([this] {
    const WaitCursor wait;
    m_ledger->recalcAll();
  });
}

void TFormSLLstMain::ShowStatementSettings() {
  if (mode() != ScreenMode::Browse || !xCanSUP()) return;
  TFormSLLstSet dialog(this);
  dialog.exec();
}

void TFormSLLstMain::FillCompanyBalances() { m_balances->Refresh(); }

void TFormSLLstMain::FillPeriodList() { m_period->Refresh(); }

void TFormSLLstMain::printRecords() {
  StatementScope scope;
  {
    // In a block of its own, so the dialog is destroyed before the statement runs; the user's
    // choices live on only in scope.
    TFormSLScope01 dialog(this);
    dialog.exec();
    scope = {dialog.ScopeMode, dialog.DateFrom, dialog.DateTo, dialog.ItemText, dialog.NoteText};
  }
  letReportMessagesRun();
  const std::optional<StatementQuery> statement = statementQuery(OwnerName, m_ledger->key(), scope);
  if (!statement) return;

  // The statement walks the screen's cursor under its own filter; the
  // ledger then gets its rows and its row back, however the print ends.
  dbf::Table& rows = table();
  // Saved before the statement's filter replaces it. Record number 0 stands for no row: when the
  // cursor is past the end, the guard puts back the filter and does not move to a row.
  const QString ownRows = rows.filter();
  const qint64 shown = rows.eof() ? 0 : rows.recNo();
  // Set up before the filter changes, so a failure in setFilter or in the print also runs it.
  const auto restore = qScopeGuard([&rows, ownRows, shown] {
    // This runs in the guard's destructor, where an escaping exception would terminate the
    // program.
    try {
      rows.setFilter(ownRows);
      if (shown > 0) rows.go(shown);
    } catch (const Failure&) {
      // The failure of the print itself, the one to report, is on its way
      // out; the grid reads the table again after the command anyway.
    }
  });
  rows.setFilter(statement->expression);
  TSLPrtR0 print;
  print.Dataset = &rows;
  print.StartChoice = true;
  print.Print(statement->title);
}

// --- Hooks ---------------------------------------------------------------------

void TFormSLLstMain::openTables() {
  // The owner's number and kind must be set before this hook runs, as the ledger is built from
  // them. It is given table() before the file is opened, since it works through the reference; its
  // filter is needed a few lines below.
  m_ledger = std::make_unique<TransactionLedger>(table(), OwnerNo, OwnerKind);
  m_name->setText(OwnerName);
  xOpenSLLST(openerDataFolder(), table(), true, false);
  table().setOrder(table().orderOf(u"SLLST01"));
  table().setFilter(m_ledger->filter());
  m_ledger->goLast();
  m_fields->setSwitches(readLedgerSwitches());
  const QDate day = QDate::currentDate();
  // The 01 in the format is literal text: on the 17th the period runs from day 01 to day 17 of the
  // month.
  m_periodFrom->setText(day.toString(QStringLiteral("yyyy.MM.01")));
  m_periodTo->setText(today());
  m_pages->setCurrentIndex(LedgerPage);
}

void TFormSLLstMain::closeTables() {
  // The switches are stored when the tables close, not at each click; openTables reads them back.
  writeLedgerSwitches(m_fields->switches());
  DataScreen::closeTables();
}

void TFormSLLstMain::loadRecord() {
  // An empty entry, for a closed table or no row, clears the panel instead of leaving the previous
  // row in it.
  m_fields->show(table().isOpen() && !table().eof() ? readTransaction(table()) : TransactionEntry{});
}

void TFormSLLstMain::prepareNew() {
  m_fields->clearForNew(today());
  m_fields->focusDate();
}

void TFormSLLstMain::prepareModify() {
  loadRecord();
  m_fields->focusDate();
}

bool TFormSLLstMain::saveRecord(ScreenMode mode) {
  // A save key leaves the focus where it is, so a price just typed has not yet reached the amount.
  // This must come before both the check and entry(). Its own refusal is not reported back, which
  // is why the limit is tested again below.
  m_fields->leaveFocusedEdit();
  // The row would keep a price and quantity its amount cannot hold.
  if (const QString problem = m_fields->computedAmountProblem(); !problem.isEmpty()) {
    xShowMsg(problem + QStringLiteral("\r\r저장할 수 없습니다."));
    return false;
  }
  // Insert appends; any other mode overwrites the row under the cursor, which must still be the
  // one loaded for editing.
  m_ledger->write(m_fields->entry(), mode == ScreenMode::Insert);
  return true;
}

QString TFormSLLstMain::deleteQuestion() const {
  return table().text(u"SLLST02") + u' ' + table().text(u"SLLST03") + QStringLiteral("\r\r") +
         QStringLiteral(" 확실히 삭제하겠습니까 ?");
}

void TFormSLLstMain::deleteRecord() { m_ledger->remove(); }

void TFormSLLstMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_fields->setEditing(!browsing);
  m_recalc->setEnabled(browsing);
  m_settings->setEnabled(browsing && xCanSUP());
  // With the other tabs disabled, the user cannot switch pages with a row half entered.
  for (int page : {BalancesPage, PeriodPage}) m_pages->setTabEnabled(page, browsing);
  // A disabled edit cannot take the focus, so a request made in prepareNew or prepareModify before
  // the panel was enabled would be lost; it is repeated here.
  if (!browsing) m_fields->focusDate();
}

// The date column, first, is painted as the order's.
int TFormSLLstMain::orderColumn() const { return 0; }
