#pragma once

#include "callmark/calls/call_log_reader.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/caller_hooks.h"
#include "callmark/calls/spool_write_schedule.h"
#include "callmark/carriers/reconnect_back_off.h"
#include "callmark/popup/away_notices.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/window/call_log_first_read.h"
#include "platform/dbf/table.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class CallGridModel;
class CallerFolder;
class CallReceiver;
class CarrierLines;
struct ArrivalKeeper;
class KtCallReceiver;
class LgCallReceiver;
class SerialCallReceiver;
class SmsHandover;
class TFormSLCallerBig;
class TFormSLCallerYN;
class QTimer;
struct TxSMS;
class QAction;
class QFrame;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The call window TFormSLCallerMain (" CID 수신내역"): the two call panes
// with the memo page beside them, the call grid below and two button bars,
// of which the settings show one (wide or narrow layout). It receives the
// calls: its receivers hand each call or message to RecordIncomingCall and
// RecordIncomingSms, which log it (call_recorder.h), add it to the grid and
// hand it to the pop-up slot.
//
// The strip window creates it at start, lends it the caller folder (the
// lookup and the data folder's opening, caller_folder.h) and the hooks to
// the record screens (caller_hooks.h), and starts it with
// InitReceivers(true). Closing it only hides it; it lives for the run.
// A button whose command needs an empty hook is disabled.
//
// The window's thread touches only memory and this PC's own disk (the
// settings of the program's LOG folder, the spool): every read and write
// of the data folder runs on a lane of its own (share_lane.h): the log's
// (the spool's slices, a carrier key's check), the poll's (the rows of
// other PCs and the memos of the grid, read by record number, so no lock
// another PC holds delays them), the caller folder's (its opening, the
// lookup, the customers' memos) and the grid's reads of the log, and
// what the lanes have not yet done is what the status line and the strip
// tell: the calls kept on this PC, and a data folder that has not answered
// for seconds. Only a command the user gives (a deletion, a copy, a
// re-check, a record screen) waits for the data folder, as every screen
// of the programs does.
//
// User-interface thread only.
class TFormSLCallerMain : public QWidget {
  Q_OBJECT

 public:
  // The commands of the two button bars, in their order.
  enum class Command { NewOffer, NewSeeker, Consult, Info, Copy, Sms, Label, Settings, Check, Close };

  // Restores the window's position, clears the panes and loads the
  // settings.
  explicit TFormSLCallerMain(QWidget* parent = nullptr);
  ~TFormSLCallerMain() override;

  void setHooks(const CallerHooks& hooks);
  const CallerHooks& hooks() const { return m_hooks; }

  // The caller folder (not owned; it must outlive the window's lanes):
  // its lane runs the lookups. Set before the first call is recorded.
  void setCallerFolder(CallerFolder* folder);
  // The call log the calls are recorded in: SLCIDT.DBF of dataFolder,
  // opened by the log's lane. The calls of the receivers are kept first in
  // the spool of the program's LOG folder (kSpoolFolder), from the window's
  // making on, each on its receiver's thread as it comes, so none is lost
  // while the data folder cannot be reached or written; the window writes
  // the spool into the log as soon as it can (writeWaitingCalls), a slice
  // at a time, trying again after a growing wait, and the status line says
  // how many calls wait.
  void setCallLog(const QString& dataFolder);
  // What asks for the data folder to be opened (the strip, on the caller
  // folder's lane); its answer comes back through dataFolderOpened(),
  // dataFolderNotOpened() or dataFolderRefused(). Asked by
  // InitReceivers(true), then by the poll until the folder is open.
  void setDataFolderOpener(std::function<void()> open);
  void dataFolderOpened(const QString& dataFolder);
  void dataFolderNotOpened(const QString& reason);
  // Of another version: nothing is tried again.
  void dataFolderRefused();
  // Told when the data folder cannot be reached (the reason) and when it
  // is back (empty), for the strip and the notification area.
  void setShowFolderState(std::function<void(const QString& text)> showFolderState);
  static inline const QString kSpoolFolder = QStringLiteral("LOG/CIDSPOOL");
  CallSpool* spool() const { return m_spool.get(); }
  // Has the calls waiting in the spool written into the log now; what
  // fails goes to the status line and is tried again after a growing wait.
  void writeWaitingCalls();
  QTimer* spoolTimer() const { return m_spoolTimer; }

  // A receiver to start with InitReceivers; the window owns it. The
  // receiver of the serial devices is the window's first, made with it.
  void addReceiver(std::unique_ptr<CallReceiver> receiver);
  SerialCallReceiver* serialReceiver() const { return m_serial; }
  KtCallReceiver* ktReceiver() const;
  LgCallReceiver* lgReceiver() const;
  // The carrier lines the start logged in before the window was made: they
  // take the place of the window's own, which were never started.
  void adoptCarrierLines(std::unique_ptr<CarrierLines> lines);

  // The SMS hand-over of the program (not owned); without one "문자" and
  // the away notifier send nothing and the SMS button is disabled.
  void setSmsHandover(SmsHandover* handover);

  // The commands on the selected row (caller_commands.cpp); each does
  // nothing without a selected row. "신규A" and "신규B" pass the caller's
  // number, line label and call key on only for a caller without a
  // customer number; "정보" opens a known caller's record.
  void NewOfferClick();
  void NewSeekerClick();
  void ConsultClick();
  void InfoClick();
  // "복사": logs the selected call again for its customer, at the PC clock's
  // time with TIMON, else at the call's own, and opens the customer's
  // record with the copy's key; the copy joins the grid at its end, as
  // every call the log takes. A customer number without a record is
  // refused with a message.
  void CopyClick();
  // Enter with ENTON on: "정보" for a known caller, else "신규B" with
  // COPON on, else "신규A"; the button must be enabled.
  void EnterOnRow();

  // The grid's context menu (caller_grid_menu.cpp), its items in order;
  // each runs with the poll paused.
  QMenu* gridMenu() const { return m_gridMenu; }
  // "전체보기": the call-log browser over both logs (call_log_browser.h).
  void ShowCallLogBrowser();
  // "고객정보 재확인": the customers of the calls from unregistered numbers,
  // from the selected row down, looked up again (customer_recheck_run.h).
  void RecheckCustomers();
  // "자료삭제": asks, then deletes the selected call's row under its lock.
  // "일괄삭제": the bulk delete of the current log SLCIDT.DBF, then a
  // reload. Both need the delete right.
  void DeleteSelectedCall();
  void BulkDeleteCalls();
  // "자료점검": renumbers the call keys older versions wrote twice
  // (call_key_repair.h) after asking.
  void RepairCallKeys();
  // "크게보기" and "자동닫기": the big caller window and the auto-close
  // question filled with the selected call, as a call fills them; the
  // question is shown even with no work window open, after saying so. The
  // big window, asked for by the user, comes up with the keyboard.
  void TestBigWindow();
  void TestAutoClose();
  // "엑셀로 저장하기": the grid as shown, through the export form, to
  // DOC/"PELNOR-발신자-YY-MM-DD.xlsx" of the program folder.
  void ExportGrid();

  // "문자": an SMS to the selected caller's mobile number (the first one
  // the number column holds), the provider's form left open to write in.
  void SendSmsToCaller();
  // PopUpMyCall: the away notifier's test message to the user's mobile.
  void PopUpMyCallClick();
  // PopUpQook: the KT calls and messages missed while no program listened,
  // kept on this PC (confirmed to the carrier once kept) and written into
  // the log as every waiting call is, each once; the grid shows them
  // waiting until they are written. The data folder may be away meanwhile.
  void FetchMissedCalls();
  // PopUpCall: dials the selected row's number on this PC's LG U+ line.
  void DialSelectedCaller();

  // "설정": the settings window; when it is saved, the receivers are
  // stopped, the settings read again and the receivers started afresh.
  void ShowSettings();
  // "점검": offers to save a memo being edited, then brings the call pane
  // to the front and asks the serial device whether it works
  // (SerialCallReceiver::checkDevice); its answer lands in the pane.
  void CheckDevice();

  // Reads the settings again and lays the window out after them.
  void LoadSettings();
  // Starts every receiver; with startUp then shows the calls waiting from an
  // earlier run and has the data folder reached (setDataFolderOpener); the
  // grid's rows are read after, on a thread of their own, while the window
  // shows and takes calls.
  void InitReceivers(bool startUp);
  void stopReceivers();
  // Whether the grid holds the log's rows (its first read is done).
  bool isGridLoaded() const { return m_gridLoaded; }
  // Whether a read of the log's rows for the grid runs.
  bool isReadingLog() const { return m_firstRead.running(); }
  // Nothing the window handed to its lanes is under way or about to be (a
  // memo the grid asked for is read after the current event), no call
  // waits for its pop-up, and no answer is on its way: what the tests wait
  // for.
  bool isSettled() const;
  // Empties the grid; ReloadCallGrid has the newest calls of the log read
  // into it (on a thread of its own) and then selects the last.
  void SetUpCallGrid();
  void ReloadCallGrid();
  // Stops the window's lanes, waiting at most within for the job under way:
  // false when one is still inside the data folder (a share that hangs).
  // The program ends after; the calls are on this PC's disk.
  bool letGoOfTheShare(std::chrono::milliseconds within);

  // Log a call or message (see CallRecorder) under the hourglass. Without
  // a call log nothing is logged (Ignored). A call the log did not take
  // waits in the spool: the status line says how many wait, and the next
  // try is set.
  CallRecorder::Outcome RecordIncomingCall(const IncomingCall& call);
  CallRecorder::Outcome RecordIncomingSms(const IncomingSms& sms);

  // Told of every new call or message after its pop-up; empty: nobody.
  void setShowCallPopup(std::function<void(const CallPopup& call)> showCallPopup);

  // The pop-up (caller_popup.cpp): writes the call's text into the newest
  // pane, the previous call's into the other for a new one ("C"), and
  // announces a new call as the settings ask (call_announcement.h).
  void ShowCallPopup(const CallPopup& call);
  // The big caller window and the auto-close question the announcement
  // fills (not owned; either may be null: that step is left out).
  void setCompanions(TFormSLCallerBig* big, TFormSLCallerYN* autoClose);
  // The strip's caller button, told of the last announced call.
  void setShowLastCall(std::function<void(const CallPopup& call)> showLastCall);
  // Told of a new call that would bring the window forward while it is
  // minimised: the window stays minimised and never takes the keyboard.
  void setAnnounceElsewhere(std::function<void(const CallPopup& call)> announce);

  // TimerNetworkTimer: one tick of the network poll of the call log. The
  // selected row is read again; the rows other PCs appended since the last
  // seen count join the grid in record order and, with CIDSH, pop up as
  // new calls (a row that settles a waiting row of the grid only takes its
  // place). Runs every 3 seconds from the first showing of the window;
  // the window's commands pause it while they run. A log that cannot be
  // read (its file gone from the data folder, a read that fails) never
  // stops it and never opens a box: the status line says so, the grid
  // keeps what it showed, and the next tick comes after a growing wait and
  // opens the log afresh; the first tick that reads it goes back to every
  // 3 seconds and writes the calls waiting in the spool.
  void TimerNetworkTimer();
  QTimer* networkTimer() const { return m_networkTimer; }

  // The status line under the grid: what went wrong with a call that came
  // in (a text it could not hold, a recording that failed, frames a device
  // sent that were dropped) and the news of the lines (a port or a carrier
  // line lost or back), also written to the event log. A call is never held
  // by a message box. A notice stays kStatusShownMs, then the line clears;
  // a line's lost connection goes as soon as the line is back.
  static constexpr int kStatusShownMs = 60'000;
  // A lane's job that has run this long is told in the status line and the
  // strip: the data folder does not answer (or another PC holds it).
  static constexpr int kShareSlowMs = 3'000;
  QLabel* statusLine() const { return m_statusLine; }
  QTimer* statusTimer() const { return m_statusTimer; }
  void showStatus(const QString& text);
  // What the status line shows while no passing notice is up: the calls
  // waiting in the spool, a poll that fails, a data folder that has not
  // answered for seconds (what waits for it named) and a lock of the log
  // another PC has held for seconds (named), empty when none.
  QString standingNotice() const;
  // Told when a carrier line's connection is lost (the text) and when it
  // is back (empty), for the strip.
  void setShowLineState(std::function<void(const QString& text)> showLineState);

  QPlainTextEdit* leftPane() const { return m_leftPane; }
  QPlainTextEdit* rightPane() const { return m_rightPane; }
  QPlainTextEdit* memoPane() const { return m_memo; }
  QPushButton* memoSaveButton() const { return m_memoSave; }
  QPushButton* memoCancelButton() const { return m_memoCancel; }
  // SpeedButtonMemoSaveClick / SpeedButtonMemoExitClick.
  void memoSaveClick();
  void memoExitClick();

  const CallerSettings& settings() const { return m_settings; }
  CallRecorder* recorder() const { return m_recorder.get(); }
  CallGridModel* callGrid() const { return m_gridModel; }
  QTableView* grid() const { return m_grid; }
  // The button of command in the visible bar.
  QPushButton* button(Command command) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pop-up's parts (caller_popup.cpp).
  void connectPopup();
  void announce(const CallPopup& call, QPlainTextEdit* pane, const QString& paneText);
  void offerAutoClose(const CallPopup& call, const QString& paneText);
  void showAutoClose(const CallPopup& call, const QString& paneText);
  void showBigWindow(const CallPopup& call);
  // Queues the away notice of call (away_notices.h); sendAwayNotice sends
  // one and returns why it failed (empty: sent).
  void notifyAway(const CallPopup& call);
  QString sendAwayNotice(const CallPopup& call);
  void gridRowChanged(int row);
  void gridDoubleClicked(int row);
  void loadRowMemo(int row);
  void showRowMemo(const QString& text);
  void buildPanes();
  void buildGrid();
  void buildButtonBars();
  void applyLayout();
  void fitIntoWorkArea();
  void updateCommandStates();
  bool commandAvailable(Command command) const;
  void runCommand(Command command);
  // Adds lines to the left call pane and brings its page to the front; a
  // call's text there gives way to them, so the pane never mixes the two.
  void addNote(const QStringList& lines);
  void clearNotes();
  void clearStatus();
  void attachCarrierLines();
  // The lines logged in whose time without a session the first read of
  // the log measures (session_gap.h), their names added to names; then
  // the notes of those without one, in the left pane and the event log.
  QList<LineTest> sessionGapLines(QStringList& names);
  void noteSessionGaps(const QStringList& names, const QList<QDateTime>& newest);
  // KT's calls and messages missed while no program listened: kept,
  // confirmed and written as every call is.
  void fetchMissedCalls();
  // The first read of the log once it is reached (call_log_first_read.h),
  // on a thread of its own; what it read fills the grid, tells of the
  // lines' time without a session and, the first time, fetches KT's missed
  // calls. A read that failed is the poll's failure, tried again. A reload
  // reads the same way.
  void startFirstRead();
  void firstReadDone(const CallLogFirstRead& read, const QStringList& lineNames);
  // The memos of the grid's rows on show, read on the log's lane.
  void readWantedMemos();
  // The memo of grid row row, read now (a command the user gave waits);
  // and every memo the grid has not read yet.
  QString memoOf(int row);
  void readUnreadMemos();
  // Runs work on the log's lane with its call log and waits for it: a
  // command the user gave. Failure as the engine's.
  void onLog(const QString& what, const std::function<void(dbf::Table& log)>& work);
  // The grid holds the log's rows: the calls waiting join it, the last row
  // is selected.
  void gridLoaded();
  // Records a call or message from a receiver; a failure goes to the
  // status line, never to a box that would hold the receiver.
  void recordFromReceiver(const std::function<void()>& record);
  void lineStateChanged(const QString& text);
  // The announced call's pop-up, after the away notifier's SMS.
  bool handOver(const TxSMS& request);
  QString selectedCell(int column) const;
  void fitGridColumns();
  void widenColumnsFor(int row);
  void buildGridMenu();
  void updateGridMenu();
  // After a dialog of the window's own closed: the window manager may hand
  // the keyboard to another window (the strip), where this window's keys
  // do nothing. The grid takes it back.
  void takeBackKeyboard();
  // Runs work with the network poll paused, so it never moves the grid
  // under the command's feet.
  void runPaused(const std::function<void()>& work);
  void makeRecorder();
  // Keeps each call in the spool on its receiver's thread.
  ArrivalKeeper arrivalKeeper();
  // Has the data folder opened and the grid loaded (startFirstRead) unless
  // that is done already: whether it is.
  bool reachDataFolder();
  // The network poll's steps (caller_popup.cpp): what the log's lane read,
  // and what the window makes of it.
  struct PollAnswer;
  PollAnswer pollOnLane(qint64 selectedRecNo, bool failedBefore);
  void pollAnswered(const PollAnswer& answer);
  void restoreBegan();
  void restoreEnded();
  void pollFailed(const QString& reason);
  // The strip told of the data folder's state: its silence, else the
  // poll's failure, else nothing.
  void tellFolderState();
  void pollSucceeded();
  // The folder answers again: the poll goes back to its pace and the
  // outage's notice goes (the files are opened afresh until a poll reads).
  void outageOver();
  // The calls waiting in the spool as waiting grid rows (after a load).
  void showWaitingCalls();
  // A call kept in the spool: a waiting row of the grid, selected, until it
  // is written; one its recording did not write, a line of the event log
  // with its number, which is nowhere else but on this PC (held: in its
  // memory) until it is written.
  void callWaiting(const CallRow& row);
  void callLeftWaiting(const CallRow& row, bool held);
  // A call of the spool written into the log at row: its waiting row
  // settles, or its row joins the grid; the event log says so.
  void waitingCallWritten(const QString& callKey, const LoggedRow& row);
  // After a slice: the next one set, the status line told.
  void spoolWritten();
  // The calls waiting told in the status line, once they wait for more
  // than the slice under way.
  void tellWaitingCalls();
  void showStandingNotice();
  QString holdNotice() const;
  // The lane job that has run past kShareSlowMs, named (empty: none).
  QString shareNotice() const;
  // Looks at the lanes once a second: a data folder that stopped answering
  // is told, and its return.
  void watchTheShare();

  // A lock of the log another PC holds, since it was first met.
  struct LogHold {
    QElapsedTimer since;  // invalid while the log answers
    QString what;         // the engine's words for the lock
    void held(const QString& text);
    void freed();
  };

  CallerHooks m_hooks;
  // The command of each button that has one; a button without one, or
  // whose hook is empty, is disabled.
  QHash<Command, std::function<void()>> m_handlers;
  CallerSettings m_settings;
  std::unique_ptr<CallSpool> m_spool;
  std::unique_ptr<CallRecorder> m_recorder;
  CallerFolder* m_folder = nullptr;  // the strip's, not owned
  QTimer* m_spoolTimer = nullptr;
  SpoolWriteSchedule m_spoolSchedule;
  ReconnectBackOff m_pollBackOff{SpoolWriteSchedule::kLongestRetry};
  LogHold m_writeHold;  // met by the spool's slices
  LogHold m_readHold;   // met by the poll
  bool m_pollFailing = false;
  // The log, the grid's cursor and the customers let go for a restore.
  bool m_restoreLetGo = false;
  // Since the user closed the big window: the keyboard belongs here.
  QElapsedTimer m_keyboardBackFromBig;
  QString m_spoolNotice;
  QString m_spoolFailureTold;  // the outage's failure, told once to the event log
  QSet<QString> m_toldWaiting;  // the keys of the calls the event log said wait
  QString m_pollNotice;
  QString m_pollFailureTold;  // the poll's failure, told once to the event log
  std::function<void(const CallPopup&)> m_showCallPopup;
  std::function<void(const CallPopup&)> m_showLastCall;
  std::function<void(const CallPopup&)> m_announceElsewhere;
  std::function<void(const QString&)> m_showLineState;
  std::function<void()> m_openDataFolder;
  std::function<void(const QString&)> m_showFolderState;
  bool m_folderRefused = false;  // the data folder is of another version
  bool m_opening = false;        // the data folder is being opened
  bool m_callLogSet = false;     // the call log is lent to the log's lane
  bool m_gridLoaded = false;     // the grid has been loaded from the log
  bool m_polling = false;        // a poll is on the log's lane
  bool m_readAgain = false;      // a reload came while the grid's rows were read
  bool m_readingMemos = false;   // memos are being read on the log's lane
  QSet<qint64> m_memosWanted;    // records whose memos the grid asked for
  QTimer* m_shareWatch = nullptr;
  QString m_shareNotice;         // the data folder's silence, as last told
  TFormSLCallerBig* m_big = nullptr;
  TFormSLCallerYN* m_autoClose = nullptr;
  QTimer* m_networkTimer = nullptr;
  // The memo owner: customer number right-aligned in 10 characters, and kind.
  QString m_memoOwnerNo;
  QString m_memoOwnerKind;
  quint64 m_memosAsked = 0;  // the last memo asked for is the one shown
  std::vector<std::unique_ptr<CallReceiver>> m_receivers;
  SerialCallReceiver* m_serial = nullptr;
  std::unique_ptr<CarrierLines> m_carriers;
  bool m_sessionGapNoted = false;
  SmsHandover* m_sms = nullptr;
  AwayNotices m_awayNotices{[this](const QString& failure) { showStatus(failure); }};
  QMenu* m_gridMenu = nullptr;
  QAction* m_awayItem = nullptr;
  QAction* m_recheckItem = nullptr;
  QList<QAction*> m_deleteItems;
  QString m_dataFolder;
  QString m_callLogName;

  QSize m_designedSize;
  QWidget* m_wideBar = nullptr;
  QWidget* m_narrowBar = nullptr;
  QWidget* m_memoArea = nullptr;
  QWidget* m_gridArea = nullptr;
  QTabWidget* m_pages = nullptr;
  QPlainTextEdit* m_leftPane = nullptr;   // MemoCID_L
  QPlainTextEdit* m_rightPane = nullptr;  // MemoCID_R
  QPlainTextEdit* m_memo = nullptr;       // MemoCall
  QLabel* m_memoName = nullptr;           // LabelMemoName
  QPushButton* m_memoSave = nullptr;
  QPushButton* m_memoCancel = nullptr;
  QTableView* m_grid = nullptr;
  CallGridModel* m_gridModel = nullptr;
  QLabel* m_statusLine = nullptr;
  QTimer* m_statusTimer = nullptr;
  QString m_lineNotice;  // the lost connection the status line tells
  bool m_leftPaneHoldsCall = false;
  QList<QPushButton*> m_wideButtons;    // by Command
  QList<QPushButton*> m_narrowButtons;  // by Command
  // The call log as the log's lane opens and writes it: that lane's alone.
  dbf::Table m_laneLog;
  // The call log as the poll's lane reads it, and whether a restore made
  // that lane let go of it: the poll's lane's alone.
  CallLogReader m_reader;
  bool m_readerLetGo = false;
  // Last, so gone first: their threads reach with what the members above
  // lend.
  FirstReadThread m_firstRead;
  std::unique_ptr<ShareLane> m_logLane;
  std::unique_ptr<ShareLane> m_pollLane;
};
