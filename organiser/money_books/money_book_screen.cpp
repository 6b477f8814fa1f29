/*
 * Runs the bank, loan and card book windows on one shared screen class, with a MoneyBook
 * description supplying the captions, keys, columns and table. The frame calls the overrides:
 * openTables places the cursor, loadRecord fills the panel and memo from it, modeChanged switches
 * between browsing and editing, and saveRecord writes the row back. Saving and deleting both end
 * in rowChanged, which is empty in the base and where the bank book recomputes balances. The key
 * picked in PickFilter stays in m_filterKey and goes into the report filters too. A small dialog
 * at the end edits the two bank settings that the balance code reads.
 */
#include "organiser/money_books/money_book_screen.h"

#include "foundation/routines/text_routines.h"
#include "foundation/grids/amount_columns.h"

#include "organiser/keyboard_back.h"
#include "organiser/money_books/bank_balances.h"
#include "organiser/money_books/bank_exchange.h"
#include "organiser/exchange/organiser_imports.h"
#include "organiser/money_books/bank_scope_dialog.h"
#include "organiser/money_books/money_book_dialogs.h"
#include "organiser/money_books/money_book_prints.h"
#include "organiser/money_books/bank_settings.h"
#include "organiser/money_books/money_list_screens.h"
#include "platform/dbf/table.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/excel_import.h"
#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/memo_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/scope_dialogs.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

DataScreenSetup screenSetup(const MoneyBook& book) {
  // When the book gives F12 to its all-rows button, the Save entry gets false here and the
  // constructor binds F12 itself. Two shortcuts on one key in the same window would be ambiguous
  // to Qt, and neither would emit activated.
  const bool f12IsAll = book.allKey == Qt::Key_F12;
  return {.formKey = book.formKey,
          .defaultTop = 120,
          .defaultLeft = 12,
          .gridKey = book.formKey,
          .columns = book.columns,
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("자료찾기[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬순서[F6]")},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]"), !f12IsAll},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

}  // namespace

// The book is kept by reference, so it must outlive the screen. The panel gets pickKey as its
// callback, which is how a list key can be picked into a field during editing.
MoneyBookScreen::MoneyBookScreen(const MoneyBook& book, QWidget* parent)
    : DataScreen(screenSetup(book), parent), m_book(book), m_memo(new MemoEdit(this)), m_gridMenu(new QMenu(this)),
      m_ownBar(new QHBoxLayout) {
  setObjectName(book.className);
  setWindowTitle(book.caption);
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  m_panel = std::make_unique<MoneyPanel>(panel(), book.fields, [this](TxEdit* edit) { pickKey(edit); });
  fitAmountColumns(grid(), [&book](const QString& field) { return moneyBookFieldLimit(book, field.toUpper()); });
  m_memo->setReadOnly(true);
  panel()->setMinimumWidth(340);
  resize(998, 603);

  // The frame has already laid out panel and grid one way; both are taken out before they go into
  // the nested layouts. The result is the grid at stretch 3 beside a column at stretch 1.
  frameLayout()->removeWidget(panel());
  frameLayout()->removeWidget(grid());
  auto* side = new QVBoxLayout;
  side->addWidget(panel());
  side->addWidget(m_memo, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(grid(), 3);
  body->addLayout(side, 1);
  frameLayout()->insertLayout(0, body, 1);
  auto* navigator = new QHBoxLayout;
  addNavigator(navigator);
  navigator->addStretch();
  // Index 1 puts the navigator between the panel at 0 and the memo, which moves down to 2. The
  // memo alone has a stretch factor in this column, so it takes the spare height.
  side->insertLayout(1, navigator);

  // The book's own commands get a row of their own above the frame's, so
  // the window keeps its designed width.
  frameLayout()->insertLayout(frameLayout()->indexOf(buttonBar()), m_ownBar);
  // The stretch has to go in before the first addCommand, so that the buttons appended after it
  // sit at the right end of the row.
  m_ownBar->addStretch();
  m_filter = addCommand(book.filterButton, book.filterKey, [this] { PickFilter(); });
  // An allKey of F12 is passed on as 0, so addCommand makes no shortcut for it and the
  // mode-dependent one below is the only F12 binding made here.
  m_all = addCommand(book.allButton, book.allKey == Qt::Key_F12 ? Qt::Key(0) : book.allKey, [this] { ShowAllRows(); });
  m_listButton = addCommand(book.listButton, Qt::Key(0), [this] { EditList(); });
  if (book.allKey == Qt::Key_F12) {
    // One key for two buttons: all rows while browsing, save while editing.
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, [this] {
      // While browsing, the enabled check mirrors the one in addCommand. In the other modes the
      // own buttons are disabled, so F12 is free to run the frame's Save.
      if (mode() == ScreenMode::Browse) {
        if (m_all->isEnabled()) ShowAllRows();
      } else {
        run(ScreenCommand::Save);
      }
    });
  }
  addGridMenuEntries(m_gridMenu, grid(), book.formKey);
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table view reports the menu position in viewport coordinates, so it is the viewport that
  // must map it; mapping through the grid would be off by the header sizes.
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_gridMenu->popup(grid()->viewport()->mapToGlobal(at)); });
}

MoneyBookScreen::~MoneyBookScreen() = default;

// Adds the button to the own row and records it with its permission test in m_own, the list
// modeChanged walks to enable or disable it. The test is only stored here and not evaluated, so
// the button keeps Qt's enabled default until the next mode change.
QPushButton* MoneyBookScreen::addCommand(const QString& caption, Qt::Key key, const std::function<void()>& command,
                                         const std::function<bool()>& allowed) {
  auto* button = new QPushButton(caption, this);
  setTabFocusOnly(button);
  m_ownBar->addWidget(button);
  connect(button, &QPushButton::clicked, this, command);
  if (key != Qt::Key(0))
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [button, command] {
      // The shortcut belongs to the window, not the button, so it would still fire with the button
      // disabled. This check makes the key obey the same mode and rights as a click.
      if (button->isEnabled()) command();
    });
  m_own.append({button, allowed});
  return button;
}

// Starts without a picked key and restores the stored order if the book remembers one. The order
// is set before goBottom, because the last row depends on the order in force.
void MoneyBookScreen::openTables() {
  m_filterKey.clear();
  m_book.open(xDataPath(), table(), true, false);
  int order = 1;
  if (m_book.remembersOrder) order = xToInt(xIniRead(m_book.formKey, QStringLiteral("SORT"), QStringLiteral("1")));
  // A stored order is taken only from 0 up to the number of tags. With three tags, 0 to 3 are
  // accepted, while 4 or -1 from an edited or outdated settings file falls back to 1.
  table().setOrder(order >= 0 && order <= table().tags().size() ? order : 1);
  table().goBottom();
}

// The order has to be read before the base class closes the table. The isOpen test covers a table
// that never opened, so the stored order is then left as it was.
void MoneyBookScreen::closeTables() {
  if (m_book.remembersOrder && table().isOpen())
    xIniWrite(m_book.formKey, QStringLiteral("SORT"), QString::number(table().order()));
  DataScreen::closeTables();
}

void MoneyBookScreen::loadRecord() {
  m_panel->load(table());
  // At end of file there is no row to read, as in an empty book or a filter without matches, so
  // the memo is blanked instead of keeping the previous row's text.
  m_memo->setPlainText(table().eof() ? QString() : table().text(u"SLB09"));
}

void MoneyBookScreen::prepareNew() {
  m_panel->clear(true);
  m_memo->clear();
  m_panel->focusFirst();
}

// Checks the amounts before touching the table, so a refusal leaves no appended or half-written
// row behind. The row is then written, unlocked and committed before rowChanged runs, because the
// balance routines get only the data path and not this cursor.
bool MoneyBookScreen::saveRecord(ScreenMode mode) {
  const QString tooWide = m_panel->amountThatDoesNotFit(table());
  if (!tooWide.isEmpty()) {
    xShowMsg(tooWide + QStringLiteral(" 금액이 너무 큽니다.\r\r확인 후 다시 입력바랍니다."));
    return false;
  }
  QStringList keys;
  QString formerDate;
  if (mode == ScreenMode::Insert) {
    table().append();
  } else {
    table().lockRecord();
    // The old key and date must be read before m_panel->write overwrites them; afterwards nothing
    // here could tell which bank or date the row came from.
    keys << table().text(u"SLB03");
    formerDate = table().text(u"SLB01");
  }
  m_panel->write(table());
  table().setText(u"SLB09", xCrLfLines(m_memo->toPlainText()));
  table().unlockRecord();
  table().commit();
  // The key as saved goes first. A row moved from A to B gives B, A, so both can be recomputed; an
  // unchanged A gives A, A, which removeDuplicates cuts to a single A.
  keys.prepend(table().text(u"SLB03"));
  keys.removeDuplicates();
  const qint64 recNo = table().recNo();
  rowChanged(keys, recNo, formerDate);
  // Returns to the saved row by record number, since rowChanged may have rewritten rows of the
  // same table through another cursor.
  table().go(recNo);
  return true;
}

QString MoneyBookScreen::deleteQuestion() const {
  return table().text(u"SLB01") + u' ' + table().text(m_book.deleteSecondField) +
         QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

// Key and record number are taken before the base class deletes the row, while the cursor still
// stands on it. The former date is passed empty, as for a new row.
void MoneyBookScreen::deleteRecord() {
  const QString key = table().text(u"SLB03");
  const qint64 recNo = table().recNo();
  DataScreen::deleteRecord();
  rowChanged({key}, recNo, {});
}

void MoneyBookScreen::rowChanged(const QStringList& keys, qint64 recNo, const QString& formerDate) {
  Q_UNUSED(keys);
  Q_UNUSED(recNo);
  Q_UNUSED(formerDate);
}

// Locks the panel and memo while browsing and opens them for editing, with the memo's colours
// showing which applies. The own buttons work the other way round: they are enabled only while
// browsing and only if their test is absent or returns true. Rights are therefore asked again at
// each mode change.
void MoneyBookScreen::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_panel->setEditing(!browsing);
  m_memo->setReadOnly(browsing);
  m_memo->setStyleSheet(browsing ? QStringLiteral("QPlainTextEdit { color: blue; }")
                                 : QStringLiteral("QPlainTextEdit { background: blue; color: white; }"));
  for (const auto& [button, allowed] : m_own) button->setEnabled(browsing && (!allowed || allowed()));
  if (!browsing) m_panel->focusFirst();
}

// The panel calls this for a field that takes a list key. It does nothing while browsing, when
// fields must not change, and a cancelled pick leaves the field's text as it was.
void MoneyBookScreen::pickKey(TxEdit* edit) {
  if (mode() == ScreenMode::Browse) return;
  if (const std::optional<QString> key = pickMoneyListKey(*m_book.list, this)) edit->setText(*key);
}

// A cancelled pick returns before m_filterKey is touched, so the grid and the report filter both
// stay as they were.
void MoneyBookScreen::PickFilter() {
  const std::optional<QString> key = pickMoneyListKey(*m_book.list, this);
  if (!key) return;
  m_filterKey = *key;
  if (key->trimmed().isEmpty()) return;
  runAction([this] {
    table().setFilter(moneyBookFilter(m_filterKey));
    // The cursor may stand on a row the new filter hides, so it is moved to the last row that
    // passes.
    table().goBottom();
  });
}

// Lifts the table's filter only. m_filterKey keeps the last picked key, and printFilter goes on
// using it.
void MoneyBookScreen::ShowAllRows() {
  runAction([this] {
    table().setFilter(QString());
    table().goBottom();
  });
}

// The dialog moves the screen's own cursor, so showCursorRecord afterwards brings the display to
// wherever the search ended. The panel's title is saved first and put back once the modal dialog
// has returned.
void MoneyBookScreen::findRecord() {
  const QString caption = panel()->title();
  panel()->setTitle(QStringLiteral("자료찾기"));
  MoneyBookFindDialog dialog(m_book, table(), this);
  dialog.exec();
  panel()->setTitle(caption);
  showCursorRecord();
}

void MoneyBookScreen::chooseOrder() {
  MoneyBookSortDialog dialog(m_book, this);
  // The dialog works directly on the screen's table. The pointer stays valid because exec does not
  // return until the dialog is finished.
  dialog.DataSet = &table();
  dialog.exec();
}

std::optional<MoneyPrintScope> MoneyBookScreen::askDateScope() {
  TFormSLScope92 dialog(this);
  dialog.exec();
  // A ScopeMode of 0 means the dialog was cancelled; other values go on as the kind of scope.
  // Callers must test the result before building a report.
  if (dialog.ScopeMode == 0) return std::nullopt;
  takeKeyboardBack(this);
  return MoneyPrintScope{.kind = dialog.ScopeMode, .from = dialog.FromDate, .to = dialog.ToDate};
}

void MoneyBookScreen::EditList() {
  MoneyListEditor editor(*m_book.list, this);
  editor.exec();
}

// --- The bank book ----------------------------------------------------------------

TFormBankMain::TFormBankMain(QWidget* parent) : MoneyBookScreen(bankBook(), parent) {
  addCommand(QStringLiteral("잔액계산[F7]"), Qt::Key_F7, [this] { RecalcBalances(); });
  addCommand(QStringLiteral("기간별 예금현황 보고서[F8]"), Qt::Key_F8, [this] { PrintPeriod(); }, xCanPrint);
  addCommand(QStringLiteral("적요별 예금현황 보고서[F9]"), Qt::Key_F9, [this] { PrintItemSummary(); }, xCanPrint);
  // The book's own entries come first, the grid's after them.
  gridMenu()->clear();
  gridMenu()->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                        &TFormBankMain::ExportRows);
  gridMenu()->addAction(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this,
                        &TFormBankMain::ImportRows);
  // The base constructor had already put these entries in, and clear removed them. They are added
  // again so that they follow the two numbered spreadsheet entries.
  addGridMenuEntries(gridMenu(), grid(), bankBook().formKey);
  addCommand(QStringLiteral("환경설정"), Qt::Key(0), [this] { EditSettings(); }, xCanSUP);
  auto* rule = new QLabel(QStringLiteral("적요명을 '잔액실사'로 하면 이전잔액을\n반영하지않고 새로 계산합니다."), this);
  // The base constructor put the grid and side column at index 0, so index 1 places this note
  // directly below them and above the button rows.
  frameLayout()->insertWidget(1, rule);
}

// Reads the settings at every call, so a change made in the settings dialog applies from the next
// save or delete. Per bank, each affected bank is recomputed: a row moved from A to B changes both
// running balances. Overall, there is one chain of balances, and the row number and former date
// tell where to start.
void TFormBankMain::rowChanged(const QStringList& keys, qint64 recNo, const QString& formerDate) {
  const BankSettings settings = readBankSettings();
  if (!settings.automatic) return;
  WaitCursor wait;
  if (settings.perBank) {
    for (const QString& bank : keys) recalcBankBalances(xDataPath(), bank);
  } else {
    recalcAllBalancesFrom(xDataPath(), recNo, formerDate);
  }
}

void TFormBankMain::RecalcBalances() {
  WaitCursor wait;
  runAction([this] {
    if (!readBankSettings().perBank) {
      recalcAllBalances(xDataPath());
    } else if (!table().eof()) {
      recalcBankBalances(xDataPath(), table().text(u"SLB03"));
    }
  });
}

// Uses a dialog of its own instead of askDateScope because this report can also be narrowed by an
// item. The report takes the grid's current order.
void TFormBankMain::PrintPeriod() {
  repaint();
  TFormSLScope91 dialog(this);
  dialog.exec();
  if (dialog.ScopeMode == 0) return;
  takeKeyboardBack(this);
  const MoneyPrintScope scope{.kind = dialog.ScopeMode, .from = dialog.FromDate, .to = dialog.ToDate, .item = dialog.Item};
  runAction([this, &scope] {
    TSLPrt93 report;
    report.Filter = printFilter(scope);
    report.Order = table().order();
    report.Print(moneyPrintTitle(QStringLiteral("예금현황"), scope));
  });
}

// Differs from PrintPeriod in asking for dates only, so the scope's item keeps its default.
void TFormBankMain::PrintItemSummary() {
  const std::optional<MoneyPrintScope> scope = askDateScope();
  if (!scope) return;
  runAction([this, &scope] {
    TSLPrt94 report;
    report.Filter = printFilter(*scope);
    report.Order = table().order();
    report.Print(moneyPrintTitle(QStringLiteral("예금현황"), *scope));
  });
}

void TFormBankMain::ExportRows() {
  // The menu entries are not in m_own, so modeChanged does not disable them; the mode has to be
  // tested here and in ImportRows.
  if (mode() != ScreenMode::Browse) return;
  runAction([this] { TFormDBF2Excel::exportTable(this, table(), bankExchangeColumns(), book().formKey); });
}

// Runs with the grid closed, since the import works on the screen's own table. The table is put in
// SLB02 order meanwhile, and the former order comes back only if the table is still open at the
// end.
void TFormBankMain::ImportRows() {
  if (mode() != ScreenMode::Browse) return;
  runWithGridClosed([this] {
    const int order = table().order();
    table().setOrder(table().orderOf(u"SLB02"));
    // Declared before the dialog that uses it, so it is destroyed after the dialog.
    TSLBankimport import(table());
    TFormExcel2DBF dialog(this);
    dialog.Title = QStringLiteral("표준") + QStringLiteral(" 엑셀포맷을 지원합니다.");
    dialog.setImport(bankSheetImport(import));
    dialog.exec();
    if (table().isOpen()) table().setOrder(order);
  });
}

void TFormBankMain::EditSettings() {
  TFormBankStat dialog(this);
  dialog.exec();
}

// --- The loan and card books -----------------------------------------------------

TFormLentMain::TFormLentMain(QWidget* parent) : MoneyBookScreen(loanBook(), parent) {
  addCommand(QStringLiteral("기간별 대출현황 보고서[F9]"), Qt::Key_F9, [this] { PrintPeriod(); }, xCanPrint);
}

// A cancelled scope ends here without a report. Otherwise the report gets the date scope, the
// picked key and the grid's order; the card book's version differs in report class and title.
void TFormLentMain::PrintPeriod() {
  const std::optional<MoneyPrintScope> scope = askDateScope();
  if (!scope) return;
  runAction([this, &scope] {
    TSLPrt95 report;
    report.ScopeChoosable = true;
    report.Filter = printFilter(*scope);
    report.Order = table().order();
    report.Print(moneyPrintTitle(QStringLiteral("대출현황"), *scope));
  });
}

TFormCardMain::TFormCardMain(QWidget* parent) : MoneyBookScreen(cardBook(), parent) {
  addCommand(QStringLiteral("기간별 내역 보고서[F9]"), Qt::Key_F9, [this] { PrintPeriod(); }, xCanPrint);
}

void TFormCardMain::PrintPeriod() {
  const std::optional<MoneyPrintScope> scope = askDateScope();
  if (!scope) return;
  runAction([this, &scope] {
    TSLPrt96 report;
    report.ScopeChoosable = true;
    report.Filter = printFilter(*scope);
    report.Order = table().order();
    report.Print(moneyPrintTitle(QStringLiteral("카드내역"), *scope));
  });
}

// --- TFormBankStat ----------------------------------------------------------------

TFormBankStat::TFormBankStat(QWidget* owner)
    : QDialog(owner),
      m_perBank(new QRadioButton(QStringLiteral("거래은행구분"), this)),
      m_overall(new QRadioButton(QStringLiteral("구분안함"), this)),
      m_automatic(new QCheckBox(QStringLiteral("2. 거래정보 입력시 자동으로 잔액계산을 합니다."), this)) {
  setWindowTitle(QStringLiteral(" 예금관리(환경설정)"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("1.예금관리의 잔액을 거래은행별로 계산하거나\n거래은행구분없이 계산할 수 있습니다."), this));
  auto* modes = new QHBoxLayout;
  modes->addWidget(m_perBank);
  modes->addWidget(m_overall);
  layout->addLayout(modes);
  layout->addWidget(m_automatic);
  auto* ok = new QPushButton(QStringLiteral("확인[Esc]"), this);
  // Enter is handled in keyPressEvent, so the button must not also act as the dialog's automatic
  // default.
  ok->setAutoDefault(false);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &TFormBankStat::Confirm);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &TFormBankStat::Confirm);
  // Both radio buttons share this dialog as parent, which makes them exclusive. Checking one is
  // enough here, and Confirm needs to read only m_perBank.
  const BankSettings settings = readBankSettings();
  (settings.perBank ? m_perBank : m_overall)->setChecked(true);
  m_automatic->setChecked(settings.automatic);
}

void TFormBankStat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setFormColor(this, xColor());
  xReadPosition(this, QStringLiteral("BankStat"), 300, 350);
}

// Escape must be caught before QDialog sees it: the default would reject the dialog and drop the
// choices, while here it confirms them as Enter does.
void TFormBankStat::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    Confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormBankStat::Confirm() {
  // The dialog closes only if the settings were written. After a failure it stays open with the
  // choices intact, so the user can try again.
  if (runShowingFailure([this] { writeBankSettings({m_perBank->isChecked(), m_automatic->isChecked()}); })) accept();
}

// Accepting and rejecting both pass through here, so the position is stored even when the window
// is closed without writing the settings.
void TFormBankStat::done(int result) {
  xWritePosition(this, QStringLiteral("BankStat"));
  QDialog::done(result);
}
