// The call window's pop-up: the call panes, the announcement of a new call,
// the grid's row events with the memo pane, and the network poll.
#include "callmark/window/caller_window.h"
#include "callmark/popup/windows_opened_meanwhile.h"

#include "office/agency/record_keys.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/grids/grid_rows.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "callmark/popup/call_announcement.h"
#include "callmark/popup/open_work.h"
#include "foundation/routines/format_routines.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/net/peer_wait.h"
#include "foundation/widgets/news_windows.h"
#include "callmark/window/call_grid_model.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(callPoll, "callmark.poll")

constexpr int kNetworkPollMs = 3000;
constexpr int kMemoPage = 1;

void setTextColour(QPlainTextEdit* pane, const QColor& colour) {
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Text, colour);
  pane->setPalette(palette);
}

// The panes show line breaks; the pop-up's texts end their lines in CR LF.
QString shownText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The busy mark for the span of a scope.
class BusyMark {
 public:
  explicit BusyMark(CallRecorder& recorder) : m_recorder(recorder), m_was(recorder.isBusy()) {
    recorder.setBusy(true);
  }
  ~BusyMark() { m_recorder.setBusy(m_was); }

 private:
  CallRecorder& m_recorder;
  bool m_was;
};

}  // namespace

void TFormSLCallerMain::connectPopup() {
  m_networkTimer = new QTimer(this);
  m_networkTimer->setInterval(kNetworkPollMs);
  connect(m_networkTimer, &QTimer::timeout, this, &TFormSLCallerMain::TimerNetworkTimer);
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { gridRowChanged(current.row()); });
  connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { gridDoubleClicked(index.row()); });
  connect(m_memoSave, &QPushButton::clicked, this, &TFormSLCallerMain::memoSaveClick);
  connect(m_memoCancel, &QPushButton::clicked, this, &TFormSLCallerMain::memoExitClick);
  m_memo->installEventFilter(this);
}

void TFormSLCallerMain::setCompanions(TFormSLCallerBig* big, TFormSLCallerYN* autoClose) {
  m_big = big;
  m_autoClose = autoClose;
  if (!m_big) return;
  m_big->OnProblem = [this](const QString& text) { showStatus(text); };
  m_big->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
    constexpr int kKeyboardBackMs = 1000;
    if (!focused || !m_keyboardBackFromBig.isValid() || m_keyboardBackFromBig.hasExpired(kKeyboardBackMs)) return;
    if (focused == windowHandle()) {
      m_keyboardBackFromBig.invalidate();
      return;
    }
    if (focused != m_big->windowHandle()) takeBackKeyboard();
  });
}

void TFormSLCallerMain::setAnnounceElsewhere(std::function<void(const CallPopup&)> announce) {
  m_announceElsewhere = std::move(announce);
}

void TFormSLCallerMain::setShowLastCall(std::function<void(const CallPopup&)> showLastCall) {
  m_showLastCall = std::move(showLastCall);
}

void TFormSLCallerMain::ShowCallPopup(const CallPopup& call) {
  if (m_settings.copyNumber) QGuiApplication::clipboard()->setText(call.number);
  const QString paneText = callPaneText(call);
  // The newest text goes right in the wide layout, left in the narrow one.
  QPlainTextEdit* newest = m_settings.narrow ? m_leftPane : m_rightPane;
  QPlainTextEdit* previous = m_settings.narrow ? m_rightPane : m_leftPane;
  if (call.purpose == u"C")
    previous->setPlainText(newest->toPlainText());
  else
    setTextColour(newest, Qt::black);
  newest->setPlainText(shownText(paneText));
  if (call.purpose == u"C" || newest == m_leftPane) m_leftPaneHoldsCall = true;
  announce(call, newest, paneText);
}

void TFormSLCallerMain::announce(const CallPopup& call, QPlainTextEdit* pane, const QString& paneText) {
  for (const AnnouncementStep step : announcementSteps(call, m_settings)) {
    switch (step) {
      case AnnouncementStep::BringForward:
        // Minimised, the window stays so: restored, it would come up under
        // the program the user types in, or take its keyboard. Nor does it
        // come up over a dialog the user is in that it cannot go under. The
        // strip, a sound and the notification area tell of the call.
        if ((isMinimized() || !showWithoutKeyboard(this)) && m_announceElsewhere) m_announceElsewhere(call);
        break;
      case AnnouncementStep::AlternateColour:
        setTextColour(pane, pane->palette().color(QPalette::Text) == QColor(Qt::blue) ? Qt::red : Qt::blue);
        break;
      case AnnouncementStep::OfferAutoClose:
        offerAutoClose(call, paneText);
        break;
      case AnnouncementStep::ShowBigWindow:
        showBigWindow(call);
        break;
      case AnnouncementStep::NotifyAway:
        notifyAway(call);
        break;
      case AnnouncementStep::ShowOnStrip:
        if (m_showLastCall) m_showLastCall(call);
        break;
    }
  }
  // The question waits for an answer: the big window shown after it must
  // not hide it.
  if (m_autoClose && m_autoClose->isVisible()) m_autoClose->raise();
}

void TFormSLCallerMain::offerAutoClose(const CallPopup& call, const QString& paneText) {
  if (countWorkWindows() > 0) showAutoClose(call, paneText);
}

void TFormSLCallerMain::showAutoClose(const CallPopup& call, const QString& paneText) {
  if (!m_autoClose) return;
  m_autoClose->setCallText(shownText(paneText));
  m_autoClose->CustomerCode = call.customerNo;
  m_autoClose->CustomerMode = call.kind;
  m_autoClose->LineLabel = call.lineLabel;
  m_autoClose->CallSerial = call.callKey;
  m_autoClose->OnOpenRecord = m_hooks.openRecord;
  showWithoutKeyboard(m_autoClose);
}

void TFormSLCallerMain::showBigWindow(const CallPopup& call) {
  if (!m_big) return;
  showWithoutKeyboard(m_big);
  m_big->MemoAtTop = m_settings.memoAtTop;
  m_big->CallerNumber = call.displayedNumber;
  m_big->CallerAddress = call.address;
  m_big->CustomerCode = call.customerNo;
  m_big->CustomerMode = call.kind;
  m_big->LineLabel = call.lineLabel;
  m_big->CallSerial = call.callKey;
  m_big->OnOpenRecord = m_hooks.openRecord;
  m_big->OnNewRecord = m_settings.newSeekerFirst && m_hooks.newSeeker ? m_hooks.newSeeker : m_hooks.newOffer;
  m_big->OnLoadMemo = m_hooks.loadMemo;
  m_big->OnSaveMemo = m_hooks.saveMemo;
  m_big->OnEditPicture = m_hooks.editPicture;
  m_big->OnMemoSaved = [this](const QString& text) { m_memo->setPlainText(text); };
  m_big->ShowCaller(isWithheldNumber(call.number) ? QStringLiteral("발신자표시제한") : xFormatPhone(call.number),
                    call.memo);
}

void TFormSLCallerMain::TestBigWindow() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !m_big) return;
  showBigWindow(m_gridModel->popup(current.row(), QStringLiteral("D")));
  // The user asked for it: it comes to the front with the keyboard.
  m_big->raise();
  m_big->activateWindow();
}

void TFormSLCallerMain::TestAutoClose() {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid() || !m_autoClose) return;
  if (countWorkWindows() == 0) xShowMsg(QStringLiteral("작업중인 창이 없지만 테스트로 자동닫기가 실행됩니다"));
  const CallPopup call = m_gridModel->popup(current.row(), QStringLiteral("D"));
  showAutoClose(call, call.memo);
}

void TFormSLCallerMain::notifyAway(const CallPopup& call) {
  // A call that waited (a window held, a start after an outage) is old news
  // for the mobile: named, not sent.
  if (const QString late = lateAwayNotice(call, m_recorder->now(), m_settings.awayNoticeMinutes); !late.isEmpty()) {
    showStatus(late);
    return;
  }
  if (!m_sms) return;
  // A call that comes while a notice waits for its provider queues its own
  // behind it.
  m_awayNotices.add([this, call] { return sendAwayNotice(call); });
  if (const qsizetype waiting = m_awayNotices.waiting(); waiting > 0)
    showStatus(QStringLiteral("알림이 문자를 보내는 중입니다 (%1건 대기)").arg(waiting));
}

QString TFormSLCallerMain::sendAwayNotice(const CallPopup& call) {
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = QStringLiteral("알림이");
  request.Phone1 = m_settings.ownMobile;
  request.Message = awayNoticeText(call);
  request.Sender = call.displayedNumber;
  request.SendNow = true;
  // A call never opens a box nor takes the keyboard: the sender screen asks
  // nothing, and why a notice failed goes to the status line.
  QString told;
  request.UnattendedReport = [&told](const QString& text) { told = text.simplified(); };
  bool sent = false;
  try {
    // Nor does a slow provider: its wait shows no window, and the status
    // line tells of the notices waiting meanwhile.
    const BackgroundPeerWaits unseen;
    // The sender screen shows itself to send; it goes once the notice is
    // sent, or failed.
    const WindowsOpenedMeanwhile shownForTheNotice;
    sent = m_sms && m_sms->SmsPrepare(request);
  } catch (const Failure& failure) {
    told = failure.text();
  }
  if (sent) return {};
  const QString failed = QStringLiteral("알림이 문자를 보내지 못했습니다");
  return told.isEmpty() ? failed + u'.' : failed + QStringLiteral(": ") + told;
}

void TFormSLCallerMain::gridRowChanged(int row) {
  if (row < 0 || m_recorder->isBusy()) return;
  ShowCallPopup(m_gridModel->popup(row, QStringLiteral("D")));
  loadRowMemo(row);
}

// The memo of the row's customer, unless one is being edited: the edit
// stays until it is saved or cancelled. Read on the caller folder's lane,
// it shows once it comes, unless another row was chosen meanwhile.
void TFormSLCallerMain::loadRowMemo(int row) {
  const QString customerNo = m_gridModel->index(row, CallGridModel::kCustomerNo).data().toString().trimmed();
  if (!m_settings.memoPageFirst || customerNo.isEmpty() || !m_hooks.loadMemo || m_memoSave->isEnabled()) return;
  m_memoOwnerNo = storedCode(customerNo);
  m_memoOwnerKind = m_gridModel->index(row, CallGridModel::kKind).data().toString();
  m_memoName->setText(m_gridModel->index(row, CallGridModel::kName).data().toString());
  m_pages->setCurrentIndex(kMemoPage);
  m_memo->clear();
  const quint64 asked = ++m_memosAsked;
  using Memo = std::pair<QString, QString>;  // the text, or why it was not read
  const auto read = [load = m_hooks.loadMemo, no = m_memoOwnerNo, kind = m_memoOwnerKind] {
    try {
      return Memo{load(no, kind), QString()};
    } catch (const Failure& failure) {
      return Memo{QString(), failure.text()};
    }
  };
  const auto show = [this, asked](const Memo& memo) {
    if (asked != m_memosAsked || m_memoSave->isEnabled()) return;
    if (!memo.second.isEmpty()) {
      showStatus(memo.second);
      return;
    }
    showRowMemo(memo.first);
  };
  if (!m_folder) return show(read());
  m_folder->lane().post<Memo>(QStringLiteral("메모 읽기"), read, show);
}

void TFormSLCallerMain::showRowMemo(const QString& text) {
  m_memo->setPlainText(text);
  QTextCursor cursor(m_memo->document());
  if (m_settings.memoAtTop) {
    if (!m_memo->document()->firstBlock().text().trimmed().isEmpty()) {
      cursor.insertBlock();
      cursor.movePosition(QTextCursor::Start);
    }
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
  }
  m_memo->setTextCursor(cursor);
  if (isVisible()) m_memo->setFocus();
}

void TFormSLCallerMain::memoSaveClick() {
  const auto save = [this, text = m_memo->toPlainText()] { m_hooks.saveMemo(text, m_memoOwnerNo, m_memoOwnerKind); };
  if (m_hooks.saveMemo && !runShowingFailure([&] {
        if (m_folder)
          m_folder->lane().callAndWait(QStringLiteral("메모 저장"), save);
        else
          save();
      }))
    return;  // the edit stays, to be saved again
  memoExitClick();
}

void TFormSLCallerMain::memoExitClick() {
  setFormColor(m_memo, palette().color(QPalette::Window));
  m_memoSave->setEnabled(false);
  m_memoCancel->setEnabled(false);
}

bool TFormSLCallerMain::eventFilter(QObject* watched, QEvent* event) {
  // The big window closed by the user's key or click: the keyboard comes
  // back here, not to the strip the window manager may give it to once the
  // big window is gone.
  if (watched == m_big && event->type() == QEvent::Close && m_big->isActiveWindow()) {
    m_keyboardBackFromBig.start();
    QTimer::singleShot(0, this, [this] { takeBackKeyboard(); });
  }
  if (watched == m_memo && event->type() == QEvent::KeyPress && !m_memoSave->isEnabled() &&
      !m_memoOwnerNo.isEmpty()) {
    setFormColor(m_memo, Qt::white);
    m_memoSave->setEnabled(true);
    m_memoCancel->setEnabled(true);
  }
  return QWidget::eventFilter(watched, event);
}

void TFormSLCallerMain::gridDoubleClicked(int row) {
  if (row < 0 || m_recorder->isBusy()) return;
  if (!m_gridModel->index(row, CallGridModel::kCustomerNo).data().toString().trimmed().isEmpty())
    runCommand(Command::Info);
  else
    runCommand(m_settings.newSeekerFirst ? Command::NewSeeker : Command::NewOffer);
}

// What a poll of the log's lane read: a restore begun or ended (the lane
// let go of the log, or opened it again), what settling a restore cut
// short gave to tell, the selected row read again, the rows the grid has
// still to take (their memos with them: they may pop up), or why it could
// not read (busy: another PC's lock, which is no failure of the folder).
struct TFormSLCallerMain::PollAnswer {
  bool restoreBegan = false;
  bool restoreEnded = false;
  bool underway = false;
  QString settled;
  std::optional<LoggedRow> selected;
  QList<LoggedRow> added;
  QString failure;
  bool busy = false;
};

void TFormSLCallerMain::TimerNetworkTimer() {
  if (m_folderRefused || m_polling) return;
  // Reached, the grid is loaded and its last row shown, its row events
  // heard.
  if (!reachDataFolder()) return;
  m_polling = true;
  const int selected = m_grid->currentIndex().row();
  m_pollLane->post<PollAnswer>(
      QStringLiteral("수신내역(SLCIDT.DBF) 읽기"),
      [this, recNo = m_gridModel->recNo(selected), failedBefore = m_pollFailing] {
        return pollOnLane(recNo, failedBefore);
      },
      [this](PollAnswer answer) {
        m_polling = false;
        pollAnswered(answer);
      });
}

// On the poll's lane. While a restore of the data folder is under way on
// any PC, the lane lets go of the call log (and the window has the other
// lanes let go of theirs and of the customer tables), so that the restore
// can replace them; calls wait in the spool meanwhile. Once it has ended
// the grid is reloaded: its rows are now the restored log's.
TFormSLCallerMain::PollAnswer TFormSLCallerMain::pollOnLane(qint64 selectedRecNo, bool failedBefore) {
  CallLogReader& log = m_reader;
  PollAnswer answer;
  try {
    // Shut from the restore's marker until its swap is settled: a restore
    // killed mid-swap is settled by the gate before the log is opened again.
    CallLogGate& gate = log.gate();
    answer.underway = !gate.isOpen();
    answer.settled = gate.takeSettledText();
    if (answer.underway != m_readerLetGo) {
      m_readerLetGo = answer.underway;
      log.letGo();
      (answer.underway ? answer.restoreBegan : answer.restoreEnded) = true;
      return answer;
    }
    if (answer.underway) return answer;
    // The files of a folder that went away and came back (a share
    // reconnected) are reached afresh.
    if (failedBefore) log.callLogFailed();
    dbf::Table& table = log.callLog();
    // An open file reads on where its folder was moved away or replaced:
    // the log is the one its path names now.
    if (!QFileInfo::exists(table.path()))
      throw Failure(Failure::Kind::NotFound,
                    QStringLiteral("데이터 폴더에서 ") + table.tableName() + QStringLiteral(" 파일을 찾을 수 없습니다"));
    if (selectedRecNo > 0) answer.selected = log.readRow(selectedRecNo, true);
    // Every row of the log the grid has still to take, this PC's own among
    // them: a row the grid shows already changes nothing, a call it shows
    // waiting settles, any other joins it. Read whole before the tail
    // moves on, so a read that fails half way loses none.
    for (const qint64 recNo : log.tail().newRecords(table)) answer.added.append(log.readRow(recNo, true));
    log.tail().shown();
    // The office's rights setting, for the screens that ask on the window's
    // thread.
    rememberPassNoUse(readPassNoUse());
  } catch (const Failure& failure) {
    log.callLogFailed();
    answer.failure = failure.text();
    // A lock another PC holds (stopped while it held it) is no failure of
    // the folder.
    answer.busy = failure.kind() == Failure::Kind::Busy && !answer.underway;
  }
  return answer;
}

void TFormSLCallerMain::pollAnswered(const PollAnswer& answer) {
  if (!answer.settled.isEmpty()) showStatus(QString(answer.settled).replace(u'\r', u' '));
  if (answer.restoreBegan) return restoreBegan();
  if (answer.restoreEnded) return restoreEnded();
  if (answer.underway) return;
  if (answer.busy) {
    m_readHold.held(answer.failure);
    // The folder answered: an outage before is over, and no longer told.
    outageOver();
    showStandingNotice();
    return;
  }
  if (!answer.failure.isEmpty()) {
    pollFailed(answer.failure);
    return;
  }
  {
    const BusyMark busy(*m_recorder);
    if (answer.selected) m_gridModel->refreshRow(*answer.selected);
    for (const LoggedRow& logged : answer.added) {
      bool added = false;
      const int row = m_gridModel->placeRow(logged, &added);
      if (!added) continue;
      widenColumnsFor(row);
      selectGridRow(m_grid, row, CallGridModel::kDateTime);
      // A call this PC's receivers kept is announced by its recording.
      const CallPopup call = m_gridModel->popup(row, QStringLiteral("C"));
      if (m_settings.announceNetworkCalls && !m_recorder->keptHere(call.callKey)) ShowCallPopup(call);
    }
  }
  if (m_readHold.since.isValid()) {
    m_readHold.freed();
    showStandingNotice();
  }
  pollSucceeded();
}

void TFormSLCallerMain::restoreBegan() {
  m_gridModel->clear();
  m_logLane->post(QStringLiteral("수신내역 닫기"), [this] { m_recorder->sharedLog().letGo(); });
  if (m_folder) m_folder->lane().post(QStringLiteral("고객자료 닫기"), [folder = m_folder] { folder->letGoOfCustomers(); });
  m_restoreLetGo = true;
  showStatus(QStringLiteral("다른 곳에서 자료를 복구하는 동안 데이터 폴더를 닫아 둡니다. 전화는 이 PC에 보관합니다."));
}

void TFormSLCallerMain::restoreEnded() {
  m_restoreLetGo = false;
  ReloadCallGrid();
  showStatus(QStringLiteral("자료복구가 끝나 데이터 폴더를 다시 열었습니다."));
}

void TFormSLCallerMain::pollFailed(const QString& reason) {
  m_pollFailing = true;
  const auto wait = m_pollBackOff.next();
  const int pollMs = int(std::max<qint64>(wait.count(), kNetworkPollMs));
  m_networkTimer->setInterval(pollMs);
  // The engine's reasons end in a full stop of their own.
  const QString shownReason = reason.endsWith(u'.') ? reason.chopped(1) : reason;
  // Before its first reach the data folder is away as a whole: the call
  // window has nothing of it yet.
  const QString what = m_callLogSet ? QStringLiteral("수신내역을 읽지 못했습니다: ")
                                    : QStringLiteral("데이터 폴더에 연결하지 못했습니다: ");
  m_pollNotice = what + shownReason + QStringLiteral(". %1초 후 다시 읽습니다.").arg((pollMs + 999) / 1000);
  // Told to the event log once per outage (and again if its reason
  // changes), not at every try.
  if (what + shownReason != m_pollFailureTold) {
    m_pollFailureTold = what + shownReason;
    qCWarning(callPoll).noquote() << m_pollFailureTold;
  }
  showStandingNotice();
  tellFolderState();
}

void TFormSLCallerMain::tellFolderState() {
  if (m_showFolderState) m_showFolderState(m_shareNotice.isEmpty() ? m_pollNotice : m_shareNotice);
}

void TFormSLCallerMain::outageOver() {
  m_pollBackOff.reset();
  m_networkTimer->setInterval(kNetworkPollMs);
  m_pollFailureTold.clear();
  if (m_pollNotice.isEmpty()) return;
  m_pollNotice.clear();
  tellFolderState();
}

void TFormSLCallerMain::pollSucceeded() {
  if (!m_pollFailing) return;
  m_pollFailing = false;
  outageOver();
  showStatus(QStringLiteral("수신내역을 다시 읽었습니다."));
  // The folder is back: the calls waiting for it go in now, not at the
  // end of their wait.
  if (m_recorder->waitingCalls() > 0) writeWaitingCalls();
}
