/*
 * Runs the cash-book window: one month's entries in a grid, with a panel and a note beside it for
 * editing the current one. The table and m_month belong together: openCurrentMonth opens the file
 * of m_month, and month changes are refused outside Browse mode. A save passes from the boxes
 * through the checks into a CoinEntry, which is written to the table before the running balances
 * are recomputed from the place it affects. The constructor builds panel, bars and menu in that
 * order, and modeChanged then relies on the button lists the bars filled. Printing, import and
 * copying from the month before are handed to their own classes and dialogs.
 */
#include "organiser/cash_book/cash_book_screen.h"

#include "foundation/routines/text_routines.h"
#include "foundation/routines/amount_limits.h"

#include "organiser/cash_book/cash_book_columns.h"
#include "organiser/cash_book/cash_book_dialogs.h"
#include "organiser/cash_book/cash_book_exchange.h"
#include "organiser/exchange/organiser_imports.h"
#include "organiser/cash_book/cash_book_prints.h"
#include "organiser/events/record_find_dialog.h"
#include "organiser/keyboard_back.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "foundation/excel/excel_import.h"
#include "foundation/excel/import_door.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/memo_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// One key names the form, its grid, the grid menu's entries and the export, so changing it changes
// all four uses together.
const QString kCashBookScreenFormKey = QStringLiteral("CoinMain");
const QColor kGrey(0xEB, 0xEB, 0xEB);

DataScreenSetup cashBookScreenSetup() {
  return {.formKey = kCashBookScreenFormKey,
          .defaultTop = 120,
          .defaultLeft = 12,
          .gridKey = kCashBookScreenFormKey,
          .columns = coinGridColumns(false),
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규입력[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("자료수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("자료찾기[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬순서[F6]")},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                       {ScreenCommand::Close, QStringLiteral("작업완료[Esc]")}},
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

// Without focus of its own, the button leaves the keyboard in the box being edited when it is
// clicked, and the Tab key passes over it.
QPushButton* aidButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The whole amount of an amount box (its limit checked by the frame's save).
qint64 coinBoxAmount(const TxEdit* box) { return readWholeAmount(box->text()).value_or(0); }

}  // namespace

// buildPanel must run before buildBars: each inserts its layout at position 0 of the frame, so the
// one inserted last, the month bar, ends up on top.
TFormCoinMain::TFormCoinMain(QWidget* parent) : DataScreen(cashBookScreenSetup(), parent) {
  setObjectName(QStringLiteral("TFormCoinMain"));
  setWindowTitle(QStringLiteral(" 금전관리"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  const QDate today = QDate::currentDate();
  m_month = {today.year(), today.month()};
  buildPanel();
  buildBars();
  buildMenu();
}

TFormCoinMain::~TFormCoinMain() = default;

// --- Building ------------------------------------------------------------------

void TFormCoinMain::buildPanel() {
  QGroupBox* box = panel();
  // The boxes are reached by Tab in the order they are created here, and pickItem counts on it:
  // one step from the item is the expense, two steps the income.
  m_day = newTxEdit(box, 0, QStringLiteral("99"));
  m_item = newTxEdit(box, 12);
  m_expense = newTxEdit(box, 0, QStringLiteral("999,999,999"));
  // The limits come from the month's layout through coinAmountLimit. The open file may still have
  // narrower fields, so saveRecord checks the widths again.
  m_expense->setAmountLimit(coinAmountLimit(u"SLB12"), QStringLiteral("지출액"), false);
  m_income = newTxEdit(box, 0, QStringLiteral("999,999,999"));
  m_income->setAmountLimit(coinAmountLimit(u"SLB11"), QStringLiteral("수입액"), false);
  m_vat = new QCheckBox(QStringLiteral("부가세가 포함되어있습니다."), box);
  m_vatAmount = newTxEdit(box, 0, QStringLiteral("99,999,999"));
  m_vatAmount->setAmountLimit(coinAmountLimit(u"SLB14"), QStringLiteral("부가세"), false);
  // The expense is SLB12 and the income SLB11, the reverse of their order on the panel. Inside
  // this loop box is the amount box, not the group box of the panel.
  for (const auto& [box, field] : {std::pair{m_expense, "SLB12"}, std::pair{m_income, "SLB11"}, std::pair{m_vatAmount, "SLB14"}}) {
    box->setObjectName(QStringLiteral("xEdit") + QLatin1String(field));
    box->setProperty("field", QLatin1String(field));
  }
  m_remark = newTxEdit(box, 26);
  m_other = newTxEdit(box, 26);
  m_kind = newTxEdit(box, 4);
  // The kind is display only: it is filled by code and has no place in CoinEntry, so a save does
  // not store it.
  m_kind->setReadOnly(true);
  m_kind->setFocusPolicy(Qt::NoFocus);
  m_kind->setColor(QColor(Qt::yellow));
  m_note = new MemoEdit(this);
  m_note->setReadOnly(true);

  QPushButton* dayAid = aidButton(box, QStringLiteral(" 적요일자"));
  QPushButton* itemAid = aidButton(box, QStringLiteral("*적    요"));
  connect(dayAid, &QPushButton::clicked, this, &TFormCoinMain::pickDay);
  connect(itemAid, &QPushButton::clicked, this, &TFormCoinMain::pickItem);
  // Enter in the item box is handled by the connection below: a blank item opens the pick list,
  // anything else moves on to the next box.
  m_item->setKeyEnter(false);
  connect(m_item, &QLineEdit::returnPressed, this, [this] {
    if (m_item->text().trimmed().isEmpty()) pickItem(); else focusNextChild();
  });
  // Days are compared as text in the table, so "5" must become "05" or it would sort after "10".
  // Browse mode is left out because coinDay would turn the blank box of an empty month into "00".
  connect(m_day, &QLineEdit::editingFinished, this, [this] {
    if (mode() != ScreenMode::Browse) m_day->setText(coinDay(m_day->text()));
  });
  for (TxEdit* amount : {m_expense, m_income})
    connect(amount, &QLineEdit::editingFinished, this, [this] {
      // Finishing either amount sets the VAT box anew, so a VAT typed by hand lasts only until the
      // next such change. With the check box off it goes back to 0.
      if (mode() != ScreenMode::Browse) computeVat();
    });
  // clicked answers the user only. setChecked in showEntry does not raise it, so showing an entry
  // keeps its stored VAT amount instead of computing one.
  connect(m_vat, &QCheckBox::clicked, this, [this] {
    if (mode() == ScreenMode::Browse) return;
    computeVat();
    m_remark->setFocus();
    m_remark->selectAll();
  });

  auto* form = new QGridLayout(box);
  const auto place = [form, box](int row, QWidget* label, QWidget* field) {
    form->addWidget(label, row, 0);
    form->addWidget(field, row, 1);
  };
  place(0, dayAid, m_day);
  place(1, itemAid, m_item);
  place(2, new QLabel(QStringLiteral(" 지 출 액"), box), m_expense);
  place(3, new QLabel(QStringLiteral(" 수 입 액"), box), m_income);
  form->addWidget(m_vat, 4, 1);
  place(5, new QLabel(QStringLiteral(" 부 가 세"), box), m_vatAmount);
  place(6, new QLabel(QStringLiteral("비    고"), box), m_remark);
  place(7, new QLabel(QStringLiteral("기타사항"), box), m_other);
  form->addWidget(m_kind, 8, 1);

  // The grid on the left, the panel and the note on the right.
  frameLayout()->removeWidget(box);
  frameLayout()->removeWidget(grid());
  auto* side = new QVBoxLayout;
  side->addWidget(box);
  side->addWidget(m_note, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(grid(), 3);
  body->addLayout(side, 1);
  // The grid gets three parts of the width and the side column one; the stretch of 1 lets this row
  // take the height the bars leave.
  frameLayout()->insertLayout(0, body, 1);
}

void TFormCoinMain::buildBars() {
  auto* bar = new QHBoxLayout;
  m_yearLabel = new QLabel(this);
  m_monthLabel = new QLabel(this);
  const auto monthButton = [this](const QString& caption, void (TFormCoinMain::*go)()) {
    auto* button = new QPushButton(caption, this);
    setTabFocusOnly(button);
    connect(button, &QPushButton::clicked, this, go);
    m_monthButtons.append(button);
    return button;
  };
  bar->addWidget(monthButton(QStringLiteral("이전달"), &TFormCoinMain::PriorMonth));
  bar->addWidget(m_yearLabel);
  bar->addWidget(new QLabel(QStringLiteral("년"), this));
  bar->addWidget(m_monthLabel);
  bar->addWidget(new QLabel(QStringLiteral("월"), this));
  bar->addWidget(monthButton(QStringLiteral("다음달"), &TFormCoinMain::NextMonth));
  bar->addWidget(monthButton(QStringLiteral("금월"), &TFormCoinMain::ThisMonth));
  bar->addWidget(monthButton(QStringLiteral("달력보기"), &TFormCoinMain::PickMonth));
  bar->addStretch();
  frameLayout()->insertLayout(0, bar);

  // The screen's own commands stand in a row of their own under the
  // frame's: in one row they would make the window wider than a 1280-pixel
  // screen.
  auto* ownBar = new QHBoxLayout;
  ownBar->addStretch();
  // modeChanged addresses these buttons by position in m_own: 0 recalculates, 1 to 3 print, 4
  // copies from the month before. ownCommand appends in the order of this list, so a new or moved
  // entry needs the indexes there adjusted.
  const QList<QPushButton*> own = {
      ownCommand(QStringLiteral("잔액계산[F7]"), Qt::Key_F7, &TFormCoinMain::RecalcMonth),
      ownCommand(QStringLiteral("기간별 세부내역서[F8]"), Qt::Key_F8, &TFormCoinMain::PrintPeriod),
      ownCommand(QStringLiteral("적요별 집계현황표[F9]"), Qt::Key_F9, &TFormCoinMain::PrintItemSummary),
      ownCommand(QStringLiteral("적요별 세부내역서[F10]"), Qt::Key_F10, &TFormCoinMain::PrintItemDetail),
      ownCommand(QStringLiteral("전월자료 가져오기 [F11]"), Qt::Key_F11, &TFormCoinMain::CopyFromBefore)};
  for (QPushButton* command : own) ownBar->addWidget(command);
  frameLayout()->addLayout(ownBar);
  m_own[0]->setToolTip(QStringLiteral("잔액을 전체적으로 다시 계산합니다."));
}

QPushButton* TFormCoinMain::ownCommand(const QString& caption, Qt::Key key, void (TFormCoinMain::*command)()) {
  auto* button = new QPushButton(caption, this);
  setTabFocusOnly(button);
  connect(button, &QPushButton::clicked, this, command);
  // The shortcut belongs to the window, not to the button, and would fire while the button is
  // disabled. The test makes the key obey the same mode and rights as the click.
  connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, button, command] {
    if (button->isEnabled()) (this->*command)();
  });
  m_own.append(button);
  return button;
}

void TFormCoinMain::buildMenu() {
  auto* menu = new QMenu(this);
  menu->addAction(QStringLiteral("&1. 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"), this,
                  &TFormCoinMain::ExportMonth);
  menu->addAction(QStringLiteral("&2. 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"), this, &TFormCoinMain::ImportMonth);
  addGridMenuEntries(menu, grid(), kCashBookScreenFormKey);
  // Without this policy Qt does not send customContextMenuRequested, and the menu would not
  // appear.
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid(), &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(grid()->viewport()->mapToGlobal(at)); });
}

// --- The month -----------------------------------------------------------------

void TFormCoinMain::openCurrentMonth() {
  // The sort order outlives a change of month: its number is read before the close and set again
  // on the new file. 0 means no table was open yet, so the order openCoinMonth leaves is kept.
  const int order = table().isOpen() ? table().order() : 0;
  table().close();
  openCoinMonth(xDataPath(), table(), m_month);
  if (order > 0) table().setOrder(order);
  // Starts on the last entry of the order in force.
  table().goBottom();
  m_yearLabel->setText(QString::number(m_month.year));
  // Pads the month to two digits, so March shows as "03".
  m_monthLabel->setText(QStringLiteral("%1").arg(m_month.month, 2, 10, QLatin1Char('0')));
}

void TFormCoinMain::openTables() {
  const QDate today = QDate::currentDate();
  m_month = {today.year(), today.month()};
  openCurrentMonth();
}

// While an entry is being edited the request is ignored, since the table under the panel would be
// exchanged. The exchange runs with the grid closed because openCurrentMonth closes the table the
// grid shows.
void TFormCoinMain::OpenMonth(CoinMonth month) {
  if (mode() != ScreenMode::Browse) return;
  WaitCursor wait;
  runWithGridClosed([this, month] {
    m_month = month;
    openCurrentMonth();
  });
}

void TFormCoinMain::PriorMonth() { OpenMonth(m_month.previous()); }

void TFormCoinMain::NextMonth() { OpenMonth(m_month.next()); }

void TFormCoinMain::ThisMonth() {
  const QDate today = QDate::currentDate();
  OpenMonth({today.year(), today.month()});
}

void TFormCoinMain::PickMonth() {
  QString date;
  if (!xPickDate(date)) return;
  // Year and month are cut out by position, so a text like "2024-03-15" gives 2024 and 3; the day
  // is not used.
  OpenMonth({date.mid(0, 4).toInt(), date.mid(5, 2).toInt()});
}

QString TFormCoinMain::monthTitle() const {
  return QStringLiteral("해당년월: %1년 %2월").arg(m_month.year).arg(m_month.month);
}

// --- The panel -----------------------------------------------------------------

void TFormCoinMain::showEntry(const CoinEntry& entry) {
  m_day->setText(entry.day);
  m_item->setText(entry.item);
  m_remark->setText(entry.remark);
  m_other->setText(entry.other);
  m_vat->setChecked(entry.vat);
  m_income->setText(QString::number(entry.income));
  m_expense->setText(QString::number(entry.expense));
  m_vatAmount->setText(QString::number(entry.vatAmount));
  m_note->setPlainText(entry.note);
}

void TFormCoinMain::loadRecord() {
  // At the end of the table, as in a month without entries, there is no row to read, so the panel
  // is emptied.
  if (table().eof()) {
    for (TxEdit* edit : {m_day, m_item, m_expense, m_income, m_vatAmount, m_remark, m_other, m_kind}) edit->setText({});
    m_vat->setChecked(false);
    m_note->clear();
    return;
  }
  showEntry(coinEntryOf(table()));
  // The expense alone decides here: "5000" gives "지출", while "0" gives "수입" even when the income
  // is 0 too.
  m_kind->setText(coinKindOf(m_expense->text()));
}

void TFormCoinMain::prepareNew() {
  // The day offered is today's, whichever month is open. On the 31st with February open,
  // saveRecord refuses it until it is changed. The amounts start at 0 and the VAT mark off, the
  // defaults of CoinEntry.
  showEntry({.day = QDate::currentDate().toString(QStringLiteral("dd")), .item = " ", .remark = " ", .other = " ", .note = {}});
  m_kind->setText(QString());
  m_day->setFocus();
  m_day->selectAll();
}

void TFormCoinMain::computeVat() {
  if (!m_vat->isChecked()) {
    m_vatAmount->setText(QStringLiteral("0"));
    return;
  }
  // An expense above 0 takes precedence: with expense 11,000 and income 5,000 the VAT is that of
  // 11,000. A box that cannot be read as a whole amount counts as 0.
  m_vatAmount->setText(QString::number(coinVatOf(true, coinBoxAmount(m_income), coinBoxAmount(m_expense))));
}

void TFormCoinMain::pickDay() {
  if (mode() == ScreenMode::Browse) return;
  QString date;
  // Only the day of the picked date is taken; its month and year are dropped, and the entry stays
  // in the open month.
  if (xPickDate(date)) m_day->setText(date.mid(8, 2));
}

void TFormCoinMain::pickItem() {
  if (mode() == ScreenMode::Browse) return;
  TxTable lists;
  runShowingFailure([&] {
    // When nothing is chosen the item, the kind and the focus stay as they were.
    if (!lists.Select(QStringLiteral("SLB021"))) return;
    m_item->setText(lists.Value);
    m_kind->setText(lists.Kind);
    // Focus goes to the item first so that the steps count from there: one leads to the expense,
    // and for an item of kind "수입" a second leads on to the income.
    m_item->setFocus();
    focusNextChild();
    if (lists.Kind == u"수입") focusNextChild();
  });
}

// All checks come before append, so a refused entry adds no row to the month. The order after them
// is fixed too: remember the old day, append if new, write, recompute the balances.
bool TFormCoinMain::saveRecord(ScreenMode mode) {
  // A day the month has, by the rule an imported day meets.
  const DoorField dayField{DoorKind::Day, QStringLiteral("일"), 0, QDate(m_month.year, m_month.month, 1)};
  if (const DoorValue day = throughDoor(dayField, m_day->text()); !day.ok()) {
    xShowMsg(doorRefusal(dayField, m_day->text(), day.reason) + QStringLiteral("\r\r확인 후 다시 입력바랍니다."));
    m_day->setFocus();
    return false;
  }
  const CoinEntry entry{.day = m_day->text(),
                        .item = m_item->text(),
                        .remark = m_remark->text(),
                        .other = m_other->text(),
                        .vat = m_vat->isChecked(),
                        .income = coinBoxAmount(m_income),
                        .expense = coinBoxAmount(m_expense),
                        .vatAmount = coinBoxAmount(m_vatAmount),
                        .note = xCrLfLines(m_note->toPlainText())};
  // Measures against the fields of the open table, which can be narrower than the layout when
  // widenCoinMonth found the file in use elsewhere.
  const QString tooWide = coinAmountThatDoesNotFit(table(), entry);
  if (!tooWide.isEmpty()) {
    xShowMsg(tooWide + QStringLiteral(" 금액이 너무 큽니다.\r\r확인 후 다시 입력바랍니다."));
    return false;
  }
  // Must be read before writeCoinEntry overwrites SLB01. An entry moved from "05" to "20" makes
  // the recalculation start at the first entry of "05", so those in between lose its amounts. A
  // new entry has no former day.
  const QString formerDay = mode == ScreenMode::Insert ? QString() : table().text(u"SLB01");
  if (mode == ScreenMode::Insert) table().append();
  writeCoinEntry(table(), entry);
  // writeCoinEntry leaves SLB13 alone, so the balance of this entry and of those after it is set
  // here. The cursor must still stand on the saved entry.
  recalcCoinFromCurrent(table(), formerDay);
  return true;
}

QString TFormCoinMain::deleteQuestion() const {
  return table().text(u"SLB01") + QStringLiteral("일 / ") + table().text(u"SLB02") +
         QStringLiteral("\r\r 확실히 삭제하겠습니까 ?");
}

// The deletion comes first, then the balances after the gap are redone. With income 10,000,
// expense 3,000 and income 5,000 the balances are 10,000, 7,000 and 12,000; once the expense is
// gone the last becomes 15,000.
void TFormCoinMain::deleteRecord() {
  DataScreen::deleteRecord();
  recalcCoinFromCurrent(table());
}

// Month changes, recalculation and printing work on the stored month and need Browse mode;
// printing needs the print right as well. Copying from the month before fills the panel, so it is
// enabled only during an edit.
void TFormCoinMain::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  for (QPushButton* button : m_monthButtons) button->setEnabled(browsing);
  m_own[0]->setEnabled(browsing);
  for (int i = 1; i <= 3; ++i) m_own[i]->setEnabled(browsing && xCanPrint());
  m_own[4]->setEnabled(!browsing);
  // The kind box is left out and keeps its yellow in every mode.
  for (TxEdit* edit : {m_day, m_item, m_expense, m_income, m_vatAmount, m_remark, m_other})
    edit->setColor(browsing ? kGrey : QColor(Qt::white));
  m_note->setReadOnly(browsing);
  m_note->setStyleSheet(browsing ? QStringLiteral("QPlainTextEdit { color: blue; }")
                                 : QStringLiteral("QPlainTextEdit { background: blue; color: white; }"));
  if (!browsing) {
    m_day->setFocus();
    m_day->selectAll();
  }
}

// --- Commands ------------------------------------------------------------------

void TFormCoinMain::findRecord() {
  TFormCoinFound dialog(table(), this);
  dialog.exec();
}

void TFormCoinMain::chooseOrder() {
  TFormCoinSort dialog(this);
  dialog.DataSet = &table();
  dialog.exec();
}

void TFormCoinMain::RecalcMonth() {
  WaitCursor wait;
  runAction([this] {
    recalcCoinMonth(table());
    // recalcCoinMonth puts the cursor back where it was; this moves it on to the last entry.
    table().goBottom();
  });
}

void TFormCoinMain::PrintPeriod() {
  // Offers the whole open month as the period, for example "2024.02.01" to "2024.02.29". The last
  // day needs no padding, as no month has fewer than 28 days.
  const QString month = QStringLiteral("%1.%2.").arg(m_month.year).arg(m_month.month, 2, 10, QLatin1Char('0'));
  const int days = QDate(m_month.year, m_month.month, 1).daysInMonth();
  TFormSLScope93 dialog(month + QStringLiteral("01"), month + QString::number(days), this);
  dialog.exec();
  if (!dialog.Confirmed) return;
  takeKeyboardBack(this);
  // Unlike the two item reports, this one is not given the screen's table: it opens the month
  // files of the period itself, so the period may reach beyond the open month.
  runAction([&dialog] {
    TSLPrt91 report;
    report.Options = dialog.Options;
    report.Print(QStringLiteral("기간별 금전관리"));
  });
}

void TFormCoinMain::PrintItemSummary() {
  runAction([this] {
    TSLPrt92 report;
    report.DataSet = &table();
    report.Print(monthTitle());
  });
}

void TFormCoinMain::PrintItemDetail() {
  runAction([this] {
    TSLPrt97 report;
    report.DataSet = &table();
    report.Print(monthTitle());
  });
}

void TFormCoinMain::CopyFromBefore() {
  if (mode() == ScreenMode::Browse) return;
  // The dialog gets the day of the table's current row, not the one typed in the panel; the box is
  // used only when there is no row.
  const QString day = table().eof() ? m_day->text() : table().text(u"SLB01");
  TFormCoinBefore dialog(m_month, day, this);
  if (dialog.exec() != QDialog::Accepted || !dialog.Chosen) return;
  // The reference points into the dialog, which lives until the end of this method.
  const CoinEntry& entry = *dialog.Chosen;
  // Only the panel is filled; the entry reaches the table when it is saved.
  showEntry(entry);
  // Here the larger amount decides, unlike in loadRecord: income 5,000 against expense 3,000 gives
  // "수입", and equal amounts give "지출".
  m_kind->setText(entry.expense < entry.income ? QStringLiteral("수입") : QStringLiteral("지출"));
}

void TFormCoinMain::ExportMonth() {
  if (mode() != ScreenMode::Browse) return;
  runAction([this] { TFormDBF2Excel::exportTable(this, table(), coinExchangeColumns(), kCashBookScreenFormKey); });
}

void TFormCoinMain::ImportMonth() {
  if (mode() != ScreenMode::Browse) return;
  runWithGridClosed([this] {
    const int order = table().order();
    // TSLCoinImport expects the table in the order of SLB02. The user's order is kept aside and
    // set again afterwards.
    table().setOrder(table().orderOf(u"SLB02"));
    TFormExcel2DBF dialog(this);
    dialog.Title = QStringLiteral(" 엑셀포맷을 지원합니다.");
    // The import checks each day against the month given here, so it must be the month of the open
    // table.
    TSLCoinImport import(table(), m_month);
    dialog.setImport(coinSheetImport(import));
    dialog.exec();
    // An order can be set only on an open table, so it is restored only if the table is still open
    // after the dialog.
    if (table().isOpen()) table().setOrder(order);
  });
}
