/*
 * Runs the consultation log's window on top of DataScreen: it builds the entry panel, the buttons
 * and the grid's menu, and fills in the frame's hooks for opening, loading, saving and closing. An
 * entry travels as a FrontEntry, read from the table into the fields and, on a save, gathered from
 * them and written back. The views work through the table's filter, with m_viewFilter and
 * m_viewCount kept in step with it. While the screen browses, a timer looks for a changed number
 * of rows and moves the grid to the last one.
 */
#include "organiser/front/front_log_screen.h"

#include "organiser/front/front_settings.h"
#include "office/callbacks/sms_handover.h"
#include "platform/failure.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/lookup_lists/lookup_list_dialogs.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/calendar_dialog.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/memo_edit.h"
#include "foundation/widgets/message_boxes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFrontLogScreenFormKey = QStringLiteral("SLFrontx2");
// What an empty date field with the mask 9999.99.99 returns as its text: the dots stay, so a test
// for an empty string would not find it. enterAid compares with it character by character.
const QString kEmptyDate = QStringLiteral("    .  .  ");
// Milliseconds between two ticks of the clock, which are also the looks for new rows.
constexpr int kTick = 3000;

DataScreenSetup frontLogScreenSetup() {
  // The initialisers are designated, so they have to stay in the order in which the struct
  // declares its members. The rights are passed as functions, not as answers.
  return {.formKey = kFrontLogScreenFormKey,
          .defaultTop = 90,
          .defaultLeft = 180,
          .gridKey = kFrontLogScreenFormKey,
          .columns = frontGridColumns(),
          .captions = ModeCaptions::referenceData(),
          .commands = {{ScreenCommand::New, QStringLiteral("신규[F2]"), true, xCanAdd},
                       {ScreenCommand::Modify, QStringLiteral("수정[F3]"), true, xCanChange},
                       {ScreenCommand::Delete, QStringLiteral("삭제[F4]"), true, xCanDelete},
                       {ScreenCommand::Find, QStringLiteral("검색[F5]")},
                       {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
                       {ScreenCommand::Print, QStringLiteral("보고서[F9]"), Qt::Key_F9, xCanPrint},
                       {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                       // One button, "취소/닫기[Esc]", serves both (below).
                       {ScreenCommand::Cancel, QString()},
                       {ScreenCommand::Close, QString()}},
          .deleteQuestion = QStringLiteral("확실히 삭제하겠습니까 ?"),
          .nothingToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.")};
}

// The values are the button ids in m_views and the positions of the captions in buildCommands.
// front_log_commands.cpp repeats three of them as numbers.
enum View { kAll, kOpen, kDone, kSameCustomer, kSamePhone };

}  // namespace

TFormSLFront::TFormSLFront(QWidget* parent)
    : DataScreen(frontLogScreenSetup(), parent),
      m_views(new QButtonGroup(this)),
      m_clock(new QPushButton(QStringLiteral("행복한날"), this)),
      m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("TFormSLFront"));
  setWindowTitle(QStringLiteral(" 상담관리"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  // The order counts: buildPanel puts its row at index 0 of the frame's layout, and buildCommands
  // inserts the view buttons at index 1, below it.
  buildPanel();
  buildCommands();
  buildPopup();
  // Only the interval is set here. openTables starts the timer, since a tick needs an open table.
  m_timer->setInterval(kTick);
  connect(m_timer, &QTimer::timeout, this, &TFormSLFront::CheckForNewRows);
  connect(grid(), &QTableView::doubleClicked, this, [this] { run(ScreenCommand::Modify); });
}

TFormSLFront::~TFormSLFront() = default;

TFormSLFront* TFormSLFront::create(QWidget* owner, SmsHandover* sms) {
  auto* log = new TFormSLFront(owner);
  log->setSmsHandover(sms);
  return log;
}

// --- Building ----------------------------------------------------------------

QPushButton* TFormSLFront::aidButton(const QString& caption, const std::function<void()>& aid) {
  auto* button = new QPushButton(caption, panel());
  button->setFlat(true);
  // A click leaves the keyboard focus in the field being edited, and Tab passes the captions by on
  // its way through the fields.
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  connect(button, &QPushButton::clicked, this, aid);
  return button;
}

void TFormSLFront::buildPanel() {
  QGroupBox* box = panel();
  m_date = newTxEdit(box, 0, QStringLiteral("9999.99.99"));
  m_time = newTxEdit(box, 0, QStringLiteral("99:99"));
  m_counsellor = newTxEdit(box, 10);
  m_customer = newTxEdit(box, 30);
  m_customerNo = newTxEdit(box, 10);
  // The number is not typed: it comes with an entry through showEntry or with a chosen customer
  // through PickCustomer.
  m_customerNo->setReadOnly(true);
  m_customerNo->setFocusPolicy(Qt::NoFocus);
  m_phone = newTxEdit(box, 14);
  m_mobile = newTxEdit(box, 14);
  m_subject = newTxEdit(box, 40);
  m_doneDate = newTxEdit(box, 0, QStringLiteral("9999.99.99"));
  m_doneTime = newTxEdit(box, 0, QStringLiteral("99:99"));
  m_handler = newTxEdit(box, 10);
  for (int i = 0; i < 5; ++i) m_further.append(newTxEdit(box, 40));
  m_done = new QCheckBox(QStringLiteral("상담완료된 자료입니다"), box);

  auto* form = new QGridLayout(box);
  // Puts the label into column and the field into the one after it. With a span of 3 a field
  // starting in column 1 reaches over column 3, the full width of the form.
  const auto place = [form](int row, int column, QWidget* label, QWidget* field, int span = 1) {
    form->addWidget(label, row, column);
    form->addWidget(field, row, column + 1, 1, span);
  };
  auto* when = new QHBoxLayout;
  when->addWidget(m_date);
  when->addWidget(m_time);
  form->addWidget(aidButton(QStringLiteral("*상담일시"), [this] { pickDate(m_date); }), 0, 0);
  form->addLayout(when, 0, 1);
  place(0, 2, new QLabel(QStringLiteral("상 담 자"), box), m_counsellor);
  m_customerLabel = aidButton(QStringLiteral(" 고객정보"), [this] { PickCustomer(); });
  place(1, 0, m_customerLabel, m_customer);
  place(1, 2, new QLabel(QStringLiteral("고객번호"), box), m_customerNo);
  place(2, 0, new QLabel(QStringLiteral("전화번호"), box), m_phone);
  place(2, 2, new QLabel(QStringLiteral("휴 대 폰"), box), m_mobile);
  place(3, 0, aidButton(QStringLiteral("*상담제목"), [this] { pickList(m_subject, QStringLiteral("SLFRONT06")); }),
        m_subject, 3);
  // Paired with m_further by position: the first further text has the list SLFRONT11, the fifth
  // SLFRONT16. SLFRONT12 is left out because it is the mobile. enterAid holds the same list, and
  // the two have to change together.
  const QStringList codes = {QStringLiteral("SLFRONT11"), QStringLiteral("SLFRONT13"), QStringLiteral("SLFRONT14"),
                             QStringLiteral("SLFRONT15"), QStringLiteral("SLFRONT16")};
  for (int i = 0; i < 5; ++i) {
    TxEdit* edit = m_further[i];
    const QString code = codes[i];
    // 4 + i gives the rows 4 to 8, between the subject in row 3 and the handling date in row 9.
    place(4 + i, 0, aidButton(QStringLiteral("*기타사항%1").arg(i + 1), [this, edit, code] { pickList(edit, code); }),
          edit, 3);
  }
  auto* handled = new QHBoxLayout;
  handled->addWidget(m_doneDate);
  handled->addWidget(m_doneTime);
  form->addWidget(aidButton(QStringLiteral("*처리일시"), [this] { pickDate(m_doneDate); }), 9, 0);
  form->addLayout(handled, 9, 1);
  place(9, 2, aidButton(QStringLiteral("*처 리 자"), [this] { pickHandler(); }), m_handler);
  form->addWidget(m_done, 10, 1, 1, 3);

  // Lets eventFilter see Enter and the loss of focus in the fields. It reaches the fields that
  // exist at this point; one created later would need its own call.
  for (TxEdit* edit : findChildren<TxEdit*>()) edit->installEventFilter(this);

  m_memo = new MemoEdit(this);
  m_memo->setReadOnly(true);
  // The panel is taken out of the frame's layout so that it can share one row with the memo, at 3
  // to 2 of the width.
  frameLayout()->removeWidget(box);
  auto* top = new QHBoxLayout;
  top->addWidget(box, 3);
  top->addWidget(m_memo, 2);
  frameLayout()->insertLayout(0, top);
}

void TFormSLFront::buildCommands() {
  m_filter = new QPushButton(QStringLiteral("다중선택[F11]"), this);
  m_settings = new QPushButton(QStringLiteral("환경설정"), this);
  m_cancelClose = new QPushButton(QStringLiteral("취소/닫기[Esc]"), this);
  // The two extra buttons go directly behind the print button, wherever the frame has placed it.
  const int at = buttonBar()->indexOf(button(ScreenCommand::Print)) + 1;
  buttonBar()->insertWidget(at, m_filter);
  buttonBar()->insertWidget(at + 1, m_settings);
  buttonBar()->addWidget(m_cancelClose);
  connect(m_filter, &QPushButton::clicked, this, &TFormSLFront::ChooseFilter);
  connect(m_settings, &QPushButton::clicked, this, &TFormSLFront::EditSettings);
  // While browsing there is nothing to cancel, so the button closes the window; during a new entry
  // or a change it cancels that.
  connect(m_cancelClose, &QPushButton::clicked, this,
          [this] { run(mode() == ScreenMode::Browse ? ScreenCommand::Close : ScreenCommand::Cancel); });
  auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
  // The shortcut belongs to the window and not to the button, so it still fires when modeChanged
  // has disabled the button. The check keeps F11 from choosing a filter during an edit.
  connect(f11, &QShortcut::activated, this, [this] {
    if (m_filter->isEnabled()) ChooseFilter();
  });

  auto* views = new QHBoxLayout;
  const QStringList captions = {QStringLiteral("전체자료"), QStringLiteral("상담진행 자료만"),
                                QStringLiteral("상담완료 자료만"), QStringLiteral("동일한 고객번호"),
                                QStringLiteral("동일한 전화번호")};
  for (int i = 0; i < captions.size(); ++i) {
    auto* view = new QPushButton(captions[i], this);
    view->setCheckable(true);
    setTabFocusOnly(view);
    // The position in captions becomes the id, so the captions have to stand in the order of the
    // enum View.
    m_views->addButton(view, i);
    views->addWidget(view);
  }
  m_views->setExclusive(true);
  // idClicked answers to clicks, not to setChecked. That lets pressView mark a button without
  // starting its view a second time.
  connect(m_views, &QButtonGroup::idClicked, this, [this](int id) {
    switch (id) {
      case kAll: return ShowView(FrontView::All);
      case kOpen: return ShowView(FrontView::Open);
      case kDone: return ShowView(FrontView::Done);
      case kSameCustomer: return ShowSameCustomer();
      case kSamePhone: return ShowSamePhone();
    }
  });
  views->addStretch(1);
  setTabFocusOnly(m_clock);
  m_clock->setToolTip(QStringLiteral("시간이 멈추면 실시간 화면갱신이 멈춥니다."));
  connect(m_clock, &QPushButton::clicked, this, &TFormSLFront::ToggleClock);
  views->addWidget(m_clock);
  frameLayout()->insertLayout(1, views);
  // These are switched off by modeChanged during an edit, along with the view buttons.
  m_extra = {m_filter, m_settings};
}

void TFormSLFront::buildPopup() {
  m_popup = new QMenu(grid());
  // The order counts: applyRights pairs the entries with their rights by position. The digits in
  // the captions are no guide, as they skip 2: "&3" stands at index 1, and the deletion "&5" at
  // index 3, where xCanDelete() is.
  const QList<std::pair<QString, std::function<void()>>> items = {
      {QStringLiteral("&1. 고객정보로 이동 - 고객번호가 있는 고객에 한하여 상세정보로 이동합니다"), [this] { JumpToCustomer(); }},
      {QStringLiteral("&3. 개별문자 - 문자메세지(SMS)를 현재 위치의 한명에게만 전송합니다."), [this] { SendSmsToOne(); }},
      {QStringLiteral("&4. 단체문자 - 문자메세지(SMS)를 화면상의 전체를 대상으로 전송합니다."), [this] { SendSmsToAll(); }},
      {QStringLiteral("&5. 일괄삭제 - 상담일자를 지정하여 일괄삭제를 합니다"), [this] { DeleteDays(); }},
      {QStringLiteral("&6. SRP350 - 현재위치의 상담내역을 영수증프린터(SRP-350)로 출력합니다"), [this] { PrintReceipt(); }},
      {QStringLiteral("&7. 엑셀저장하기 - 외부 엑셀파일로 저장합니다"), [this] { ExportToExcel(); }},
      {QStringLiteral("&8. 엑셀가져오기 - 외부 엑셀파일을 불러옵니다"), [this] { ImportFromExcel(); }},
  };
  for (const auto& [caption, command] : items) {
    QAction* action = m_popup->addAction(caption);
    connect(action, &QAction::triggered, this, command);
    m_actions.append(action);
  }
  addGridMenuEntries(m_popup, grid(), kFrontLogScreenFormKey);
  // The two grid entries are lettered as the designed menu has them.
  const QList<QAction*> all = m_popup->actions();
  // The grid's entries follow the seven of this screen, so they begin at index 7, where
  // applyRights has its two closing true values.
  const int firstGridEntry = int(m_actions.size());
  for (int i = firstGridEntry; i < all.size(); ++i) {
    const QString text = all[i]->text();
    const qsizetype dot = text.indexOf(u'.');
    // Only the part before the dot is exchanged: "&1. text" becomes "&a. text".
    all[i]->setText((i == firstGridEntry ? QStringLiteral("&a") : QStringLiteral("&b")) + text.mid(dot));
    m_actions.append(all[i]);
  }
  grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position in coordinates of its viewport, so it is mapped from there
  // and not from the grid, whose header would shift the menu.
  connect(grid(), &QTableView::customContextMenuRequested, this,
          [this](const QPoint& at) { m_popup->popup(grid()->viewport()->mapToGlobal(at)); });
}

// The cast holds because buildCommands puts nothing but QPushButtons into the group. The index has
// to be a value of View; for another id the group returns null.
QPushButton* TFormSLFront::viewButton(int index) const { return static_cast<QPushButton*>(m_views->button(index)); }

void TFormSLFront::setSmsHandover(SmsHandover* handover) {
  m_sms = handover;
  // The two SMS entries depend on m_sms, so their state is worked out again. During an edit the
  // whole menu is off, and modeChanged applies the rights on the return to browsing.
  if (mode() == ScreenMode::Browse) applyRights();
}

void TFormSLFront::SetCallerInfo(const QString& customerNo, const QString& name, const QString& number) {
  // The members stand in another order than the parameters: number first, customer number last.
  // prepareNew passes them on to the next new entry.
  m_caller = {number, name, customerNo};
}

// --- The frame's hooks -------------------------------------------------------

void TFormSLFront::openTables() {
  xOpenSLFRONT(xDataPath(), table(), false, false);
  const FrontScreenSettings settings = readFrontScreenSettings();
  // A stored order beyond the table's tags falls back to the first: with 3 tags, a stored 5
  // becomes 1.
  table().setOrder(settings.order <= table().tags().size() ? settings.order : 1);
  // The count CheckForNewRows compares with; without it the first tick would take the whole log
  // for new rows.
  m_rows = table().recordCount();
  // A stored value other than "ALL" and "YES" opens the view of the open entries.
  const int view = settings.view == u"ALL" ? kAll : settings.view == u"YES" ? kDone : kOpen;
  viewButton(view)->setChecked(true);
  m_viewFilter = frontViewFilter(view == kAll ? FrontView::All : view == kDone ? FrontView::Done : FrontView::Open);
  table().setFilter(m_viewFilter);
  table().goBottom();
  // Without a filter the rows are not counted, so 0 here means the whole log and not an empty
  // view. applyFilter and backToAll keep to the same rule.
  m_viewCount = m_viewFilter.isEmpty() ? 0 : table().visibleCount();
  m_counsellorName = settings.counsellor;
  readReportSettings();
  // Done here and not in buildPanel, because OnPickCustomer can be set only after the constructor
  // has run. The star marks a caption that can be clicked.
  m_customerLabel->setText(OnPickCustomer ? QStringLiteral("*고객정보") : QStringLiteral(" 고객정보"));
  m_customerLabel->setCursor(OnPickCustomer ? Qt::PointingHandCursor : Qt::ArrowCursor);
  m_clockPrefix = frontClockPrefix(QDate::currentDate());
  m_timer->start();
}

void TFormSLFront::closeTables() {
  m_timer->stop();
  // The order is read from the open table, so the settings are written before the frame closes it,
  // and not at all when it never opened.
  if (table().isOpen()) {
    const int view = m_views->checkedId();
    // The history views belong to one entry and are not kept: both are stored as "NOT", like the
    // open entries, which is what the next opening shows.
    writeFrontScreenSettings({table().order(),
                              view == kAll    ? QStringLiteral("ALL")
                              : view == kDone ? QStringLiteral("YES")
                                              : QStringLiteral("NOT"),
                              m_counsellorName});
  }
  DataScreen::closeTables();
}

void TFormSLFront::showEvent(QShowEvent* event) {
  DataScreen::showEvent(event);
  // After the frame has put the window where it was kept.
  resize(m_width, height());
}

void TFormSLFront::closeEvent(QCloseEvent* event) {
  m_timer->stop();
  DataScreen::closeEvent(event);
  runShowingFailure([this] { writeFrontWindowWidth(width()); });
}

void TFormSLFront::loadRecord() {
  // Past the end, as in a view without rows, a default entry replaces what the fields held, so no
  // earlier entry stays on show.
  showEntry(table().eof() ? FrontEntry() : readFrontEntry(table()));
}

void TFormSLFront::showEntry(const FrontEntry& entry) {
  m_date->setText(entry.date);
  m_time->setText(entry.time);
  m_counsellor->setText(entry.counsellor);
  m_customer->setText(entry.customer);
  m_customerNo->setText(entry.customerNo);
  m_phone->setText(entry.phone);
  m_mobile->setText(entry.mobile);
  m_subject->setText(entry.subject);
  m_doneDate->setText(entry.doneDate);
  m_doneTime->setText(entry.doneTime);
  m_handler->setText(entry.handler);
  for (int i = 0; i < 5; ++i) m_further[i]->setText(entry.further[i]);
  m_done->setChecked(entry.done);
  m_memo->setPlainText(entry.memo);
}

FrontEntry TFormSLFront::panelEntry() const {
  FrontEntry entry;
  entry.date = m_date->text();
  entry.time = m_time->text();
  entry.counsellor = m_counsellor->text();
  entry.customer = m_customer->text();
  entry.phone = m_phone->text();
  entry.subject = m_subject->text();
  entry.doneDate = m_doneDate->text();
  entry.doneTime = m_doneTime->text();
  entry.handler = m_handler->text();
  entry.customerNo = m_customerNo->text();
  // Unlike the other fields, the mobile is read with regard to its prefill, so that the preset of
  // a new entry can be told from a number.
  entry.mobile = m_mobile->textBeyond(TxEdit::kMobilePrefill);
  for (int i = 0; i < 5; ++i) entry.further[i] = m_further[i]->text();
  entry.done = m_done->isChecked();
  entry.memo = m_memo->toPlainText();
  return entry;
}

void TFormSLFront::prepareNew() {
  showEntry(newFrontEntry(m_caller, m_counsellorName, QDateTime::currentDateTime()));
  m_date->setFocus();
  m_date->selectAll();
}

void TFormSLFront::prepareModify() {
  // The fields keep the entry they show; a change starts from that and only moves the focus.
  m_date->setFocus();
  m_date->selectAll();
}

bool TFormSLFront::saveRecord(ScreenMode mode) {
  // The fields are read before the table is touched. Both ways then meet in the same write, and
  // the commit comes before the unlock, so nobody else can lock the record between the two.
  const FrontEntry entry = panelEntry();
  if (mode == ScreenMode::Insert)
    table().append();
  else
    table().lockRecord();
  writeFrontEntry(table(), entry);
  table().commit();
  table().unlockRecord();
  // Offered as the counsellor of the next new entry, and stored by closeTables for the next
  // session.
  m_counsellorName = entry.counsellor;
  // Takes the entry just appended into the count. Otherwise the next tick would see one row more
  // and move the user to the end of the log.
  m_rows = table().recordCount();
  return true;
}

void TFormSLFront::modeChanged(ScreenMode mode) {
  const bool browsing = mode == ScreenMode::Browse;
  m_memo->setReadOnly(browsing);
  m_memo->setStyleSheet(browsing ? QString() : QStringLiteral("QPlainTextEdit { background: blue; color: white; }"));
  for (QAbstractButton* view : m_views->buttons()) view->setEnabled(browsing);
  for (QPushButton* command : m_extra) command->setEnabled(browsing);
  m_clock->setEnabled(browsing);
  // Needed in both modes, as the one button both cancels and closes.
  m_cancelClose->setEnabled(true);
  if (browsing) {
    applyRights();
    // The mode can also change while the window is hidden or its table closed; the timer then
    // stays off, and openTables starts it.
    if (isVisible() && table().isOpen()) m_timer->start();
  } else {
    m_timer->stop();
    for (QAction* action : m_actions) action->setEnabled(false);
  }
}

void TFormSLFront::applyRights() {
  const bool print = xCanPrint();
  // One value for each menu entry, in the order of m_actions. The export, at index 5, goes by the
  // print right like the receipt before it, and the import by the right to change.
  const QList<bool> enabled = {bool(OnJump), m_sms != nullptr, m_sms != nullptr, xCanDelete(), print, print,
                               xCanChange(), true, true};
  for (int i = 0; i < m_actions.size(); ++i) m_actions[i]->setEnabled(enabled.value(i, true));
}

// --- Views -------------------------------------------------------------------

void TFormSLFront::pressView(int index) { viewButton(index)->setChecked(true); }

void TFormSLFront::applyFilter(const QString& filter) {
  runAction([this, &filter] {
    table().setFilter(filter);
    // Assigned after the table has accepted the filter, so a filter that throws is not remembered
    // as the current one.
    m_viewFilter = filter;
    table().goBottom();
    m_viewCount = filter.isEmpty() ? 0 : table().visibleCount();
  });
}

void TFormSLFront::ShowView(FrontView view) {
  pressView(view == FrontView::All ? kAll : view == FrontView::Open ? kOpen : kDone);
  applyFilter(frontViewFilter(view));
}

void TFormSLFront::backToAll(qint64 recNo, const QString& message) {
  // The message comes first, while the grid still shows what it speaks of; the whole log returns
  // after it is closed.
  xShowMsg(message);
  pressView(kAll);
  runAction([this, recNo] {
    table().setFilter(QString());
    m_viewFilter.clear();
    m_viewCount = 0;
    // A record number stays valid across a change of filter, so the user gets back to the entry
    // the history was asked for. 0 means there was none, and the last row is shown.
    if (recNo > 0)
      table().go(recNo);
    else
      table().goBottom();
  });
}

void TFormSLFront::ShowSameCustomer() {
  // Taken before applyFilter, which moves the cursor to the last row of the history.
  const qint64 recNo = table().isOpen() && !table().eof() ? table().recNo() : 0;
  const QString number = m_customerNo->text();
  if (number.trimmed().isEmpty())
    return backToAll(recNo, QStringLiteral("현재 위치의 고객번호가 공백이므로 동일한 고객번호의\r이전 상담자료를 찾을수 가 "
                                           "없습니다\r고객번호가 있는 위치에서만 이 작업을 할 수 있습니다."));
  QString filter;
  try {
    // The quoting throws for a number that no literal can hold; the user then sees its message
    // over the whole log, with the filter not yet touched.
    filter = sameCustomerFilter(number);
  } catch (const Failure& failure) {
    return backToAll(recNo, failure.text());
  }
  applyFilter(filter);
  // The current entry matches its own number, so a count of 1 means it has no earlier ones. From 2
  // rows on there is a history to show.
  if (m_viewCount > 1)
    pressView(kSameCustomer);
  else
    backToAll(recNo, QStringLiteral("동일한 고객번호의 이전 상담자료를 찾을 수 가 없습니다."));
}

void TFormSLFront::ShowSamePhone() {
  const qint64 recNo = table().isOpen() && !table().eof() ? table().recNo() : 0;
  // The fields show the current row here, since the view buttons are disabled during an edit.
  if (!isSearchablePhone(m_phone->text(), m_mobile->text()))
    return backToAll(recNo, QStringLiteral("현재 위치의 전화번호가 비정상적이므로 동일한 전화번호의\r이전 상담자료를 찾을수 가 "
                                           "없습니다\r전화번호나 휴대폰번호가 7자리 이상인 위치에서만 이 작업을 할 수 "
                                           "있습니다."));
  QString filter;
  try {
    filter = samePhoneFilter(m_phone->text(), m_mobile->text());
  } catch (const Failure& failure) {
    return backToAll(recNo, failure.text());
  }
  applyFilter(filter);
  // As with the customer number, the current entry is one of the rows found, so a history starts
  // at 2.
  if (m_viewCount > 1)
    pressView(kSamePhone);
  else
    backToAll(recNo, QStringLiteral("동일한 전화번호의 이전 상담자료를 찾을 수 가 없습니다."));
}

// --- Clock -------------------------------------------------------------------

void TFormSLFront::ToggleClock() {
  // The timer goes on ticking; CheckForNewRows returns early while the flag is off. The time on
  // the button therefore stands still, and the red text marks the pause.
  m_clockRunning = !m_clockRunning;
  m_clock->setStyleSheet(m_clockRunning ? QString() : QStringLiteral("QPushButton { color: red; }"));
}

void TFormSLFront::CheckForNewRows() {
  if (!m_clockRunning || mode() != ScreenMode::Browse || !table().isOpen()) return;
  // Comes before the test for a running command, so the clock moves on while the counting waits.
  m_clock->setText(m_clockPrefix + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
  // An import or a print running now may hold the grid closed or the
  // cursor where it needs it: the rows are counted again at the next tick.
  if (commandRunning()) return;
  qint64 rows = m_rows;
  try {
    rows = table().recordCount();
  } catch (const Failure&) {
    return;  // read again at the next tick, without a box every three seconds
  }
  // A difference either way counts, so the grid also follows a log that has become shorter.
  if (rows == m_rows) return;
  // Noted before the move, so that a move that fails is not tried again at each tick.
  m_rows = rows;
  runAction([this] { table().goBottom(); });
}

// --- Settings ----------------------------------------------------------------

void TFormSLFront::readReportSettings() {
  const FrontReportSettings settings = readFrontReportSettings();
  m_reportForm = settings.form;
  m_width = settings.width;
  // Before the window is shown the width is only kept, and showEvent applies it.
  if (isVisible()) resize(m_width, height());
}

// --- Field aids --------------------------------------------------------------

void TFormSLFront::pickDate(TxEdit* edit) {
  QString date = edit->text();
  // The picker works on a copy of the text, so a calendar that is dismissed leaves the field as it
  // was.
  if (xPickDate(date)) edit->setText(date);
}

void TFormSLFront::pickList(TxEdit* edit, const QString& code) {
  runShowingFailure([edit, &code] {
    TxTable list;
    if (list.Select(code)) edit->setText(list.Value);
  });
}

void TFormSLFront::pickHandler() {
  runShowingFailure([this] {
    TxTable list;
    if (!list.Select(QStringLiteral("SLFRONT09"))) return;
    m_handler->setText(list.Value);
    // Choosing a person stamps the current date and time even over a handling date already there.
    // A name typed by hand gets the stamp only when that date is empty (eventFilter).
    stampHandling();
  });
}

void TFormSLFront::stampHandling() {
  const QDateTime now = QDateTime::currentDateTime();
  m_doneDate->setText(xDateToStr(now.date()));
  m_doneTime->setText(now.time().toString(QStringLiteral("HH:mm")));
}

void TFormSLFront::PickCustomer() {
  // The menu and the caption stay clickable while browsing, when the fields are not being edited,
  // so the mode is tested here.
  if (!OnPickCustomer || mode() == ScreenMode::Browse) return;
  SeekResult result;
  if (!OnPickCustomer(0, QString(), result)) return;
  // A filled Blank follows the name after a slash: "A" and "B" give "A/B", while a blank one
  // leaves "A" alone.
  m_customer->setText(result.Name.trimmed() + (result.Blank.trimmed().isEmpty() ? QString() : u'/' + result.Blank));
  m_customerNo->setText(result.Code);
  m_phone->setText(result.Phone1.trimmed());
  m_mobile->setText(result.Phone2.trimmed());
  // The choice may have been started from the caption, with the focus elsewhere. Going to the
  // customer first makes focusNextChild land on the field behind it.
  m_customer->setFocus();
  focusNextChild();
}

// Runs the aid of a field on Enter, but only when the field is empty, so Enter in a filled field
// just moves on. A date begun but not finished differs from kEmptyDate and opens no calendar. The
// result tells whether an aid was started.
bool TFormSLFront::enterAid(QObject* watched) {
  if (watched == m_date && m_date->text() == kEmptyDate) return pickDate(m_date), true;
  if (watched == m_doneDate && m_doneDate->text() == kEmptyDate) return pickDate(m_doneDate), true;
  if (watched == m_customer && m_customer->text().trimmed().isEmpty() && OnPickCustomer)
    return PickCustomer(), true;
  if (watched == m_subject && m_subject->text().trimmed().isEmpty())
    return pickList(m_subject, QStringLiteral("SLFRONT06")), true;
  if (watched == m_handler && m_handler->text().trimmed().isEmpty()) return pickHandler(), true;
  const QStringList codes = {QStringLiteral("SLFRONT11"), QStringLiteral("SLFRONT13"), QStringLiteral("SLFRONT14"),
                             QStringLiteral("SLFRONT15"), QStringLiteral("SLFRONT16")};
  for (int i = 0; i < 5; ++i)
    if (watched == m_further[i] && m_further[i]->text().trimmed().isEmpty())
      return pickList(m_further[i], codes[i]), true;
  return false;
}

bool TFormSLFront::eventFilter(QObject* watched, QEvent* event) {
  if (mode() != ScreenMode::Browse) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // The aid runs, then Enter moves on as usual.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) enterAid(watched);
    } else if (event->type() == QEvent::FocusOut) {
      if (watched == m_phone || watched == m_mobile) {
        auto* edit = static_cast<TxEdit*>(watched);
        edit->setText(xFormatPhone(edit->text()));
      } else if (watched == m_handler && !m_handler->text().trimmed().isEmpty() &&
                 m_doneDate->text() < QStringLiteral("0000.00.00")) {
        stampHandling();
      }
    }
  }
  // Nothing is swallowed here: the frame gets each event after the aid or the formatting has run.
  return DataScreen::eventFilter(watched, event);
}
