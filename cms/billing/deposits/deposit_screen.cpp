/*
 * Shows the deposit lists in two tabs and carries out the commands on them. Each tab has a Page
 * whose rows run parallel to the upper rows of its grid, so a grid row number serves as an index
 * into the data, and the footer lies just past the end. Showing the window, changing tab or month
 * and finishing a query lead to ReloadTab, which loads the active tab and passes the list to fill.
 * Commands on one deposit go through currentRow, which also remembers the position for the next
 * reload. Database and service work runs inside runShowingFailure, so a failure is shown there and
 * the screen stays open.
 */
#include "cms/billing/deposits/deposit_screen.h"

#include "cms/billing/collection/collection_screen.h"
#include "cms/billing/collection/collection_tabs.h"
#include "cms/billing/deposits/deposit_dialogs.h"
#include "cms/billing/deposits/deposit_queries.h"
#include "cms/members/approval/approval_grid.h"
#include "cms/members/link/bank_link_boxes.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/member/member_account_show.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/notices/notice_history_screen.h"
#include "cms/members/notices/notice_sender.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

const QString kDepositScreenPositionKey = u"SLVirtStat"_s;
constexpr int kDepositScreenDefaultTop = 120;
constexpr int kDepositScreenDefaultLeft = 120;
// These numbers are both tab positions and indexes into m_pages, so the pages must be created in
// this order.
constexpr int kAppliedTab = 0;
constexpr int kUnappliedTab = 1;
// The ten common columns take 0 to 9 and four more precede the notice column in the applied tab.
// It must match the blank cell of appliedDepositCells.
constexpr int kNoticeColumn = 14;

const QStringList kCommonHeadings{u"순번"_s,     u"계좌입금일"_s, u"연번"_s,   u"구분"_s,   u"    입금액"_s,
                                  u"참고사항"_s, u"입금은행"_s,   u"가상계좌번호"_s, u"예금주"_s, u"수납년월"_s};

// The number of headings also sets the width of the footer row in fill, so headings and cell
// functions have to change together: 20 columns for the applied tab and 16 for the other.
QStringList depositScreenHeadings(int tab) {
  if (tab == kAppliedTab)
    return kCommonHeadings + QStringList{u"약정"_s,       u"고객번호"_s,     u"고객명"_s,     u"고객정보"_s,
                                         u"문자"_s,       u"수신자명"_s,     u"수신자휴대폰"_s, u"납부자번호"_s,
                                         u"고객고유번호"_s, u"자료위치"_s};
  return kCommonHeadings + QStringList{u"고객번호"_s, u"고객명"_s, u"고객정보"_s, u"납부자번호"_s, u"고객고유번호"_s,
                                       u"자료위치"_s};
}

QString depositScreenMonthText(QDate month) { return month.toString(u"yyyy.MM"_s); }
// The shown month has no day, so the first is added to make a date that can be calculated with.
QDate depositScreenMonthDate(const QString& month) { return QDate::fromString(month + u".01"_s, u"yyyy.MM.dd"_s); }

// Ticks the notice cell of a row whose confirmation is due.
void setNoticeBox(QTableWidget* grid, int row) {
  QTableWidgetItem* item = grid->item(row, kNoticeColumn);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  item->setText(u"선택"_s);
}

// An item that was never given a check state reads as unchecked, so rows without a notice box do
// not count as ticked.
bool noticeTicked(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, kNoticeColumn);
  return item && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked;
}

// Hands the member of info to the member screen, opened from opener.
}  // namespace

TFormSLVirtStat::TFormSLVirtStat(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_tabs(new QTabWidget),
      m_search(new QLineEdit),
      m_seekLabel(new QLabel(u"찾을 자료는[F10]"_s)) {
  setWindowTitle(u" 가상계좌 입금관리"_s);
  auto* bar = new QHBoxLayout;
  auto* next = new QToolButton;
  next->setText(u"▷"_s);
  bar->addWidget(m_seekLabel);
  bar->addWidget(m_search);
  bar->addWidget(next);
  bar->addStretch(1);
  // The step is passed to StepMonth, where 0 does not mean standing still but going to today's
  // month.
  const std::pair<const char16_t*, int> steps[] = {{u"이전달", -1}, {u"다음달", 1}, {u"금월", 0}};
  for (const auto& [caption, step] : steps) {
    auto* button = new QToolButton;
    button->setText(QString::fromUtf16(caption));
    connect(button, &QToolButton::clicked, this, [this, step] { StepMonth(step); });
    bar->addWidget(button);
  }
  connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(false); });
  connect(next, &QToolButton::clicked, this, [this] { Search(true); });
  for (int tab : {kAppliedTab, kUnappliedTab}) m_tabs->addTab(page(tab), QString());
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(m_tabs, 1);
  // Connected after the tabs are added, because adding the first one already changes the current
  // tab and would start a load during construction.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { ReloadTab(); });
  resize(1100, 640);
}

// Builds one tab and records its controls. The Page is appended as a copy at the end, so its
// pointers have to be set before that. The grid owns the menu actions, and both tabs offer the
// same menu.
QWidget* TFormSLVirtStat::page(int tab) {
  Page page;
  auto* widget = new QWidget;
  page.grid = approvalGrid(tab == kAppliedTab ? u"AdvStringGrid1"_s : u"AdvStringGrid2"_s, depositScreenHeadings(tab));
  connect(page.grid, &QTableWidget::cellDoubleClicked, this, [this] { InfoClick(); });
  // Only the applied grid has notice boxes, so only there is the space bar intercepted.
  if (tab == kAppliedTab) page.grid->installEventFilter(this);
  const auto menuItem = [&](const QString& caption, void (TFormSLVirtStat::*command)()) {
    auto* action = new QAction(caption, page.grid);
    connect(action, &QAction::triggered, this, command);
    page.grid->addAction(action);
  };
  page.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  menuItem(u"&1. 지정일자 입금확인 - 지정된 날짜의 입금내역을 서버에 요청합니다"_s, &TFormSLVirtStat::DateQueryClick);
  menuItem(u"&2. 엑셀저장하기 - 화면에 보이는 자료를 엑셀파일로 저장합니다"_s, &TFormSLVirtStat::ExportClick);
  menuItem(u"&3. 문자전송이력 - 현재 고객의 문자전송이력을 조회합니다"_s, &TFormSLVirtStat::NoticeHistoryClick);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& caption, void (TFormSLVirtStat::*command)()) {
    auto* b = new QPushButton(caption);
    connect(b, &QPushButton::clicked, this, command);
    buttons->addWidget(b);
    return b;
  };
  page.info = button(u"고객정보[F2]"_s, &TFormSLVirtStat::InfoClick);
  page.bank = button(u"계좌정보[F3]"_s, &TFormSLVirtStat::BankClick);
  page.query = button(u"실시간 입금조회[F8]"_s, &TFormSLVirtStat::QueryClick);
  // The last command button depends on the tab: notices for applied deposits, completion by hand
  // for unapplied ones.
  if (tab == kAppliedTab)
    button(u" 입금완료 문자메시지"_s, &TFormSLVirtStat::NoticeClick);
  else
    button(u" 수작업반영[F9]"_s, &TFormSLVirtStat::HandyClick);
  buttons->addStretch(1);
  auto* exit = new QPushButton(u" 닫기[Esc]  "_s);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(exit);

  auto* layout = new QVBoxLayout(widget);
  layout->addWidget(page.grid, 1);
  layout->addLayout(buttons);
  m_pages.append(page);
  return widget;
}

QTableWidget* TFormSLVirtStat::grid(int tab) const { return m_pages[tab].grid; }
int TFormSLVirtStat::activeTab() const { return m_tabs->currentIndex(); }

// Each opening starts afresh on the current month, the first tab and no remembered row, although
// the object lives on between openings. The month must be set before the captions and the list,
// which both use it.
void TFormSLVirtStat::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  ShownMonth = depositScreenMonthText(QDate::currentDate());
  for (Page& page : m_pages) page.rememberedRow = -1;
  xReadPosition(this, kDepositScreenPositionKey, kDepositScreenDefaultTop, kDepositScreenDefaultLeft);
  {
    // Without the blocker, a switch back from the second tab would load the list through
    // currentChanged, and the call below would load it again.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(kAppliedTab);
  }
  showCaptions();
  ReloadTab();
  QWidget::showEvent(event);
}

void TFormSLVirtStat::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kDepositScreenPositionKey);
  QWidget::closeEvent(event);
}

void TFormSLVirtStat::showCaptions() {
  // Stays 0 if counting fails, so the captions are still written after the failure has been shown.
  int unapplied = 0;
  runShowingFailure([&] { unapplied = countUnappliedDeposits(openerDataFolder()); });
  m_tabs->setTabText(kAppliedTab, u" 1.입금내역("_s + ShownMonth + u") "_s);
  m_tabs->setTabText(kUnappliedTab, u" 2.미처리내역("_s + QString::number(unapplied) + u") "_s);
}

void TFormSLVirtStat::ReloadTab() {
  const int tab = activeTab();
  DepositList list;
  // The list is filled into the grid only after a complete load. On a failure the grid and its
  // rows keep their former contents and still match each other.
  const bool loaded = runShowingFailure([&] {
    list = tab == kAppliedTab ? loadAppliedDeposits(openerDataFolder(), ShownMonth)
                              : loadUnappliedDeposits(openerDataFolder());
  });
  if (loaded) fill(tab, list);
}

// Writes the cells first and then replaces the rows behind them, which invalidates pointers that
// currentRow gave out earlier.
void TFormSLVirtStat::fill(int tab, const DepositList& list) {
  Page& page = m_pages[tab];
  const int columns = int(depositScreenHeadings(tab).size());
  QList<QStringList> cells;
  for (int i = 0; i < list.rows.size(); ++i)
    cells.append(tab == kAppliedTab ? appliedDepositCells(list.rows[i], i + 1)
                                    : unappliedDepositCells(list.rows[i], i + 1));
  // The footer goes into the grid but not into page.rows. With three deposits they occupy rows 0
  // to 2 and the footer row 3, which the range checks elsewhere treat as no deposit.
  cells.append(depositFooterCells(list.total, columns));
  fillApprovalGrid(page.grid, cells);
  page.rows = list.rows;
  if (tab == kAppliedTab)
    for (int i = 0; i < page.rows.size(); ++i)
      if (page.rows[i].noticeDue) setNoticeBox(page.grid, i);
  // The position is remembered, not the deposit, so after a change another deposit may stand
  // there. If the new list is too short for it, no row is selected here.
  if (page.rememberedRow >= 0 && page.rememberedRow < page.rows.size())
    page.grid->setCurrentCell(page.rememberedRow, 1);
}

void TFormSLVirtStat::StepMonth(int months) {
  // Calculating from the first of the month carries over the year: "2024.01" with -1 becomes
  // 2023.12.01 and is shown as "2023.12".
  ShownMonth = depositScreenMonthText(months == 0 ? QDate::currentDate() : depositScreenMonthDate(ShownMonth).addMonths(months));
  showCaptions();
  ReloadTab();
}

// The pointer leads into the page's rows and holds until the next fill of that tab, so callers
// read what they need before they reload. With no current row, or on the footer, the remembered
// position is left as it was.
const DepositRow* TFormSLVirtStat::currentRow() {
  Page& page = m_pages[activeTab()];
  const int row = page.grid->currentRow();
  if (row < 0 || row >= page.rows.size()) return nullptr;
  page.rememberedRow = row;
  return &page.rows[row];
}

// The message appears even when nothing changed, as with an empty result or an error text from the
// service. The reload is skipped in that case.
void TFormSLVirtStat::afterQuery(const QString& message, bool changed, bool applied) {
  if (!message.isEmpty()) xShowMsg(message);
  if (!changed) return;
  showCaptions();
  ReloadTab();
  // Only applied deposits alter bills. A query for one date merely stores them, so it leaves the
  // collection screen alone.
  if (applied && BillsChanged) BillsChanged();
}

void TFormSLVirtStat::QueryClick() {
  DepositQueryOutcome outcome;
  bool ran = false;
  {
    // The inner block ends the wait cursor before afterQuery opens a message box. The outcome is
    // declared outside so that it survives the block.
    const WaitCursor wait;
    ran = runShowingFailure([&] {
      TVirtComm comm(bankLinkBoxes());
      comm.Init();
      outcome = queryPendingDeposits(comm);
    });
  }
  if (ran) afterQuery(outcome.message, outcome.changed, true);
}

void TFormSLVirtStat::DateQueryClick() {
  TFormSLVirtGet dialog(this);
  // The suggested date has dots, which depositQueryDate removes from whatever comes back.
  dialog.Date = QDate::currentDate().toString(u"yyyy.MM.dd"_s);
  if (dialog.exec() != QDialog::Accepted) return;
  QString message;
  const std::optional<QString> date = depositQueryDate(dialog.Date, message);
  if (!date) {
    xShowMsg(message);
    return;
  }
  DepositQueryOutcome outcome;
  bool ran = false;
  {
    const WaitCursor wait;
    ran = runShowingFailure([&] {
      TVirtComm comm(bankLinkBoxes());
      comm.Init();
      outcome = queryDepositsOfDate(comm, *date);
    });
  }
  if (ran) afterQuery(outcome.message, outcome.changed, false);
}

// The tab is checked here as well as by the placement of the button, since the method is public
// and currentRow would otherwise take a row of the applied tab.
void TFormSLVirtStat::HandyClick() {
  if (activeTab() != kUnappliedTab) return;
  const DepositRow* row = currentRow();
  if (!row) return;
  TFormSLVirtHandy dialog(this);
  dialog.Deposit = {openerDataFolder(), row->date, row->sequence, row->recNo};
  if (dialog.exec() != QDialog::Accepted) return;
  // The captions are renewed too, because a completed deposit leaves the unapplied ones and the
  // count in the tab title falls.
  showCaptions();
  ReloadTab();
}

// Works on the ticked rows, whatever row is current. They are copied first, and each tick is read
// at the same index as its deposit, which leaves out the footer.
void TFormSLVirtStat::NoticeClick() {
  const Page& page = m_pages[kAppliedTab];
  QList<DepositRow> ticked;
  for (int i = 0; i < page.rows.size(); ++i)
    if (noticeTicked(page.grid, i)) ticked.append(page.rows[i]);
  int sent = 0;
  runShowingFailure([&] {
    TTransComm notices(Sms ? Sms() : nullptr);
    // The question and the settings must be in place before the run starts, because
    // sendDepositNotices goes straight on to sending.
    notices.Confirm = xAsk;
    notices.LoadSettings();
    sent = sendDepositNotices(notices, ticked);
  });
  if (sent == 0) xShowMsg(u"전송대상이 없습니다"_s);
}

void TFormSLVirtStat::InfoClick() {
  const DepositRow* row = currentRow();
  if (!row || !JumpToRecord) return;
  // The number of the joined member comes first. A deposit without a member falls back on the
  // customer number in its own record, and if that is blank too, nothing is opened.
  const QString customer = row->memberNo.trimmed().isEmpty() ? row->customerNo.trimmed() : row->memberNo.trimmed();
  // CMS customer numbers are job-seeker codes.
  if (!customer.isEmpty()) JumpToRecord(this, QString(), customer, u"M"_s, {}, {});
}

void TFormSLVirtStat::BankClick() {
  const DepositRow* row = currentRow();
  if (!row) return;
  // The member was found by the deposit's id: without a member there is no id.
  const QString uniqueId = row->memberNo.isEmpty() ? QString() : row->uniqueId;
  runShowingFailure([&] {
    // The member screen is asked for at the moment of the click, and a missing callback is passed
    // on as null.
    showMemberAccount(this, u"1"_s, uniqueId, AccountLookup, MemberScreen ? MemberScreen() : nullptr);
  });
}

// Exports the grid of the active tab. The date goes into the proposed name, so 17 May 2024 gives a
// name ending in "-24-05-17.xlsx". Column 4 holds the amount in both tabs.
void TFormSLVirtStat::ExportClick() {
  exportApprovalGrid(this, m_pages[activeTab()].grid, kDepositScreenPositionKey,
                     programFolder() + u"DOC/PELNOR-입금관리"_s + QDate::currentDate().toString(u"-yy-MM-dd"_s) +
                         u".xlsx"_s,
                     {4});
}

void TFormSLVirtStat::NoticeHistoryClick() {
  const DepositRow* row = currentRow();
  if (!row) return;
  TFormSLTrans history(this);
  history.MemberTitle = row->name;
  history.MemberKey = row->uniqueId;
  history.exec();
}

// Looks through the stored rows rather than the grid cells, so the footer cannot match. The search
// stops at the first match and does not wrap round.
bool TFormSLVirtStat::Search(bool next) {
  const Page& page = m_pages[activeTab()];
  const QString key = collectionSearchKey(m_search->text());
  int found = -1;
  // With no current row, currentRow() is -1 and the search for the next match begins at row 0.
  // From the last of five rows it begins at 5, finds nothing and turns the label red.
  for (int i = next ? page.grid->currentRow() + 1 : 0; i >= 0 && i < page.rows.size() && found < 0; ++i)
    if (depositRowMatches(page.rows[i], key)) found = i;
  m_seekLabel->setStyleSheet(found >= 0 ? u"color: black"_s : u"color: red"_s);
  // Without a match the last deposit is selected. An empty list gives -1, and the selection is
  // left alone.
  const int row = found >= 0 ? found : int(page.rows.size()) - 1;
  if (row >= 0) page.grid->setCurrentCell(row, 1);
  return found >= 0;
}

// The filter is installed while the page is still being built, before it is in m_pages. value()
// then returns a Page with a null grid, which equals no watched object, where indexing would be
// out of range.
bool TFormSLVirtStat::eventFilter(QObject* watched, QEvent* event) {
  // The space bar toggles the notice tick of the current row and moves on.
  QTableWidget* applied = m_pages.value(kAppliedTab).grid;
  if (watched == applied && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    const int row = applied->currentRow();
    if (row >= 0 && row < m_pages[kAppliedTab].rows.size()) {
      QTableWidgetItem* item = applied->item(row, kNoticeColumn);
      if (item->flags() & Qt::ItemIsUserCheckable)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      // From the last deposit this moves to the footer row, where a further space finds no deposit
      // and changes nothing.
      applied->setCurrentCell(std::min(row + 1, applied->rowCount() - 1), applied->currentColumn());
    }
    // The key is consumed even when nothing was toggled, so the grid does not handle the space bar
    // in its own way as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Receives keys that the focused control did not use. The function keys press the buttons of the
// active tab, so they follow the same path as a mouse click and respect a disabled button.
void TFormSLVirtStat::keyPressEvent(QKeyEvent* event) {
  const Page& page = m_pages[activeTab()];
  const auto press = [](QPushButton* button) {
    if (button->isEnabled()) button->click();
  };
  switch (event->key()) {
    case Qt::Key_F10:
      m_search->selectAll();
      m_search->setFocus();
      return;
    case Qt::Key_F2:
      press(page.info);
      return;
    case Qt::Key_F3:
      press(page.bank);
      return;
    case Qt::Key_F8:
      press(page.query);
      return;
    case Qt::Key_Escape:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// Supplies the callbacks that need other screens. JumpToRecord and AccountLookup are not set here
// and remain for the opener.
TFormSLVirtStat* createDepositScreen(QWidget* owner, std::function<QWidget*(const QString& className)> screenByName,
                                     std::function<SmsHandover*()> sms) {
  auto* screen = new TFormSLVirtStat(owner);
  // The screen is looked up at each call rather than now, so it need not exist yet. The cast gives
  // null if the name leads to nothing or to another class.
  screen->MemberScreen = [screenByName] {
    return dynamic_cast<TFormSLCashData*>(screenByName(u"TFormSLCashData"_s));
  };
  screen->BillsChanged = [screenByName] {
    auto* bills = dynamic_cast<TFormSLCashBill*>(screenByName(u"TFormSLCashBill"_s));
    // A hidden collection screen is left alone, so applying deposits does not load a month nobody
    // is looking at.
    if (bills && bills->isVisible()) bills->ReloadMonth();
  };
  screen->Sms = std::move(sms);
  return screen;
}
