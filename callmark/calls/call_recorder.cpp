#include "callmark/calls/call_recorder.h"

#include "office/agency/record_keys.h"
#include "callmark/calls/line_labels.h"
#include "platform/dbf/table.h"
#include "foundation/routines/format_routines.h"
#include "platform/text/cp949.h"

namespace {

const QString kWithheld = QStringLiteral("발신자표시제한");
constexpr int kLookedUpLength = 8;  // shorter numbers are extensions, services and the like
constexpr int kShortLength = 3;

// Sets a flag for the length of a scope, however it is left.
class Busy {
 public:
  explicit Busy(bool& flag) : m_flag(flag) { m_flag = true; }
  ~Busy() { m_flag = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& m_flag;
};

// The memo of a text message: its sender's name, then the message.
QString smsMemo(const QString& name, const QString& message) {
  return QStringLiteral(" 고 객 명: ") + name + QStringLiteral("\r\n\r\n") + withCrLfLineEnds(message);
}

QString joinedAddress(const TCallerData& caller) {
  return caller.Address1.trimmed() + u' ' + caller.Address2.trimmed();
}

}  // namespace

// One row of the call log, as it is appended.
struct CallRecorder::Row {
  QString dateTimeText;
  QString displayedNumber;  // CIDTELE
  QString lineLabel;        // CIDLINE
  TCallerData caller;       // CIDSERI, CIDNAME, CIDADDR, CIDMODE
  QString received;         // CIDDATA
  QString memo;             // CIDMEMO
  QString bufferMark;       // CIDBUFF
  QString status;           // CIDSTAT
  QString callKey;          // CIDSNUM
};

CallRecorder::CallRecorder(dbf::Table& callLog, std::function<TCallerData(const QString& number)> lookup)
    : m_callLog(callLog), m_lookup(std::move(lookup)), m_clock([] { return QDateTime::currentDateTime(); }) {}

CallRecorder::Outcome CallRecorder::RecordIncomingCall(const IncomingCall& call) {
  const Busy busy(m_busy);
  if (!call.callKey.isEmpty() && updateLoggedCall(call.callKey, call.bufferMark)) return Outcome::Updated;

  const QString number = call.number.trimmed();
  const bool withheld = number.isEmpty() || number == u"?";
  TCallerData caller;
  if (withheld) {
    if (m_rules.ignoreWithheld) return Outcome::Ignored;
  } else if (number.size() >= kLookedUpLength) {
    if (m_lookup) caller = m_lookup(number);
  } else {
    if (number.size() < kShortLength && m_rules.ignoreShort) return Outcome::Ignored;
    if (m_rules.markSpam) caller.Memo = QStringLiteral("스팸");
  }

  Row row{call.dateTimeText,
          withheld ? kWithheld : xFormatPhone(number),
          lineLabel(m_rules.lineNames, call.port, call.line, call.lineLabel),
          caller,
          number,
          caller.Memo,
          call.bufferMark,
          QStringLiteral("T"),
          call.callKey.isEmpty() ? m_keys.next(m_clock()) : call.callKey};
  announce(append(row), {QStringLiteral("C"), row.memo, row.dateTimeText, number, row.bufferMark, row.status,
                         caller.CustomerNo, caller.Mode, row.lineLabel, row.callKey, caller.Name,
                         row.displayedNumber, joinedAddress(caller)});
  return Outcome::Logged;
}

CallRecorder::Outcome CallRecorder::RecordIncomingSms(const IncomingSms& sms) {
  const Busy busy(m_busy);
  const TCallerData caller = m_lookup ? m_lookup(sms.callerNumber) : TCallerData();
  Row row{sms.dateTimeText,
          xFormatPhone(sms.callerNumber),
          sms.calledNumber,
          caller,
          sms.callerNumber,
          smsMemo(caller.Name, sms.messageText),
          QString(),
          QStringLiteral("S"),
          sms.callKey};
  announce(append(row), {QStringLiteral("C"), row.memo, row.dateTimeText, sms.callerNumber, QString(), row.status,
                         caller.CustomerNo, caller.Mode, row.lineLabel, row.callKey, caller.Name,
                         row.displayedNumber, joinedAddress(caller)});
  return Outcome::Logged;
}

QString CallRecorder::RecordCopy(const CallCopy& copy) {
  const Busy busy(m_busy);
  TCallerData caller;
  caller.CustomerNo = copy.customerNo;
  caller.Name = copy.name;
  caller.Address1 = copy.address;  // already joined
  caller.Mode = copy.kind;
  const QString key = m_keys.next(m_clock());
  // Without its memo the copy of a customer's call would pop up as an
  // unregistered caller's.
  append({copy.dateTimeText, copy.displayedNumber, copy.lineLabel, caller, copy.received, copy.memo, copy.bufferMark,
          copy.status, key});
  return key;
}

bool CallRecorder::RecordFetched(const FetchedCall& fetched) {
  const Busy busy(m_busy);
  if (findKey(fetched.callKey)) return false;
  const TCallerData caller = m_lookup ? m_lookup(fetched.callerNumber.trimmed()) : TCallerData();
  const QString memo = fetched.isMessage ? smsMemo(caller.Name, fetched.messageText) : caller.Memo;
  append({fetched.dateTimeText, xFormatPhone(fetched.callerNumber), fetched.calledLine, caller, fetched.callerNumber,
          memo, QStringLiteral("B"), fetched.isMessage ? QStringLiteral("S") : QStringLiteral("T"), fetched.callKey});
  return true;
}

// The key names a logged call when a row holds exactly that key (a seek
// alone would also take a longer key that begins with it).
bool CallRecorder::findKey(const QString& callKey) {
  selectTag(m_callLog, QStringLiteral("CIDSNUM"));
  return m_callLog.seek(callKey) && m_callLog.text(u"CIDSNUM").trimmed() == callKey;
}

bool CallRecorder::updateLoggedCall(const QString& callKey, const QString& bufferMark) {
  if (!findKey(callKey)) return false;
  m_callLog.lockRecord();
  m_callLog.setText(u"CIDBUFF", bufferMark);
  m_callLog.commit();
  m_callLog.unlockRecord();
  if (rowChanged) rowChanged(m_callLog.recNo());
  return true;
}

qint64 CallRecorder::append(const Row& row) {
  // A text the log cannot hold is refused before the row is appended, so a
  // failed recording leaves no blank row behind.
  for (const QString& text : {row.displayedNumber, row.lineLabel, row.caller.CustomerNo, row.caller.Name,
                              joinedAddress(row.caller), row.received, row.memo, row.callKey})
    cp949::encode(text);
  selectTag(m_callLog, QStringLiteral("CIDDATE"));
  m_callLog.append();
  m_callLog.setText(u"CIDDATE", row.dateTimeText.left(10));
  m_callLog.setText(u"CIDTIME", row.dateTimeText.mid(11, 5));
  m_callLog.setText(u"CIDTELE", row.displayedNumber);
  m_callLog.setText(u"CIDSERI", row.caller.CustomerNo);
  m_callLog.setText(u"CIDNAME", row.caller.Name);
  m_callLog.setText(u"CIDADDR", joinedAddress(row.caller));
  m_callLog.setText(u"CIDMODE", row.caller.Mode);
  m_callLog.setText(u"CIDLINE", row.lineLabel);
  m_callLog.setText(u"CIDDATA", row.received);
  m_callLog.setText(u"CIDMEMO", row.memo);
  m_callLog.setText(u"CIDBUFF", row.bufferMark);
  m_callLog.setText(u"CIDSTAT", row.status);
  m_callLog.setText(u"CIDSNUM", row.callKey);
  m_callLog.commit();
  m_callLog.unlockRecord();
  rememberLogCount();
  return m_callLog.recNo();
}

void CallRecorder::rememberLogCount() { m_lastSeenCount = m_callLog.recordCount(); }

QList<qint64> CallRecorder::takeNewRecords() {
  const qint64 count = m_callLog.recordCount();
  QList<qint64> added;
  for (qint64 recNo = m_lastSeenCount + 1; recNo <= count; ++recNo) {
    m_callLog.go(recNo);
    if (!m_callLog.isDeleted()) added.append(recNo);
  }
  m_lastSeenCount = count;
  return added;
}

void CallRecorder::announce(qint64 recNo, const CallPopup& popup) {
  if (rowAppended) rowAppended(recNo);
  if (showCallPopup) showCallPopup(popup);
}

QString withCrLfLineEnds(const QString& text) {
  QString result;
  result.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) result += u'\r';
    result += text[i];
  }
  return result;
}
