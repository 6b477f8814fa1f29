/*
 * Builds the window of received calls and ties its parts together: the receivers, the recorder
 * with its spool on this PC, the lanes that do the slow work on the data folder, and the grid. A
 * receiver's call goes to the recorder, whose callbacks lead back here to place rows, open the
 * popup and time the next slice of waiting calls. The data folder is reached in steps by
 * reachDataFolder(), asked again until the grid is loaded, and calls are taken meanwhile. The
 * settings choose the layout, captions and recording rules, and are loaded once the widgets and
 * the recorder they touch exist. Commands from buttons and keys pass through one check of their
 * hooks and run with the poll paused.
 */
#include "callmark/window/caller_window.h"

#include "office/callbacks/sms_handover.h"
#include "callmark/calls/call_receiver.h"
#include "callmark/calls/caller_folder.h"
#include "platform/carrier/kt_pc_biz.h"
#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/carrier_lines.h"
#include "callmark/carriers/kt_call_receiver.h"
#include "callmark/carriers/lg_call_receiver.h"
#include "callmark/carriers/usage_notices.h"
#include "foundation/routines/mobile_routines.h"
#include "callmark/settings/carrier_accounts.h"
#include "foundation/forms/form_memory.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/grids/grid_rows.h"
#include "foundation/settings/program_folder.h"
#include "callmark/serial/serial_call_receiver.h"
#include "callmark/settings/caller_settings_window.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"
#include "callmark/window/call_grid_columns.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/callmark_font.h"
#include "callmark/popup/window_frame.h"

#include "platform/failure.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(callEvents, "callmark.calls")
Q_LOGGING_CATEGORY(spoolAside, "callmark.spool.aside")

using Command = TFormSLCallerMain::Command;

const QString kPositionKey = QStringLiteral("SLCaller7");
constexpr int kDefaultTop = 170;
constexpr int kDefaultLeft = 130;
constexpr int kRowHeight = 19;

// One command as both button bars and keyPressEvent() use it; the hint becomes the button's
// tooltip.
struct CommandButton {
  Command command;
  QString caption;
  Qt::Key key;  // Qt::Key_unknown: none
  QString hint;
};

// The order matters: button(), LoadSettings() and updateCommandStates() find a button by the
// numeric value of its Command, so an entry must stand at the position its Command has in the
// enumeration. A new command goes into both at the same place.
const QList<CommandButton>& commandButtons() {
  static const QList<CommandButton> buttons{
      {Command::NewOffer, QStringLiteral(" 신규A[F2]"), Qt::Key_F2, QStringLiteral("신규고객(A)으로 새로 입력합니다.")},
      {Command::NewSeeker, QStringLiteral(" 신규B[F3]"), Qt::Key_F3, QStringLiteral("신규고객(B)으로 새로 입력합니다.")},
      {Command::Consult, QStringLiteral(" 상담[F4]"), Qt::Key_F4, QStringLiteral("수신내역을 상담관리에 등록합니다")},
      {Command::Info, QStringLiteral(" 정보[F5]"), Qt::Key_F5, QStringLiteral("발신자의 상세고객정보로 이동합니다")},
      {Command::Copy, QStringLiteral(" 복사[F6]"), Qt::Key_F6,
       QStringLiteral("현재 자료위치의 수신내역을 복사하여 고객정보로 이동합니다")},
      {Command::Sms, QStringLiteral(" 문자[F10]"), Qt::Key_F10,
       QStringLiteral("문자메시지(SMS)를 현재 위치의 한명에게만 전송합니다.")},
      {Command::Label, QStringLiteral(" 라벨[F11]"), Qt::Key_F11,
       QStringLiteral("현재 자료위치의 수신내역을 프린터로 인쇄합니다")},
      {Command::Settings, QStringLiteral("  설정[F8]"), Qt::Key_F8, QStringLiteral("사용자 업무환경에 맞게끔 조정합니다.")},
      {Command::Check, QStringLiteral("  점검[F9]"), Qt::Key_F9,
       QStringLiteral("단말기가 정상적으로 동작하는지 테스트합니다.")},
      {Command::Close, QStringLiteral("  닫기[Esc]"), Qt::Key_Escape, QString()},
  };
  return buttons;
}

// " " + the first 5 characters of a caption of the settings + the key.
QString newRecordCaption(const QString& custom, const QString& standard, const char* key) {
  // With "Customer" and "[F2]" this gives " Custo[F2]"; an empty custom caption leaves the
  // standard one, which carries its own key.
  return custom.isEmpty() ? standard : u' ' + custom.left(5) + QLatin1String(key);
}

QPlainTextEdit* callPane(QWidget* parent) {
  auto* pane = new QPlainTextEdit(parent);
  pane->setReadOnly(true);
  pane->document()->setDocumentMargin(2);
  return pane;
}

}  // namespace

// The order of the calls below counts. The grid comes before the recorder, because makeRecorder()
// may write to the status line; the bars, panes, grid menu and recorder come before
// LoadSettings(), which sets all of them; and the recorder comes before the first addReceiver(),
// which takes its intake.
TFormSLCallerMain::TFormSLCallerMain(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral(" CID 수신내역"));
  setFont(callmarkFont());
  fitsItselfToTheScreen(this);  // fitIntoWorkArea squeezes it to a small screen
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  buildButtonBars();
  buildPanes();
  buildGrid();
  root->addWidget(m_wideBar);
  root->addWidget(m_memoArea);
  root->addWidget(m_gridArea, 1);
  root->addWidget(m_narrowBar);
  // A command missing from this map counts as unavailable in commandAvailable(), whatever hooks
  // are set.
  m_handlers.insert(Command::NewOffer, [this] { NewOfferClick(); });
  m_handlers.insert(Command::NewSeeker, [this] { NewSeekerClick(); });
  m_handlers.insert(Command::Consult, [this] { ConsultClick(); });
  m_handlers.insert(Command::Info, [this] { InfoClick(); });
  m_handlers.insert(Command::Copy, [this] { CopyClick(); });
  m_handlers.insert(Command::Sms, [this] { SendSmsToCaller(); });
  m_handlers.insert(Command::Settings, [this] { ShowSettings(); });
  m_handlers.insert(Command::Check, [this] { CheckDevice(); });
  m_handlers.insert(Command::Close, [this] { close(); });
  connectPopup();
  buildGridMenu();
  makeRecorder();
  LoadSettings();
  auto serial = std::make_unique<SerialCallReceiver>(
      m_settings, SerialCallReceiver::Hooks{
                      [this](const IncomingCall& call) { recordFromReceiver([&] { RecordIncomingCall(call); }); },
                      [this](const QStringList& lines) { addNote(lines); }, [this] { clearNotes(); },
                      [this](const QString& text) { showStatus(text); }});
  // Taken before the unique_ptr is moved away: m_receivers owns the receiver, and this plain
  // pointer serves CheckDevice().
  m_serial = serial.get();
  addReceiver(std::move(serial));
  m_carriers = std::make_unique<CarrierLines>(&makeKtBridgeControl, &makeLgBridgeControl);
  attachCarrierLines();
  xReadPosition(this, kPositionKey, kDefaultTop, kDefaultLeft);
}

// The recorder and its spool are there from the start, before the data
// folder is reached: the receivers keep their calls through them at once.
void TFormSLCallerMain::makeRecorder() {
  m_spool = std::make_unique<CallSpool>(programFolder() + kSpoolFolder);
  m_logLane = std::make_unique<ShareLane>(QStringLiteral("callmark-log"));
  m_pollLane = std::make_unique<ShareLane>(QStringLiteral("callmark-poll"));
  // The lookup runs on the caller folder's lane, which the strip lends.
  m_recorder = std::make_unique<CallRecorder>([this](const QString& number) {
    // Until setCallerFolder() lends a folder, the lookup answers with empty caller data, so a call
    // can be recorded without it.
    return m_folder ? m_folder->lookup(number) : TCallerData();
  });
  // The lookup has no lane yet; setCallerFolder() passes both lanes again once there is one.
  m_recorder->setLanes(m_logLane.get(), nullptr);
  m_recorder->setSpool(m_spool.get());
  // When there are several notes the status line ends up with the last; the event log has each of
  // them.
  for (const QString& note : m_spool->takeSetAside()) {
    qCWarning(spoolAside).noquote() << note;
    showStatus(note);
  }
  m_recorder->rowChanged = [this](const LoggedRow& row) { m_gridModel->refreshRow(row); };
  m_recorder->unusableText = [this](const QString& text) { showStatus(text); };
  // The window's own popup work comes first, then whoever was registered with setShowCallPopup(),
  // if anyone.
  m_recorder->showCallPopup = [this](const CallPopup& call) {
    ShowCallPopup(call);
    if (m_showCallPopup) m_showCallPopup(call);
  };
  m_recorder->rowWaiting = [this](const CallRow& row, bool) { callWaiting(row); };
  m_recorder->callLeftWaiting = [this](const CallRow& row, bool held) { callLeftWaiting(row, held); };
  m_recorder->callWritten = [this](const QString& callKey, const LoggedRow& row) { waitingCallWritten(callKey, row); };
  // This closes the circle of the waiting calls: spoolWritten() starts m_spoolTimer, its timeout
  // runs writeWaitingCalls(), and the slice that starts reports back here. With no call left the
  // timer is not started again.
  m_recorder->sliceDone = [this] { spoolWritten(); };
}

// Gives a receiver the means to keep a call the moment it arrives, ahead of its recording. The
// result hangs on the call itself as a shared pointer, so copies of the call refer to the same
// KeptCall. The functions hold a plain pointer to the recorder's intake and must not be used after
// the recorder is gone.
ArrivalKeeper TFormSLCallerMain::arrivalKeeper() {
  CallIntake* intake = &m_recorder->intake();
  return {[intake](IncomingCall& call) { call.kept = std::make_shared<const KeptCall>(intake->keep(call)); },
          [intake](IncomingSms& sms) { sms.kept = std::make_shared<const KeptCall>(intake->keep(sms)); }};
}

TFormSLCallerMain::~TFormSLCallerMain() {
  // The lanes end before what their jobs reach goes.
  m_pollLane->stop();
  m_logLane->stop();
}

// Gives up the files of the data folder, as a restore needs. The timers stop first, so that none
// of them posts new work to a lane that is ending. The answer is true when all three lanes stopped
// within their time; each is given the whole of it, one after another.
bool TFormSLCallerMain::letGoOfTheShare(std::chrono::milliseconds within) {
  m_networkTimer->stop();
  m_spoolTimer->stop();
  m_shareWatch->stop();
  // Each lane closes its files itself: closing one on a share that hangs
  // waits as a read does.
  const bool poll = m_pollLane->stop(within, [this] { m_reader.letGo(); });
  // Kept in a variable of its own: joined by && in one expression, a poll lane that fails to stop
  // would leave the other two never asked.
  const bool log = m_logLane->stop(within, [this] { m_recorder->sharedLog().letGo(); });
  // Having no caller folder counts as let go.
  const bool folder = !m_folder || m_folder->lane().stop(within, [folder = m_folder] { folder->close(); });
  return poll && log && folder;
}

// True when no work is under way or owed: the folder is not being opened, no first read runs, the
// lanes are idle, no memo is wanted and the recorder shows its calls. A running poll timer does
// not count, so a later poll can make this false again.
bool TFormSLCallerMain::isSettled() const {
  const bool folderIdle = !m_folder || m_folder->lane().idle();
  // While a restore holds the log, wanted memos wait for the reload after it.
  const bool noMemoWaits = m_memosWanted.isEmpty() || m_restoreLetGo;
  return !m_opening && !m_firstRead.running() && m_logLane->idle() && m_pollLane->idle() && folderIdle &&
         noMemoWaits && m_recorder->showsEveryCall();
}

// A Failure ends here as a status notice and does not unwind into the receiver that delivered the
// call, which goes on with the next one. Other exceptions pass through.
void TFormSLCallerMain::recordFromReceiver(const std::function<void()>& record) {
  try {
    record();
  } catch (const Failure& failure) {
    showStatus(QStringLiteral("수신내역을 저장하지 못했습니다: ") + failure.text());
  }
}

// An empty text means the line is in order again. It takes the line's notice off the status line
// only while that notice is still the one shown; a newer notice of something else stays.
void TFormSLCallerMain::lineStateChanged(const QString& text) {
  if (!text.isEmpty()) {
    showStatus(text);
    m_lineNotice = text;
  } else if (!m_lineNotice.isEmpty() && m_statusLine->toolTip() == m_lineNotice) {
    clearStatus();
  }
  if (m_showLineState) m_showLineState(text);
}

void TFormSLCallerMain::setShowLineState(std::function<void(const QString& text)> showLineState) {
  m_showLineState = std::move(showLineState);
}

// Shows a passing notice and writes it to the event log. The tooltip holds the bare text without
// the time, which lineStateChanged() relies on when it compares notices.
void TFormSLCallerMain::showStatus(const QString& text) {
  qCWarning(callEvents).noquote() << text;
  m_statusLine->setText(u' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + u' ' + text);
  m_statusLine->setToolTip(text);
  // Starting a running timer begins its interval anew, so a notice that replaces another gets its
  // full time before clearStatus() brings the standing notice back.
  m_statusTimer->start();
}

// The line goes blank only when no standing notice is left to show.
void TFormSLCallerMain::clearStatus() { showStandingNotice(); }

// Both bars are built in full and kept in step; applyLayout() shows the one that fits the chosen
// width, so changing the setting needs no rebuilding.
void TFormSLCallerMain::buildButtonBars() {
  m_wideBar = new QWidget(this);
  m_narrowBar = new QWidget(this);
  auto* wide = new QHBoxLayout(m_wideBar);
  auto* narrow = new QGridLayout(m_narrowBar);
  for (QLayout* bar : {static_cast<QLayout*>(wide), static_cast<QLayout*>(narrow)}) {
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
  }
  constexpr int kNarrowColumns = 5;
  for (const CommandButton& entry : commandButtons()) {
    for (QWidget* bar : {m_wideBar, m_narrowBar}) {
      auto* button = new QPushButton(entry.caption, bar);
      button->setToolTip(entry.hint);
      setTabFocusOnly(button);
      connect(button, &QPushButton::clicked, this, [this, command = entry.command] { runCommand(command); });
      if (bar == m_wideBar) {
        wide->addWidget(button);
        m_wideButtons.append(button);
      } else {
        // The number of buttons so far gives the place: the eighth, at 7, lands in row 7 / 5 = 1,
        // column 7 % 5 = 2.
        const int at = int(m_narrowButtons.size());
        narrow->addWidget(button, at / kNarrowColumns, at % kNarrowColumns);
        m_narrowButtons.append(button);
      }
    }
  }
}

void TFormSLCallerMain::buildPanes() {
  m_memoArea = new QWidget(this);
  m_pages = new QTabWidget(m_memoArea);
  m_leftPane = callPane(m_pages);
  // This must stay page 0 and the memo page 1: LoadSettings() and addNote() choose them by number.
  m_pages->addTab(m_leftPane, QStringLiteral(" 수신내역 "));

  auto* memoPage = new QWidget(m_pages);
  m_memoName = new QLabel(memoPage);
  m_memo = new QPlainTextEdit(memoPage);
  m_memoSave = new QPushButton(QStringLiteral("저장"), memoPage);
  m_memoCancel = new QPushButton(QStringLiteral("취소"), memoPage);
  auto* memoBar = new QHBoxLayout;
  memoBar->addWidget(m_memoName, 1);
  memoBar->addWidget(m_memoSave);
  memoBar->addWidget(m_memoCancel);
  auto* memoLayout = new QVBoxLayout(memoPage);
  memoLayout->setContentsMargins(2, 2, 2, 2);
  memoLayout->addLayout(memoBar);
  memoLayout->addWidget(m_memo, 1);
  m_pages->addTab(memoPage, QStringLiteral(" 메모 "));

  m_rightPane = callPane(m_memoArea);
  auto* panes = new QHBoxLayout(m_memoArea);
  // Starting values: applyLayout() sets the margins and spacing again for the narrow or wide
  // window.
  panes->setContentsMargins(4, 2, 4, 2);
  panes->addWidget(m_pages, 1);
  panes->addWidget(m_rightPane, 1);
}

void TFormSLCallerMain::buildGrid() {
  m_gridArea = new QWidget(this);
  m_gridModel = new CallGridModel(this);
  // The memos of the rows on show come from the log's lane, a run at a time.
  connect(m_gridModel, &CallGridModel::memoWanted, this, [this](qint64 recNo) {
    // A set, so a row that asks again before its memo is read adds nothing. The zero timer below
    // waits for the event loop, by which time the other rows of the same pass have asked too and
    // can be read together.
    m_memosWanted.insert(recNo);
    QTimer::singleShot(0, this, &TFormSLCallerMain::readWantedMemos);
  });
  m_grid = new QTableView(m_gridArea);
  m_grid->setModel(m_gridModel);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setWordWrap(false);
  // Tab goes on to the buttons, as in every other window, not cell to cell.
  m_grid->setTabKeyNavigation(false);
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  m_grid->horizontalHeader()->setHighlightSections(false);
  m_statusLine = new QLabel(m_gridArea);
  m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_statusTimer = new QTimer(this);
  m_statusTimer->setSingleShot(true);
  m_statusTimer->setInterval(kStatusShownMs);
  connect(m_statusTimer, &QTimer::timeout, this, &TFormSLCallerMain::clearStatus);
  m_spoolTimer = new QTimer(this);
  // Single shot because spoolWritten() chooses each wait afresh from the outcome of the slice
  // before.
  m_spoolTimer->setSingleShot(true);
  connect(m_spoolTimer, &QTimer::timeout, this, &TFormSLCallerMain::writeWaitingCalls);
  m_shareWatch = new QTimer(this);
  // Once a second, since the notice watchTheShare() shows counts in whole seconds.
  m_shareWatch->setInterval(1000);
  connect(m_shareWatch, &QTimer::timeout, this, &TFormSLCallerMain::watchTheShare);
  m_shareWatch->start();
  auto* strips = new QVBoxLayout(m_gridArea);
  strips->setContentsMargins(4, 0, 4, 0);  // the grid between two side strips
  strips->setSpacing(1);
  strips->addWidget(m_grid, 1);
  strips->addWidget(m_statusLine);
}

void TFormSLCallerMain::setHooks(const CallerHooks& hooks) {
  m_hooks = hooks;
  updateCommandStates();
}

// The folder is not owned: lookups and letGoOfTheShare() go through this pointer, so it must live
// as long as it is set here. Null takes the lookup's lane away again.
void TFormSLCallerMain::setCallerFolder(CallerFolder* folder) {
  m_folder = folder;
  m_recorder->setLanes(m_logLane.get(), folder ? &folder->lane() : nullptr);
}

// Points the recorder and the poll's reader at the log in this folder. From here on m_callLogSet
// is true, and reachDataFolder() reads the grid where it would have asked for the folder to be
// opened.
void TFormSLCallerMain::setCallLog(const QString& dataFolder) {
  m_dataFolder = dataFolder;
  m_callLogName = QStringLiteral("SLCIDT.DBF");
  m_callLogSet = true;
  // Opened by the log's lane at its first use, on its index, writing at the
  // commit level of real-time saving (this PC's setting).
  m_laneLog.close();
  m_laneLog.setFolder(dataFolder);
  m_laneLog.setTableName(m_callLogName);
  m_laneLog.setCommitLevel(openerCommitLevel(true));
  m_recorder->setCallLog(m_laneLog);
  // The reader is used on the poll's lane, so it is set there too, in turn with the lane's other
  // jobs; the job carries its own copies of the folder and the name.
  m_pollLane->post(QStringLiteral("수신내역 연결"),
                   [this, folder = dataFolder, name = m_callLogName] { m_reader.setCallLog(folder, name); });
  updateGridMenu();
}

void TFormSLCallerMain::addReceiver(std::unique_ptr<CallReceiver> receiver) {
  // Given before the receiver joins the list that InitReceivers() starts, so its first call can
  // already be kept.
  receiver->setArrivalKeeper(arrivalKeeper());
  m_receivers.push_back(std::move(receiver));
}

void TFormSLCallerMain::setShowCallPopup(std::function<void(const CallPopup&)> showCallPopup) {
  m_showCallPopup = std::move(showCallPopup);
}

void TFormSLCallerMain::setSmsHandover(SmsHandover* handover) {
  m_sms = handover;
  updateCommandStates();
}

// False when there is no handover, and also when SmsPrepare() fails: the failure is shown and the
// flag keeps its first value.
bool TFormSLCallerMain::handOver(const TxSMS& request) {
  if (!m_sms) return false;
  bool shown = false;
  runShowingFailure([&] { shown = m_sms->SmsPrepare(request); });
  return shown;
}

// Empty when no row is current, so callers that must not act on an empty value test the current
// index first.
QString TFormSLCallerMain::selectedCell(int column) const {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid()) return QString();
  return m_gridModel->index(current.row(), column).data().toString();
}

void TFormSLCallerMain::SendSmsToCaller() {
  if (!m_grid->currentIndex().isValid()) return;
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = selectedCell(CallGridModel::kName).trimmed();
  request.Phone1 = xSplitMobile(selectedCell(CallGridModel::kNumber)).mobile.trimmed();
  handOver(request);
}

void TFormSLCallerMain::PopUpMyCallClick() {
  if (!m_settings.awayNotifier) return;
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = QStringLiteral("외출중");
  // Recipient and sender are both the user's own mobile: the test message goes to the user, not to
  // a caller.
  request.Phone1 = m_settings.ownMobile;
  request.Message = QStringLiteral("알림이 테스트입니다");
  request.Sender = m_settings.ownMobile;
  request.SendNow = true;
  handOver(request);
}

void TFormSLCallerMain::FetchMissedCalls() {
  const WaitCursor hourglass;
  runShowingFailure([this] { fetchMissedCalls(); });
}

void TFormSLCallerMain::DialSelectedCaller() {
  if (m_grid->currentIndex().isValid()) lgReceiver()->dial(selectedCell(CallGridModel::kNumber));
}

void TFormSLCallerMain::LoadSettings() {
  // A failure to read throws before the assignment, so the settings in force stay whole and
  // nothing below is applied.
  m_settings = loadCallerSettings();
  m_recorder->setRules({m_settings.ignoreWithheld, m_settings.ignoreShort, m_settings.markSpam, m_settings.lineNames});
  updateGridMenu();
  m_pages->setCurrentIndex(m_settings.memoPageFirst ? 1 : 0);
  m_memoSave->setEnabled(false);
  m_memoCancel->setEnabled(false);
  // Both bars get the captions, the hidden one too, because a later change of width may show it.
  for (const QList<QPushButton*>* bar : {&m_wideButtons, &m_narrowButtons}) {
    bar->at(int(Command::NewOffer))
        ->setText(newRecordCaption(m_settings.newOfferCaption, QStringLiteral(" 신규A[F2]"), "[F2]"));
    bar->at(int(Command::NewSeeker))
        ->setText(newRecordCaption(m_settings.newSeekerCaption, QStringLiteral(" 신규B[F3]"), "[F3]"));
  }
  applyLayout();
  updateCommandStates();
}

// The sizes of the designed layouts: they are the window's size, which the
// settings choose.
void TFormSLCallerMain::applyLayout() {
  constexpr int kMemoHeight = 225;
  constexpr int kWideBarHeight = 34;
  constexpr int kNarrowBarHeight = 60;
  constexpr int kFewerRowsShorter = 76;
  m_memoArea->setVisible(!m_settings.memoAreaOff);
  m_memoArea->setFixedHeight(kMemoHeight);
  // Half of the narrow window is only just wide enough for a call's first
  // line (" 수신번호 : 02  -2123-4567  ( 09:14 )"): there the panes give
  // their margins to the text, which would wrap its ")" otherwise.
  const int sideMargin = m_settings.narrow ? 0 : 4;
  m_memoArea->layout()->setContentsMargins(sideMargin, 2, sideMargin, 2);
  m_memoArea->layout()->setSpacing(m_settings.narrow ? 1 : 6);
  m_wideBar->setVisible(!m_settings.narrow);
  m_wideBar->setFixedHeight(kWideBarHeight);
  m_narrowBar->setVisible(m_settings.narrow);
  m_narrowBar->setFixedHeight(kNarrowBarHeight);
  // The heights with and without the memo area differ by kMemoHeight: 550 - 325 and 520 - 295 are
  // both 225. A narrow window with memos and fewer rows comes to 477 x (550 - 76) = 477 x 474.
  // Change the constant and these figures together.
  const int width = m_settings.narrow ? 477 : 922;
  int height = m_settings.narrow ? (m_settings.memoAreaOff ? 325 : 550) : (m_settings.memoAreaOff ? 295 : 520);
  if (m_settings.fewerRows) height -= kFewerRowsShorter;
  m_designedSize = QSize(width, height);
  fitIntoWorkArea();
}

// The stored place, or the designed size, may not fit the screen at hand
// (a smaller screen than the one it was left on): the window comes up
// inside the screen's work area, its title bar, buttons and status line on
// it, and smaller when it must be.
void TFormSLCallerMain::fitIntoWorkArea() {
  const QRect place = insideWorkArea(this, m_designedSize);
  // The fixed size comes first: Qt holds setGeometry() to the minimum and maximum size, and with
  // the old ones still set the new size would not take.
  setFixedSize(place.size());
  setGeometry(place);
}

void TFormSLCallerMain::ShowSettings() {
  TFormSLCallerSet settings(this);
  const bool saved = settings.exec() == QDialog::Accepted;
  // Done after a cancelled dialog as well, since the dialog took the keyboard either way.
  takeBackKeyboard();
  if (!saved) return;
  // The ports are opened afresh; the carrier lines keep the sessions whose
  // settings did not change (CarrierLines::start).
  for (const std::unique_ptr<CallReceiver>& receiver : m_receivers) receiver->stop();
  // Settings that cannot be read again leave the last ones in force.
  runShowingFailure([this] { LoadSettings(); });
  // False leaves out the start-up steps, the waiting calls shown and the first poll, which belong
  // to the program's start.
  InitReceivers(false);
}

// A hidden or minimized window is left as it is.
void TFormSLCallerMain::takeBackKeyboard() {
  if (!isVisible() || isMinimized()) return;
  activateWindow();
  m_grid->setFocus();
}

void TFormSLCallerMain::CheckDevice() {
  // The save button is enabled while a memo has unsaved changes, so its state stands for the
  // question.
  if (m_memoSave->isEnabled() && xAsk(QStringLiteral("편집중이던 메모창을 저장하겠습니까 ? "))) memoSaveClick();
  // An empty line sets this check apart from earlier notes; addNote() also clears away a call
  // shown in the pane and turns to its page, where the result will appear.
  addNote({QString()});
  m_serial->checkDevice();
}

void TFormSLCallerMain::addNote(const QStringList& lines) {
  // The pane shows either a call or a run of notes, not a mixture: the first note after a call
  // clears it, and later ones are appended.
  if (m_leftPaneHoldsCall) clearNotes();
  m_pages->setCurrentIndex(0);
  // An empty pane already holds one empty line, which appending would fill.
  if (m_leftPane->document()->isEmpty())
    m_leftPane->setPlainText(lines.join(u'\n'));
  else
    m_leftPane->appendPlainText(lines.join(u'\n'));
  // The newest note is the one to read, wherever the pane was scrolled.
  m_leftPane->moveCursor(QTextCursor::End);
  m_leftPane->ensureCursorVisible();
}

void TFormSLCallerMain::clearNotes() {
  m_leftPane->clear();
  m_leftPaneHoldsCall = false;
}

// Starts the receivers, each under its own guard, so that one port that cannot be opened shows its
// failure and does not keep the next from starting.
void TFormSLCallerMain::InitReceivers(bool startUp) {
  for (const std::unique_ptr<CallReceiver>& receiver : m_receivers)
    runShowingFailure([&receiver] { receiver->start(); });
  runShowingFailure([this] { m_carriers->start(); });
  // The settings and the account are copied into the job on this thread, so the pool's thread does
  // not touch the window, and a failure to read the account is shown here.
  runShowingFailure([this] {
    // The maker's server is a peer of the network: never awaited here.
    QThreadPool::globalInstance()->start(
        [settings = m_settings, kt = readCarrierAccounts().kt] { SendUsageNotice(settings, kt, QDate::currentDate()); });
  });
  if (!startUp) return;
  // The calls an earlier run kept wait in the grid until the log is
  // reached, which the poll tries again while it cannot be.
  showWaitingCalls();
  TimerNetworkTimer();
}

void TFormSLCallerMain::stopReceivers() {
  for (const std::unique_ptr<CallReceiver>& receiver : m_receivers) receiver->stop();
  m_carriers->stop();
}

// The opener has to answer through dataFolderOpened(), dataFolderNotOpened() or
// dataFolderRefused(). These clear m_opening; without an answer reachDataFolder() would go on
// waiting and not ask again.
void TFormSLCallerMain::setDataFolderOpener(std::function<void()> open) { m_openDataFolder = std::move(open); }

void TFormSLCallerMain::dataFolderOpened(const QString& dataFolder) {
  m_opening = false;
  // The same folder opened again keeps the log as it is set; setting it would close it and connect
  // the reader anew.
  if (!m_callLogSet || dataFolder != m_dataFolder) setCallLog(dataFolder);
  reachDataFolder();
}

void TFormSLCallerMain::dataFolderNotOpened(const QString& reason) {
  m_opening = false;
  // With m_opening cleared the next poll may ask for the folder again, unlike after a refusal.
  pollFailed(reason);
}

void TFormSLCallerMain::dataFolderRefused() {
  m_opening = false;
  // A refusal is not a passing outage: reachDataFolder() stops asking for the folder while this is
  // set.
  m_folderRefused = true;
}

void TFormSLCallerMain::setShowFolderState(std::function<void(const QString& text)> showFolderState) {
  m_showFolderState = std::move(showFolderState);
}

// Takes the next step towards a loaded grid and is meant to be called repeatedly: ask for the
// folder, then read its log. It returns true only when the grid was loaded before the call; false
// also covers a step that has just begun.
bool TFormSLCallerMain::reachDataFolder() {
  if (m_gridLoaded) return true;
  // Its rows are being read, or the folder opened: the window takes calls
  // meanwhile.
  if (m_firstRead.running() || m_opening) return false;
  // A grid that failed to load after the folder opened is loaded again.
  if (!m_callLogSet) {
    if (m_folderRefused || !m_openDataFolder) return false;
    // Set before the call, because an opener that answers at once clears it before returning; set
    // afterwards it would stay true.
    m_opening = true;
    m_openDataFolder();
    return false;
  }
  // This empties the grid, waiting rows included; gridLoaded() places those still pending again.
  SetUpCallGrid();
  startFirstRead();
  // Calls a run before this one kept, and those of this run: a slice now,
  // the rest between the calls that come meanwhile.
  writeWaitingCalls();
  return false;
}

void TFormSLCallerMain::SetUpCallGrid() { m_gridModel->clear(); }

// Requests that come during one read set the same flag, so together they ask for one more read.
void TFormSLCallerMain::ReloadCallGrid() {
  if (!m_callLogSet) return;
  // A read under way began before what the reload is for: read again after.
  if (m_firstRead.running())
    m_readAgain = true;
  else
    startFirstRead();
}

void TFormSLCallerMain::gridLoaded() {
  m_gridLoaded = true;
  // Before the rows are counted, so that a waiting call is included in the column widths and can
  // be the last row, which is selected.
  showWaitingCalls();
  const int rows = m_gridModel->rowCount();
  fitGridColumns();
  if (rows == 0) return;
  selectGridRow(m_grid, rows - 1, CallGridModel::kDateTime);
  m_grid->setFocus();
}

void TFormSLCallerMain::widenColumnsFor(int row) { widenCallGridColumnsFor(*m_grid, *m_gridModel, row); }

void TFormSLCallerMain::fitGridColumns() { fitCallGridColumns(*m_grid, *m_gridModel); }

CallRecorder::Outcome TFormSLCallerMain::RecordIncomingCall(const IncomingCall& call) {
  // The guard runs after the recorder has returned or thrown, so the notice counts this call too,
  // even when recording it failed.
  const auto told = qScopeGuard([this] { tellWaitingCalls(); });
  return m_recorder->RecordIncomingCall(call);
}

CallRecorder::Outcome TFormSLCallerMain::RecordIncomingSms(const IncomingSms& sms) {
  const auto told = qScopeGuard([this] { tellWaitingCalls(); });
  return m_recorder->RecordIncomingSms(sms);
}

QPushButton* TFormSLCallerMain::button(Command command) const {
  return (m_settings.narrow ? m_narrowButtons : m_wideButtons).at(int(command));
}

// A command needs a handler here and, for most, a hook from outside; Settings, Check and Close do
// with the handler alone. setHooks() and setSmsHandover() therefore call updateCommandStates()
// after a change.
bool TFormSLCallerMain::commandAvailable(Command command) const {
  if (!m_handlers.contains(command)) return false;
  switch (command) {
    case Command::NewOffer:
      return bool(m_hooks.newOffer);
    case Command::NewSeeker:
      return bool(m_hooks.newSeeker);
    case Command::Consult:
      return bool(m_hooks.consult);
    case Command::Info:
      return bool(m_hooks.openRecord);
    case Command::Copy:
      // Copying first asks whether the record exists and then opens it, so one hook without the
      // other is not enough.
      return m_hooks.recordExists && m_hooks.openRecord;
    case Command::Label:
      return bool(m_hooks.printLabel);
    case Command::Sms:
      return m_sms != nullptr;
    default:
      return true;
  }
}

void TFormSLCallerMain::updateCommandStates() {
  for (const QList<QPushButton*>* bar : {&m_wideButtons, &m_narrowButtons})
    for (int i = 0; i < bar->size(); ++i) bar->at(i)->setEnabled(commandAvailable(Command(i)));
}

void TFormSLCallerMain::runCommand(Command command) {
  // Asked again at the moment of running, so the handler does not depend on the button's state
  // being up to date.
  if (commandAvailable(command)) runPaused(m_handlers.value(command));
}

void TFormSLCallerMain::runPaused(const std::function<void()>& work) {
  // Restarted only if it was running. A command run inside another finds the timer stopped and
  // leaves the restart to the outer one. The spool timer and the share watch are not paused.
  const bool polling = m_networkTimer->isActive();
  m_networkTimer->stop();
  // A command that fails (its message shown at the program's boundary)
  // must not leave the poll stopped for the rest of the run.
  const auto resume = qScopeGuard([this, polling] {
    if (polling) m_networkTimer->start();
  });
  work();
}

void TFormSLCallerMain::showEvent(QShowEvent* event) {
  fitIntoWorkArea();
  // Fitted a second time once the window has its frame, whose size the first fit could not yet
  // take into account.
  fitOnceFramed(this, [this] { fitIntoWorkArea(); });
  const QColor color = xColor();
  setFormColor(this, color);
  setFormColor(m_memo, color);
  // A window shown again while the poll runs does not restart it, which would put off the next
  // poll by a full interval.
  if (!m_networkTimer->isActive()) m_networkTimer->start();
  QWidget::showEvent(event);
}

void TFormSLCallerMain::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kPositionKey);
  event->accept();  // hidden only: the window lives for the run
}

void TFormSLCallerMain::keyPressEvent(QKeyEvent* event) {
  constexpr int kNudge = 2;
  // Tested before the command keys: Ctrl with Up or Down moves the window by 2 pixels and goes no
  // further.
  if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    move(x(), y() + (event->key() == Qt::Key_Up ? -kNudge : kNudge));
    return;
  }
  for (const CommandButton& entry : commandButtons()) {
    if (entry.key != event->key() || entry.key == Qt::Key_unknown) continue;
    // Goes through the button of the bar on show, so a key does just what a click does. The key of
    // a disabled command is used up without effect. Modifiers are not compared: Shift+F2 acts as
    // F2.
    if (QPushButton* target = button(entry.command); target->isEnabled()) target->click();
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // While the memo has the focus, Enter belongs to its text and must not open the row.
  if (enter && m_settings.enterOpens && !m_memo->hasFocus()) {
    EnterOnRow();
    return;
  }
  QWidget::keyPressEvent(event);
}
