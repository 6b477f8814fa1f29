#include "callmark/calls/call_recorder.h"

#include "foundation/routines/format_routines.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QTimer>

#include <optional>

namespace {

// Sets a flag for the length of a scope, however it is left, and gives
// it back its value after.
class Busy {
 public:
  explicit Busy(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~Busy() { m_flag = m_was; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& m_flag;
  bool m_was;
};

// How many keys of calls written this run are remembered.
constexpr std::size_t kLoggedKeysRemembered = 10'000;

// A new call or message as the pop-up takes it, taken on this PC.
// lookingUp: shown while its caller's lookup has not answered.
CallPopup newCallPopup(const CallRow& row, bool lookingUp = false) {
  CallPopup popup{QStringLiteral("C"), row.memo, row.dateTimeText, row.received,
                  row.status == u"S" ? QString() : row.bufferMark,
                  row.status, row.caller.CustomerNo, row.caller.Mode, row.lineLabel, row.callKey, row.caller.Name,
                  row.displayedNumber, joinedAddress(row.caller)};
  popup.takenHere = true;
  popup.arrivedAt = row.arrivedAt;
  popup.callerNotLookedUp = lookingUp || row.lookUpLater;
  return popup;
}

// Inline, a lane is the recording's own thread: another PC's lock holds it
// briefly at most. A lane of its own keeps the engine's wait, which is the
// whole process's setting and must not be cut short under the other
// threads' feet.
std::optional<dbf::ScopedLockTimeout> briefOn(const ShareLane& lane) {
  if (!lane.isInline()) return std::nullopt;
  return std::make_optional<dbf::ScopedLockTimeout>(CallRecorder::kLockWait);
}

}  // namespace

CallRecorder::CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup)
    : CallRecorder(std::move(lookup)) {
  setCallLog(callLog);
}

CallRecorder::CallRecorder(std::function<TCallerData(const QString& number)> lookup)
    : m_lookup(std::move(lookup)),
      m_ownLogLane(std::make_unique<ShareLane>(QStringLiteral("log"), ShareLane::Mode::Inline)),
      m_ownLookupLane(std::make_unique<ShareLane>(QStringLiteral("lookup"), ShareLane::Mode::Inline)),
      m_logLane(m_ownLogLane.get()),
      m_lookupLane(m_ownLookupLane.get()) {
  // The slices' late lookups, on the log's lane, go through the lookup's.
  m_log.setLookup([this](const QString& number) {
    return m_lookupLane->callAndWait<TCallerData>(QStringLiteral("발신자 조회"),
                                                  [this, number] { return lookUpOnLane(number); });
  });
}

CallRecorder::~CallRecorder() = default;

void CallRecorder::setLanes(ShareLane* logLane, ShareLane* lookupLane) {
  m_logLane = logLane ? logLane : m_ownLogLane.get();
  m_lookupLane = lookupLane ? lookupLane : m_ownLookupLane.get();
  if (!m_deadline) {
    m_deadline = std::make_unique<QTimer>();
    m_deadline->setSingleShot(true);
    QObject::connect(m_deadline.get(), &QTimer::timeout, m_deadline.get(), [this] { showReady(); });
  }
}

void CallRecorder::setCallLog(dbf::Table& callLog) {
  m_hasCallLog = true;
  m_logLane->post(QStringLiteral("수신내역 연결"), [this, log = &callLog] { m_log.setCallLog(*log); });
}

void CallRecorder::setSpool(CallSpool* spool) {
  m_spool = spool;
  m_intake.setSpool(spool);
  m_logLane->post(QStringLiteral("보관함 연결"), [this, spool] { m_log.setSpool(spool); });
}

void CallRecorder::setPointReached(std::function<void(const QString& point)> reached) {
  m_logLane->post(QStringLiteral("시험 지점"), [this, reached = std::move(reached)] { m_log.pointReached = reached; });
}

TCallerData CallRecorder::lookUpOnLane(const QString& number) {
  if (!m_lookup) return TCallerData();
  const auto brief = briefOn(*m_lookupLane);
  return m_lookup(number);
}

CallRecorder::Outcome CallRecorder::RecordIncomingCall(const IncomingCall& call) {
  const Busy busy(m_busy);
  return recordKept(call.kept ? *call.kept : m_intake.keep(call));
}

CallRecorder::Outcome CallRecorder::RecordIncomingSms(const IncomingSms& sms) {
  const Busy busy(m_busy);
  return recordKept(sms.kept ? *sms.kept : m_intake.keep(sms));
}

CallRecorder::Outcome CallRecorder::recordKept(const KeptCall& kept) {
  if (unusableText)
    for (const QString& problem : kept.problems) unusableText(problem);
  if (kept.ignored) return Outcome::Ignored;
  if (!m_spool) return recordStraight(kept);
  // Written by a slice before its recording came to it (the recording's
  // thread was busy meanwhile): its row is in the log, and it is still a
  // new call.
  const auto early = m_writtenEarly.constFind(kept.entry);
  const bool writtenEarly = early != m_writtenEarly.cend();
  const bool appendedEarly = writtenEarly && early.value();
  if (writtenEarly)
    m_writtenEarly.erase(early);
  else
    m_recorded.emplace(kept.entry, Recorded());
  // A later event of a call this run wrote (or of one waiting in the spool)
  // waits behind it in the spool, and its slice sets the logged row's mark;
  // one a slice found logged before its recording came is done.
  const bool writtenHere = kept.carrierKey && m_loggedKeys.contains(kept.row.callKey);
  if (kept.laterEvent || (writtenHere && !appendedEarly)) {
    if (!writtenEarly) writeUnlessBehind();
    return Outcome::Updated;
  }
  ToShow call{++m_nextId, writtenEarly ? QString() : kept.entry, kept.row};
  call.since.start();
  call.writtenEarly = writtenEarly;
  // Any other carrier's key is a later event of a logged call when the log
  // holds it, unless a slice of this run wrote this very call before its
  // recording came to it: that one is still a new call, popped up and
  // announced.
  call.askingLog = kept.carrierKey && !appendedEarly;
  call.lookingUp = kept.looksUp;
  call.shown = std::make_shared<std::atomic<bool>>(false);
  m_toShow.push_back(call);
  const qint64 id = call.id;
  // A question a lane comes to only after its call was shown (the lane
  // behind a backlog, the share failing) is not asked: the call's slice
  // looks its caller up and finds its key.
  if (call.lookingUp) {
    m_lookupLane->post<CallRow>(
        QStringLiteral("발신자 조회"),
        [this, row = call.row, shown = call.shown] {
          CallRow found = row;
          if (*shown)
            found.lookUpLater = true;
          else
            lookUpCaller(found, [this](const QString& number) { return lookUpOnLane(number); });
          return found;
        },
        [this, id, entry = call.entry](CallRow found) { lookedUp(id, entry, found); });
  }
  if (call.askingLog) {
    m_logLane->post<bool>(
        QStringLiteral("수신내역(SLCIDT.DBF) 확인"),
        [this, key = call.row.callKey, shown = call.shown] {
          if (*shown) return false;
          const auto brief = briefOn(*m_logLane);
          try {
            return m_log.holdsKey(key);
          } catch (const Failure&) {
            // The log cannot be asked now (out of reach, or another PC
            // holds it): the call is shown as a new one, and its slice
            // finds the key.
            return false;
          }
        },
        [this, id](bool logged) { logAnswered(id, logged); });
  }
  // What the lanes have not answered yet, the call's waiting row shows
  // without: at once, and again as each answer comes.
  if (ToShow* waiting = toShow(id); waiting && !waiting->askingLog) showWaitingRow(*waiting);
  showReady();
  // Inline, every answer has come by now, and the outcome is known.
  return m_laterEventShown == id ? Outcome::Updated : Outcome::Logged;
}

CallRecorder::Outcome CallRecorder::recordStraight(const KeptCall& kept) {
  // Straight into the log, on the caller's thread: a failure ends the
  // recording, the call with it.
  CallRow row = kept.row;
  if (kept.carrierKey) {
    const std::optional<LoggedRow> logged = m_logLane->callAndWait<std::optional<LoggedRow>>(
        QStringLiteral("수신내역(SLCIDT.DBF) 갱신"), [this, &row] {
          const auto brief = briefOn(*m_logLane);
          return m_log.markLogged(row.callKey, row.bufferMark);
        });
    if (logged) {
      if (rowChanged) rowChanged(*logged);
      return Outcome::Updated;
    }
  }
  if (kept.looksUp) {
    row.caller = m_lookup ? m_lookup(row.received) : TCallerData();
    row.memo = row.status == u"S" ? smsMemo(row.caller.Name, row.message) : row.caller.Memo;
    row.lookUpLater = false;
  }
  const LoggedRow appended = m_logLane->callAndWait<LoggedRow>(QStringLiteral("수신내역(SLCIDT.DBF) 저장"), [this, &row] {
    const auto brief = briefOn(*m_logLane);
    return m_log.readRow(m_log.append(row), true);
  });
  if (rowAppended) rowAppended(appended);
  if (showCallPopup) showCallPopup(newCallPopup(row));
  return Outcome::Logged;
}

CallRecorder::ToShow* CallRecorder::toShow(qint64 id) {
  for (ToShow& call : m_toShow)
    if (call.id == id) return &call;
  return nullptr;
}

void CallRecorder::lookedUp(qint64 id, const QString& entry, const CallRow& found) {
  ToShow* call = toShow(id);
  if (!call) {
    // Shown already without its caller: the caller joins its spool entry
    // and its waiting row, unless a slice wrote it meanwhile (and looked
    // its caller up itself).
    if (entry.isEmpty() || found.lookUpLater || !m_spool->holds(entry)) return;
    m_spool->replace(entry, found);
    if (rowWaiting) rowWaiting(found, m_spool->isHeld(entry));
    return;
  }
  call->row.caller = found.caller;
  call->row.memo = found.memo;
  call->row.lookUpLater = found.lookUpLater;
  call->lookingUp = false;
  // A failed write keeps the call without its caller on disk, who is then
  // looked up again when it is written.
  if (!call->entry.isEmpty() && !found.lookUpLater) m_spool->replace(call->entry, call->row);
  if (call->rowShown) showWaitingRow(*call);
  showReady();
}

void CallRecorder::logAnswered(qint64 id, bool logged) {
  ToShow* call = toShow(id);
  // Shown as a new call already: its slice finds the key and sets the mark.
  if (!call) return;
  call->askingLog = false;
  call->laterEvent = logged;
  if (!logged && call->lookingUp) showWaitingRow(*call);
  showReady();
}

void CallRecorder::showWaitingRow(ToShow& call) {
  if (call.writtenEarly) return;
  call.rowShown = true;
  if (rowWaiting) rowWaiting(call.row, m_spool->isHeld(call.entry));
}

void CallRecorder::showReady() {
  if (m_showing) return;
  const Busy showing(m_showing);
  while (!m_toShow.empty()) {
    const ToShow& front = m_toShow.front();
    const bool answered = !front.lookingUp && !front.askingLog;
    if (!answered && !front.since.hasExpired(kLookupWait.count())) break;
    const ToShow call = front;
    m_toShow.pop_front();
    show(call);
  }
  arm();
}

void CallRecorder::arm() {
  if (!m_deadline) return;
  if (m_toShow.empty()) {
    m_deadline->stop();
    return;
  }
  const qint64 waited = m_toShow.front().since.elapsed();
  m_deadline->start(int(std::clamp<qint64>(kLookupWait.count() - waited, 0, kLookupWait.count())));
}

void CallRecorder::show(const ToShow& call) {
  *call.shown = true;
  if (call.laterEvent) {
    // Its slice sets the logged row's mark, as for every later event.
    m_laterEventShown = call.id;
    writeUnlessBehind();
    return;
  }
  const Busy busy(m_busy);
  if (!call.rowShown && !call.writtenEarly && rowWaiting) rowWaiting(call.row, m_spool->isHeld(call.entry));
  if (call.writtenEarly) {
    // Its row is in the log already: the grid holds its key, or takes it
    // waiting until the slice's row comes.
    if (rowWaiting) rowWaiting(call.row, false);
    if (showCallPopup) showCallPopup(newCallPopup(call.row, call.lookingUp));
    return;
  }
  if (showCallPopup) showCallPopup(newCallPopup(call.row, call.lookingUp));
  // Its recording is remembered until a slice writes it; a slice that
  // leaves it waiting tells.
  if (const auto recorded = m_recorded.find(call.entry); recorded != m_recorded.end())
    recorded->second.shown = call.row;
  if (m_spoolFailure.isEmpty() && !m_waitsItsTurn)
    writeSpooled();
  else
    tellLeftWaiting();
}

void CallRecorder::tellLeftWaiting() {
  if (m_spoolFailure.isEmpty() && !m_waitsItsTurn) return;
  for (auto& [entry, recorded] : m_recorded) {
    if (!recorded.shown || recorded.toldWaiting) continue;
    recorded.toldWaiting = true;
    if (callLeftWaiting) callLeftWaiting(*recorded.shown, m_spool->isHeld(entry));
  }
}

void CallRecorder::writeUnlessBehind() {
  // While the calls before it wait (the log out of reach, or held by
  // another PC), a call waits behind them for the next writeSpooled the
  // window has set: a try at each call would meet a lock's wait or a
  // failing share's at every one, and fall further behind the more calls
  // come.
  if (m_spoolFailure.isEmpty() && !m_waitsItsTurn) writeSpooled();
}

QString CallRecorder::writeSpooled(qsizetype limit) {
  if (!m_spool || m_writing) return QString();
  m_writing = true;
  m_logLane->post<SharedCallLog::Slice>(
      QStringLiteral("수신내역(SLCIDT.DBF) 저장"),
      [this, limit] {
        const auto brief = briefOn(*m_logLane);
        return m_log.writeSpooled(limit);
      },
      [this](SharedCallLog::Slice slice) { sliceWritten(slice); });
  return m_writing || m_waitsItsTurn ? QString() : m_spoolFailure;
}

void CallRecorder::sliceWritten(const SharedCallLog::Slice& slice) {
  m_writing = false;
  m_spoolFailure = slice.failure;
  m_waitsItsTurn = slice.waitsItsTurn;
  {
    // Waiting rows settle in the grid meanwhile: its row events keep quiet.
    const Busy busy(m_busy);
    for (const SharedCallLog::Written& written : slice.written) spooledCallWritten(written);
  }
  tellLeftWaiting();
  if (sliceDone) sliceDone();
}

void CallRecorder::spooledCallWritten(const SharedCallLog::Written& written) {
  rememberLogged(written.call.row.callKey);
  // A call of this run whose recording is still to come announces itself
  // then; an earlier run's is old news, shown without a pop-up.
  if (written.call.ours && m_recorded.erase(written.call.name) == 0)
    m_writtenEarly.insert(written.call.name, written.appended);
  // The grid shows the row that holds the call, appended now or found:
  // one found was written by a slice cut short, which the grid may lack.
  if (callWritten) callWritten(written.call.row.callKey, written.row);
}

void CallRecorder::rememberLogged(const QString& callKey) {
  if (callKey.isEmpty() || m_loggedKeys.contains(callKey)) return;
  m_loggedKeys.insert(callKey);
  m_loggedOrder.push_back(callKey);
  if (m_loggedOrder.size() <= kLoggedKeysRemembered) return;
  m_loggedKeys.remove(m_loggedOrder.front());
  m_loggedOrder.pop_front();
}

QString CallRecorder::RecordCopy(const CallCopy& copy) {
  const Busy busy(m_busy);
  TCallerData caller;
  caller.CustomerNo = copy.customerNo;
  caller.Name = copy.name;
  caller.Address1 = copy.address;  // already joined
  caller.Mode = copy.kind;
  const QString key = m_intake.newKey();
  // Without its memo the copy of a customer's call would pop up as an
  // unregistered caller's.
  const CallRow row{copy.dateTimeText, copy.displayedNumber, copy.lineLabel, caller, copy.received, copy.memo,
                    copy.bufferMark,   copy.status,          key};
  m_logLane->callAndWait(QStringLiteral("수신내역(SLCIDT.DBF) 복사"), [this, &row] { m_log.append(row); });
  return key;
}

CallRecorder::Fetched CallRecorder::keepFetched(const FetchedCall& fetched) {
  if (!m_spool) return Fetched::NotKept;
  QStringList problems;
  const QString callKey = usableCallKey(fetched.callKey, &problems);
  if (m_spool->holdsKey(callKey)) return m_spool->heldCount() == 0 ? Fetched::Already : Fetched::NotKept;
  const QString number = usableCallText(fetched.callerNumber, QStringLiteral("전화번호"), &problems).trimmed();
  const QString message = fetched.isMessage ? usableCallText(fetched.messageText, QStringLiteral("문자내용"), &problems)
                                            : QString();
  CallRow row{m_intake.realDateTime(fetched.dateTimeText, problems),
              xFormatPhone(number),
              usableCallText(fetched.calledLine, QStringLiteral("회선"), &problems),
              TCallerData(),
              number,
              fetched.isMessage ? smsMemo(QString(), message) : QString(),
              QStringLiteral("B"),
              fetched.isMessage ? QStringLiteral("S") : QStringLiteral("T"),
              callKey,
              message,
              // Looked up as its slice writes it, whatever the number's length.
              true,
              m_intake.now()};
  row.fetched = true;
  if (unusableText)
    for (const QString& problem : problems) unusableText(problem);
  const QString entry = m_spool->add(row);
  // Its recording is this: once written it is no new call to announce.
  m_recorded.emplace(entry, Recorded());
  const bool held = m_spool->isHeld(entry);
  if (rowWaiting) rowWaiting(row, held);
  return held ? Fetched::NotKept : Fetched::Kept;
}

bool CallRecorder::keptHere(const QString& callKey) const { return m_intake.keptKey(callKey); }
