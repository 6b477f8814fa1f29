/*
 * Shows the member register as tabbed grids and runs commands, reports and exports on it. The
 * constructor builds the pages once; showEvent resets them and loads the first tab. LoadTab reads
 * the rows for the pressed state and fills the grid, then sortTab orders, numbers and colours
 * them. Row commands act on the active tab, taking the customer number from column 1 and the
 * unique id from the last column. TabState keeps a tab's widgets, saved row and sort column
 * between these steps; savedRow and cell() count rows from 1, while the grid counts from 0.
 */
#include "cms/members/register/member_register_screen.h"

#include "foundation/widgets/dialog_owner.h"
#include "cms/members/approval/approval_grid.h"
#include "cms/members/approval/approval_screen.h"
#include "cms/members/member/member_account_show.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/notices/member_sms.h"
#include "cms/members/notices/notice_history_screen.h"
#include "cms/members/register/import_layout_dialog.h"
#include "cms/members/register/member_summary_dialog.h"
#include "cms/members/register/member_table_jobs.h"
#include "cms/members/register/register_tabs.h"
#include "cms/members/reports/account_list_report.h"
#include "cms/members/reports/report_range_dialogs.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/dbf/table.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kMemberRegisterScreenFormKey = u"CashGuestRep"_s;
const QColor kBand(0xEB, 0xEB, 0xEB);
const QColor kEnded(0xAA, 0xE8, 0xF0);  // BGR F0E8AA as the grid shows it
// The position of a key here is the position of its button in TabState::buttons, so F5 is slot 2
// and Escape slot 5. The closing 0 stands for the single SMS button, which has no shortcut.
constexpr int kButtonKeys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_Escape, 0};

// The last column of a tab holds the member's unique id.
int uniqueIdColumn(int tab) { return int(registerTab(tab).headings.size()) - 1; }

// The single SMS's kind and method on each tab.
struct SmsKind {
  const char* kind;
  const char* method;
};
// Indexed by tab without a range check, so it needs one entry for every tab. The first tab sends
// kind 20 with method 1.
constexpr SmsKind kSmsKinds[] = {{"20", "1"}, {"21", "2"}, {"20", "3"}, {"20", "4"}};

// Runs work under the wait cursor, showing an engine failure.
void busy(const std::function<void()>& work) {
  // Qt stacks override cursors, so this call must be paired with the restore below or the wait
  // cursor stays on across the application.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runShowingFailure(work);
  QApplication::restoreOverrideCursor();
}

}  // namespace

// m_tabsState gets its full length here because makePage fills the entries in place and the signal
// handlers look them up later by tab index.
TFormSLCashGuestRep::TFormSLCashGuestRep(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_tabs(new QTabWidget),
      m_search(new QLineEdit),
      m_searchLabel(new QLabel(u"찾을 자료는[F10]"_s)),
      m_progress(new QProgressBar),
      m_stop(commandButton(u"SpeedButtonBarCancel"_s, u"중지"_s, nullptr)),
      m_tabsState(kRegisterTabCount) {
  setObjectName(u"FormSLCashGuestRep"_s);
  setWindowTitle(u" CMS계좌관리"_s);
  m_tabs->setObjectName(u"PageControl1"_s);
  m_search->setObjectName(u"EditSeek"_s);
  m_search->setMaxLength(53);
  m_searchLabel->setObjectName(u"LabelSeek"_s);
  m_progress->setObjectName(u"AdvSmoothProgressBar"_s);
  // A click only raises a flag on the button and does not interrupt anything itself. ResetButtons
  // sets the flag back to 0.
  connect(m_stop, &QPushButton::clicked, this, [this] { m_stop->setProperty("Tag", 1); });
  auto* seek = new QToolButton;
  seek->setObjectName(u"SpeedButtonSeek"_s);
  seek->setText(u" ▷ "_s);
  // The arrow searches on from the row after the current one, while Enter in the box starts again
  // at the first row.
  connect(seek, &QToolButton::clicked, this, [this] { FindInTab(false); });
  connect(m_search, &QLineEdit::returnPressed, this, [this] { FindInTab(true); });

  static const char* const kPageNames[] = {"TabSheetCash", "TabSheetVirt", "TabSheetCard", "TabSheetFour"};
  for (int tab = 0; tab < kRegisterTabCount; ++tab) {
    QWidget* page = makePage(tab);
    page->setObjectName(QString::fromLatin1(kPageNames[tab]));
    m_tabs->addTab(page, registerTab(tab).caption);
  }
  // Connected after the pages are added, because adding the first page already emits
  // currentChanged and would read the table during construction. m_showing mutes the handler while
  // showEvent returns to the first tab, which showEvent then loads itself.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
    if (m_showing) return;
    LoadTab(tab);
    setSearchHint();
  });

  auto* top = new QHBoxLayout;
  top->addWidget(m_searchLabel);
  top->addWidget(m_search, 1);
  top->addWidget(seek);
  top->addStretch(1);
  top->addWidget(m_progress, 1);
  top->addWidget(m_stop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_tabs, 1);
  resize(1022, 640);
}

TFormSLCashGuestRep::~TFormSLCashGuestRep() = default;

QWidget* TFormSLCashGuestRep::makePage(int tab) {
  const RegisterTabDef& def = registerTab(tab);
  TabState& state = m_tabsState[tab];
  auto* page = new QWidget;
  auto* stateRow = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  // A tab without states keeps a null group. LoadTab then asks for state 0 and stateButton answers
  // null.
  if (!def.states.isEmpty()) {
    state.states = new QButtonGroup(page);
    state.states->setExclusive(true);
    for (int i = 0; i < def.states.size(); ++i) {
      auto* button = new QToolButton;
      button->setObjectName(u"SpeedButtonState%1_%2"_s.arg(tab + 1).arg(i));
      button->setText(def.states[i].word);
      button->setCheckable(true);
      button->setChecked(i == def.downAtDesign);
      // The button's id is its index in def.states, which lets LoadTab and RepoClick use
      // checkedId() directly as a state index.
      state.states->addButton(button, i);
      stateRow->addWidget(button);
    }
    // idClicked follows user clicks and not setChecked, so presetting the design state above loads
    // nothing.
    connect(state.states, &QButtonGroup::idClicked, this, [this, tab] { LoadTab(tab); });
  }
  stateRow->addStretch(1);
  buttons->addStretch(1);
  struct Command {
    int key;
    QString caption;
    std::function<void()> run;
  };
  QList<Command> commands = {{Qt::Key_F2, u" 고객정보[F2]"_s, [this] { InfoClick(); }},
                             {Qt::Key_F3, u" 계좌정보[F3]"_s, [this] { BankClick(); }},
                             {0, u" 개별문자"_s, [this] { MobiClick(); }}};
  // The other tabs leave the F5, F7 and F8 slots null, so code that asks button() for these keys
  // on another tab must expect a null pointer.
  if (tab == 0)
    commands += {{Qt::Key_F5, u" 보고서[F5]"_s, [this] { RepoClick(); }},
                 {Qt::Key_F7, u" 가상계좌발급[F7]"_s, [this] { AdvSmoothButton1VirtClick(); }},
                 {Qt::Key_F8, u" CMS계좌승인[F8]"_s, [this] { QuerClick(); }}};
  commands += {{Qt::Key_Escape, u" 닫기[Esc]  "_s, [this] { close(); }}};
  // One slot per entry of kButtonKeys, null until a command claims it.
  state.buttons = QList<QPushButton*>(std::size(kButtonKeys), nullptr);
  for (const Command& command : commands) {
    auto* button = commandButton(u"Button%1_%2"_s.arg(tab + 1).arg(command.key), command.caption, page);
    connect(button, &QPushButton::clicked, this, command.run);
    buttons->addWidget(button);
    // The search must succeed, as a miss would index one past the end of the list. A command with
    // a new key therefore needs that key in kButtonKeys first.
    state.buttons[std::find(std::begin(kButtonKeys), std::end(kButtonKeys), command.key) - std::begin(kButtonKeys)] =
        button;
  }

  state.grid = approvalGrid(u"AdvStringGrid%1"_s.arg(tab + 1), def.headings);
  state.grid->setAlternatingRowColors(true);
  QPalette palette = state.grid->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, kBand);
  state.grid->setPalette(palette);
  state.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  state.grid->horizontalHeader()->setSortIndicatorShown(true);
  state.grid->horizontalHeader()->setSectionsClickable(true);
  connect(state.grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, tab](int column) {
    // Column 0 is the running number, which sortTab rewrites after each sort, so ordering by it
    // would mean nothing.
    if (column < 1) return;
    m_tabsState[tab].sortColumn = column;
    sortTab(tab);
  });
  connect(state.grid, &QTableWidget::cellDoubleClicked, this, [this] { InfoClick(); });
  makeMenu(tab);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(stateRow);
  layout->addLayout(buttons);
  layout->addWidget(state.grid, 1);
  return page;
}

// Builds the context menu once per tab, owned by the tab's grid. The handlers call commands that
// look up the active tab when they run, so the tab number matters only for choosing the entries.
void TFormSLCashGuestRep::makeMenu(int tab) {
  QTableWidget* grid = m_tabsState[tab].grid;
  auto* menu = new QMenu(grid);
  auto add = [menu](const QString& caption, std::function<void()> run) {
    QAction* action = menu->addAction(caption);
    QObject::connect(action, &QAction::triggered, menu, run);
    return action;
  };
  const QString excel = u"&1. 엑셀저장 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s;
  const QString verify = u"계좌조회 - 가상계좌 발급정보가 정확한지 조회합니다"_s;
  const QString history = u"문자전송이력 - 현재 고객의 문자전송이력을 조회합니다"_s;
  const QString refresh = u"&6. 고객정보 일괄갱신 - 고객관리에서 고객정보,전화번호,담당자,고객분류를 가져옵니다"_s;
  switch (tab) {
    case 0: {
      add(u"&1. 보 고 서 - 월별 출금종료일 대상자명단"_s, [this] { EndMonthReportClick(); });
      add(u"&2. 집 계 표 - 약정일자별 월납입액의 집계표를 보여줍니다"_s, [this] { SumClick(); });
      menu->addSeparator();
      add(u"&3. 환경설정 - 엑셀을 붙여넣기 형식지정 등 사용자 업무환경에 맞게끔 조정합니다"_s, [this] { SetClick(); });
      menu->addSeparator();
      add(u"&4. 계좌정보 엑셀로 저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s, [this] { ExcelClick(); });
      QMenu* imports = menu->addMenu(u"&5. 계좌정보 엑셀을 붙여넣기 - 외부의 엑셀파일을 불러옵니다"_s);
      const QString importCaptions[] = {
          u"&1. 계좌정보 엑셀을 붙여넣기 - 엑셀에 저장된 CMS정보를 불러와서 일괄 계좌등록,변경,해지 작업을 "_s,
          u"&2. 출금내역 엑셀붙여넣기 - 엑셀에 저장된 과거출금내역을 불러와서 개인별 출금내역에 등록합니다"_s,
          u"&3. 계약일자 엑셀붙여넣기 - 액셀에 저장된 계약일자를 불러와서 CMS정보에 등록합니다"_s,
          u"&4. 보류회원 엑셀붙여넣기 - 엑셀에 저장된 관리번호를 불러와서 보류회원으로 전환합니다"_s};
      // The loop index is the import number ImportClick expects, so the order of the captions
      // above must match it.
      for (int which = 0; which < 4; ++which)
        connect(imports->addAction(importCaptions[which]), &QAction::triggered, this,
                [this, which] { ImportClick(which); });
      menu->addSeparator();
      // Collected so that ResetButtons can grey the refresh out on both tabs that offer it, the
      // first and the fourth.
      m_refreshActions << add(refresh, [this] { PopUp1GetClick(); });
      add(u"&7. 납부총액 다시계산 - 전체고객의 납부총액을 개인출금내역을 근거로 다시 계산합니다"_s,
          [this] { PopUp1CountClick(); });
      add(u"&8. 자료상태 다시검사 - 전체고객의 자료상태가 정상인지 확인합니다"_s, [this] { PopUp1CheckClick(); });
      menu->addSeparator();
      add(u"&9. "_s + verify, [this] { PopUpVerifyClick(); });
      add(u"&a. "_s + history, [this] { TransClick(); });
      add(u"&b. 일괄해지 - 자동이체 회원의 가상계좌 전체를 해지합니다"_s, [this] { PopUp1ClearClick(); });
      break;
    }
    case 1:
      add(excel, [this] { ExcelClick(); });
      add(u"&2. "_s + verify, [this] { PopUpVerifyClick(); });
      add(u"&3. "_s + history, [this] { TransClick(); });
      break;
    default:
      add(excel, [this] { ExcelClick(); });
      add(u"&2. "_s + history, [this] { TransClick(); });
      if (tab == 3) m_refreshActions << add(refresh, [this] { PopUp1GetClick(); });
      break;
  }
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [grid, menu](const QPoint& at) {
    // The permission is read at the moment of the right click from the property ResetButtons sets,
    // so a changed right takes effect at the next show.
    if (grid->property("menuAllowed").toBool()) menu->popup(grid->viewport()->mapToGlobal(at));
  });
}

// The form sees the keys its controls leave alone: F10 goes to the search
// box, the function keys press the buttons of the active tab.
void TFormSLCashGuestRep::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Esc stops a bulk job under way, as "중지" does.
  if (key == Qt::Key_Escape && m_stop->isVisible()) {
    // Tested ahead of the button lookup because Escape is also the close button's key, and would
    // otherwise close the window while a job is running.
    m_stop->click();
  } else if (key == Qt::Key_F10) {
    m_search->selectAll();
    m_search->setFocus();
  } else if (button(active(), key) && key != 0) {
    // Key 0 is kept out of this branch since it would find the SMS button. A key whose button is
    // disabled still ends here and is not passed to the base class.
    pressIfEnabled(key);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void TFormSLCashGuestRep::pressIfEnabled(int key) {
  // Tabs 2 to 4 answer F2, F3 and Esc only.
  QPushButton* pressed = button(active(), key);
  if (pressed && pressed->isEnabled()) pressed->click();
}

// Gives null both for a tab without states and for an index no button has.
QAbstractButton* TFormSLCashGuestRep::stateButton(int tab, int index) const {
  QButtonGroup* group = m_tabsState[tab].states;
  return group ? group->button(index) : nullptr;
}

// Translates the key to its slot in kButtonKeys. F7 is slot 3, which holds a button on the first
// tab and null on the others; a key outside the table also gives null.
QPushButton* TFormSLCashGuestRep::button(int tab, int key) const {
  const auto* at = std::find(std::begin(kButtonKeys), std::end(kButtonKeys), key);
  return at == std::end(kButtonKeys) ? nullptr : m_tabsState[tab].buttons.value(int(at - std::begin(kButtonKeys)));
}

int TFormSLCashGuestRep::active() const { return m_tabs->currentIndex(); }

// --- Show and close ----------------------------------------------------------

void TFormSLCashGuestRep::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous event comes from the window system, for example when a minimized window is
  // restored. Returning here keeps the user's tab, row and search text.
  if (event->spontaneous()) return;
  setFormColor(this, xColor());
  for (TabState& state : m_tabsState) {
    state.savedRow = 0;
    state.sortColumn = 1;
  }
  LoadSettings();
  // The history tables' indexes are built afresh; a table another PC holds
  // keeps the index it has.
  runShowingFailure([] {
    dbf::Table history, requests;
    xOpenSLCMSP(openerDataFolder(), history, false, true);
    xOpenSLCMSH(openerDataFolder(), requests, false, true);
  });
  ResetButtons();
  // Without this guard, a window last left on another tab would load the first tab twice, here and
  // again below.
  m_showing = true;
  m_tabs->setCurrentIndex(0);
  m_showing = false;
  setSearchHint();
  // Must be set before LoadTab, because colourRows compares each member's end month with it.
  CurrentMonth = QDate::currentDate().toString(u"yyyy.MM"_s);
  LoadTab(0);
  m_search->clear();
  xReadPosition(this, kMemberRegisterScreenFormKey, 100, 2);
}

void TFormSLCashGuestRep::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kMemberRegisterScreenFormKey);
  QWidget::closeEvent(event);
}

void TFormSLCashGuestRep::LoadSettings() {
  // If the read fails, the assignment does not take place and the previous layouts stay in use.
  runShowingFailure([this] { m_layouts = readImportLayoutSettings(); });
}

// Returns the window to its idle state: progress bar and stop button hidden, stop flag cleared,
// and the commands and menus set according to the user's rights.
void TFormSLCashGuestRep::ResetButtons() {
  m_progress->hide();
  m_stop->hide();
  m_stop->setProperty("Tag", 0);
  button(0, Qt::Key_F2)->setEnabled(true);
  button(0, Qt::Key_F5)->setEnabled(true);
  button(0, Qt::Key_F8)->setEnabled(xCanCMS());
  for (int tab = 1; tab < kRegisterTabCount; ++tab) {
    button(tab, Qt::Key_F2)->setEnabled(true);
    button(tab, Qt::Key_F3)->setEnabled(true);
  }
  const bool change = xCanChange();
  for (const TabState& state : m_tabsState) state.grid->setProperty("menuAllowed", change);
  // The refresh reads customer fields only some host tables have.
  m_refreshOffered = false;
  // The flag is false beforehand, so a failed check of the host table leaves the refresh disabled.
  runShowingFailure([this] { m_refreshOffered = missingRefreshFields(openerDataFolder(), HostTable).isEmpty(); });
  for (QAction* action : std::as_const(m_refreshActions)) action->setEnabled(m_refreshOffered);
}

void TFormSLCashGuestRep::setSearchHint() { m_searchLabel->setToolTip(registerTab(active()).searchHint); }

// --- Loading -----------------------------------------------------------------

void TFormSLCashGuestRep::ReloadActiveTab() { LoadTab(active()); }

void TFormSLCashGuestRep::LoadTab(int tab) {
  const RegisterTabDef& def = registerTab(tab);
  TabState& state = m_tabsState[tab];
  // Stays empty when the read below fails. The state captions then keep their old counts, since
  // the caption loop has nothing to run over, and no row is selected.
  RegisterLoad load;
  busy([&] {
    dbf::Table members;
    xOpenSLCMS(openerDataFolder(), members, false, false);
    load = loadRegisterTab(members, tab, state.states ? state.states->checkedId() : 0);
  });
  // The counts run parallel to def.states. A tab without state buttons must come back with no
  // counts, because its group pointer is null.
  for (int i = 0; i < load.counts.size(); ++i)
    state.states->button(i)->setText(registerStateCaption(def.states[i].word, load.counts[i]));
  fillApprovalGrid(state.grid, load.rows);
  sortTab(tab);
  const int filled = int(load.rows.size());
  if (filled > 0) {
    // savedRow is a place in the sorted grid, so it is applied after sortTab. With 50 rows, a
    // saved 12 selects index 11, while 0 (nothing saved) or 60 (no longer there) selects the last
    // row, index 49.
    const int row = state.savedRow > 0 && state.savedRow <= filled ? state.savedRow : filled;
    state.grid->setCurrentCell(row - 1, 1);
  }
}

void TFormSLCashGuestRep::sortTab(int tab) {
  QTableWidget* grid = m_tabsState[tab].grid;
  grid->sortItems(m_tabsState[tab].sortColumn);
  // Qt flips the indicator when the same heading is clicked again. Setting it back matches the
  // sort above, which is ascending each time.
  grid->horizontalHeader()->setSortIndicator(m_tabsState[tab].sortColumn, Qt::AscendingOrder);
  // The running number stays with the place, not with the member.
  for (int row = 0; row < grid->rowCount(); ++row)
    if (QTableWidgetItem* item = grid->item(row, 0)) item->setText(xPadLeft(QString::number(row + 1), 4));
  colourRows(tab);
}

void TFormSLCashGuestRep::colourRows(int tab) {
  // End months are marked on the first tab alone; the end month column is looked up in that tab's
  // layout.
  if (tab != 0) return;
  QTableWidget* grid = m_tabsState[0].grid;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QTableWidgetItem* end = grid->item(row, kRegisterEndMonthColumn);
    const bool ended = registerRowEnded(end ? end->text() : QString(), CurrentMonth);
    // Column 0 keeps its look. An empty brush removes an earlier mark, so the alternating band
    // shows again on a row that has not ended.
    for (int column = 1; column < grid->columnCount(); ++column)
      if (QTableWidgetItem* item = grid->item(row, column)) item->setBackground(ended ? QBrush(kEnded) : QBrush());
  }
}

// --- Finding -----------------------------------------------------------------

bool TFormSLCashGuestRep::FindInTab(bool fromFirst) {
  const int tab = active();
  QTableWidget* grid = m_tabsState[tab].grid;
  // Copies the texts in the order shown, so the search follows the current sort and the index
  // found is directly a grid row.
  QList<QStringList> rows;
  rows.reserve(grid->rowCount());
  for (int row = 0; row < grid->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column) {
      const QTableWidgetItem* item = grid->item(row, column);
      cells << (item ? item->text() : QString());
    }
    rows << cells;
  }
  // Without a current row Qt reports -1, which makes a continued search start at 0. With index 4
  // current it starts at 5.
  const int start = fromFirst ? 0 : grid->currentRow() + 1;
  const int found = findRegisterRow(tab, rows, registerSearchText(m_search->text()), start);
  QPalette palette = m_searchLabel->palette();
  palette.setColor(QPalette::WindowText, found >= 0 ? Qt::black : QColor(255, 0, 0));
  m_searchLabel->setPalette(palette);
  // On a miss the last row becomes current. In an empty grid this gives -1, and the cursor is then
  // left alone.
  const int row = found >= 0 ? found : grid->rowCount() - 1;
  // Keeps the user's column but moves off the running number, so column 0 becomes 1.
  if (row >= 0) grid->setCurrentCell(row, qMax(grid->currentColumn(), 1));
  return found >= 0;
}

// --- The member's commands ---------------------------------------------------

int TFormSLCashGuestRep::currentRow(bool remember) {
  // Qt's -1 for no current row turns into 0, which is why the commands test for a row below 1.
  const int row = m_tabsState[active()].grid->currentRow() + 1;
  if (row > 0 && remember) m_tabsState[active()].savedRow = row;
  return row;
}

// Takes a 1-based row, as currentRow returns it, and gives an empty text for a cell that has no
// item.
QString TFormSLCashGuestRep::cell(int row, int column) const {
  const QTableWidgetItem* item = m_tabsState[active()].grid->item(row - 1, column);
  return item ? trimRightSpaceAndControls(item->text()) : QString();
}

QString TFormSLCashGuestRep::uniqueIdAt(int row) const { return cell(row, uniqueIdColumn(active())); }

void TFormSLCashGuestRep::InfoClick() {
  const int row = currentRow(true);
  if (row < 1) return;
  const QString customer = m_tabsState[active()].grid->item(row - 1, 1)->text();
  runShowingFailure([&] {
    // Only the answer counts here; the address placed in the variable is not used. When the host
    // sets no lookup, the check is skipped and the jump goes ahead.
    if (SeekerAddress place; OnLookupAddress && !OnLookupAddress(customer, place)) {
      xShowMsg(u"관리번호 \""_s + customer + u"\"의 고객원장이 존재하지 않습니다"_s);
      return;
    }
    // The job seeker's record: this program's customers are job seekers.
    if (OnJump) OnJump(this, QString(), customer, u"M"_s, QString(), QString());
  });
}

void TFormSLCashGuestRep::BankClick() {
  const int row = currentRow(true);
  if (row < 1) return;
  const QString customer = m_tabsState[active()].grid->item(row - 1, 1)->text();
  runShowingFailure([&] {
    if (SeekerAddress place; OnLookupAddress && !OnLookupAddress(customer, place)) {
      xShowMsg(u"관리번호 ["_s + customer + u"]의 고객원장이 존재하지 않습니다"_s);
      return;
    }
    // The tab travels as a 1-based text, so the first tab is passed as "1". The unique id, not the
    // customer number, picks the account.
    showMemberAccount(this, QString::number(active() + 1), uniqueIdAt(row), OnAccountInfo,
                      MemberScreen ? MemberScreen() : nullptr);
  });
}

void TFormSLCashGuestRep::MobiClick() {
  // The row is not remembered, so a later reload returns to the row of the last customer or
  // account command instead of this one.
  const int row = currentRow(false);
  if (row < 1) return;
  const int tab = active();
  const QString customer = m_tabsState[tab].grid->item(row - 1, 1)->text();
  const QString id = uniqueIdAt(row);
  runShowingFailure([&] {
    const SmsKind& sms = kSmsKinds[tab];
    sendMemberSms(Sms ? Sms() : nullptr, openerDataFolder(), customer, id, QString(), QString::fromLatin1(sms.kind),
                  QString::fromLatin1(sms.method));
  });
}

void TFormSLCashGuestRep::TransClick() {
  const int row = currentRow(false);
  if (row < 1) return;
  TFormSLTrans history(this);
  // Title and key have to be set before exec(), which blocks until the history window is closed.
  history.MemberTitle = cell(row, 2);
  history.MemberKey = uniqueIdAt(row);
  history.exec();
}

void TFormSLCashGuestRep::ExcelClick() {
  // The file name ends in the current day, so exports of different days get different names. DOC/
  // is joined directly, which requires programFolder() to end in a separator.
  exportApprovalGrid(this, m_tabsState[active()].grid, u"SLCashGuestRep"_s,
                     programFolder() + u"DOC/PELNOR-계좌관리"_s + QDate::currentDate().toString(u"-yy-MM-dd"_s) +
                         u".xlsx"_s);
}

// --- Reports, dialogs and the approval screen -----------------------------------

namespace {

// The account list over the members under filter.
void printAccountList(const QString& filter, const LookupSeekerAddressCallback& lookup) {
  // Declared before the report, which holds a pointer to it, so the table is still there when the
  // report is destroyed.
  dbf::Table members;
  xOpenSLCMS(openerDataFolder(), members, false, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  members.setFilter(filter);
  // Comes after the order and the filter, so that the report begins at the first member that
  // passes the filter in that order.
  members.goTop();
  TSLPrt3U report;
  report.Members = &members;
  report.LookupAddress = lookup;
  report.Print(u"CMS고객관리대장"_s);
}

}  // namespace

void TFormSLCashGuestRep::RepoClick() {
  const RegisterTabDef& def = registerTab(0);
  // Prints the state whose button is down. If none is down, checkedId() is -1 and value() falls
  // back to the design state, whose index must be valid because the fallback is evaluated either
  // way.
  const QString filter = def.states.value(m_tabsState[0].states->checkedId(), def.states[def.downAtDesign]).filter;
  runShowingFailure([&] { printAccountList(filter, OnLookupAddress); });
}

void TFormSLCashGuestRep::EndMonthReportClick() {
  TFormSLScope07 range(this);
  // Cancelling the range dialog prints nothing.
  if (range.exec() != QDialog::Accepted) return;
  runShowingFailure([&] {
    printAccountList(registerEndMonthFilter(range.StateText, range.FromMonth, range.ToMonth), OnLookupAddress);
  });
}

void TFormSLCashGuestRep::SumClick() {
  TFormSLCashGuestSum summary(this);
  summary.exec();
}

void TFormSLCashGuestRep::SetClick() {
  TFormSLCashGuestSet settings(this);
  // The dialog's result reaches this window only through the stored settings, so they are read
  // again after an accepted change.
  if (settings.exec() == QDialog::Accepted) LoadSettings();
}

void TFormSLCashGuestRep::QuerClick() {
  TFormSLCashBankQuery* approval = ApprovalScreen ? ApprovalScreen() : nullptr;
  if (!approval) return;
  approval->JumpToRecord = OnJump;
  // The approval screen keeps this callback, and it captures the register, which must therefore
  // live as long as the callback can be called. A hidden register is not reloaded, since its next
  // show loads afresh.
  approval->ReloadRegister = [this] {
    if (isVisible()) ReloadActiveTab();
  };
  showInFront(approval);
}
