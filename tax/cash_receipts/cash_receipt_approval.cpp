/*
 * Sends cash-receipt issues, cancels and network cancels to the approval service through the
 * vendor library, and reads its fixed-position replies. Issue, cancel and network cancel build
 * their arguments with requestOf and meet in send, which holds back what the settings or the
 * number forbid; request then prepares the library and waits, and answer cuts the reply apart.
 * What came of the last attempt stays in m_lastAnswer, in the form cashAnswerOutcome judges.
 * Server, port and certificate are read once, at construction. The merchant number and host kept
 * in m_under, when present, take part in deciding how and whether a request goes.
 */
#include "tax/cash_receipts/cash_receipt_approval.h"

#include "foundation/journal/same_service.h"
#include "foundation/journal/sent_under.h"
#include "foundation/net/peer_wait.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "office/settings/trusted_files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "platform/vendor/cash_approval_library.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/identity/office_identity.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

namespace {

const QString kCashReceiptApprovalSection = QStringLiteral("ECASH");
const QString kDefaultMerchantNo = QStringLiteral("000-00-00000");
const QString kCorpCode = QStringLiteral("583");
const QString kAccepted = QStringLiteral("0000");
const QString kWaitText = QStringLiteral("현금영수증 승인 서버");

// Creates the LOG folder even when only reading, so that a later save finds it there.
QString cashReceiptApprovalSettingsFile(const QString& dataFolder) {
  const QString folder = QDir(dataFolder).filePath(QStringLiteral("LOG"));
  QDir().mkpath(folder);
  return QDir(folder).filePath(QStringLiteral("SLECASH.INI"));
}

QString read(const QString& dataFolder, const char* key, const QString& fallback) {
  return ini::readValue(cashReceiptApprovalSettingsFile(dataFolder), kCashReceiptApprovalSection, QString::fromLatin1(key), fallback);
}

QString logFile() {
  const QString folder = QDir(programFolder()).filePath(QStringLiteral("DOC"));
  QDir().mkpath(folder);
  return QDir(folder).filePath(QStringLiteral("TEST.TXT"));
}

// One clock for all links of the process; nullptr means the system's time.
CashStampClock g_stampClock = nullptr;

QString nowStamp() {
  return (g_stampClock ? g_stampClock() : QDateTime::currentDateTime()).toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Bytes [from, from + length) of a CP949 reply as text.
QString field(const QByteArray& reply, int from, int length) { return cp949::decode(reply.mid(from, length)); }

// Whatever is not the personal kind after trimming, an empty text included, goes as 1.
qint32 kindCode(const QString& kind) { return kind.trimmed() == cash_receipt::kPersonal ? 0 : 1; }

// The identification number as sent: its digits, none when it has none.
QString sentIdNo(const QString& idNo) {
  // The digit test comes first because a number without digits would otherwise come out as "0". So
  // "12-34" gives "1234", while "-" gives an empty text, which send takes as the sign to hold the
  // request back.
  return idNo.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? xDigitsOnly(idNo, false) : QString();
}

// The arguments every approval, cancel and network cancel sends.
vendor::CashApprovalRequest requestOf(const QString& idNo, const QString& kind, qint32 supply, qint32 vat,
                                      qint32 cancel, const QString& stamp) {
  // The original approval number, its date and the reason are not set here; callers that cancel
  // something fill them in afterwards. cancel is 0 for an issue and 1 for a cancel, also when a
  // network cancel names one.
  vendor::CashApprovalRequest args;
  args.supply = supply;
  args.vat = vat;
  args.kind = kindCode(kind);
  args.cancel = cancel;
  args.idNo = sentIdNo(idNo);
  args.stamp = stamp;
  return args;
}

}  // namespace

// A bad setting does not stop construction: the reason is kept in m_refusal, and sending or
// checking the registration reports it.
CashReceiptApprovalLink::CashReceiptApprovalLink(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {
  LoadMerchantNo();
  m_server = read(m_dataFolder, "SERVER", QString()).trimmed();
  bool ok = false;
  const int port = read(m_dataFolder, "PORT", QStringLiteral("5500")).trimmed().toInt(&ok);
  // "5500" stands in for a missing entry only. An entry such as "abc" or "70000" fails this test
  // and leaves m_port at its initial value.
  if (ok && port > 0 && port < 65536) m_port = port;
  const QString certFile = read(m_dataFolder, "CERTFILE", QString()).trimmed();
  m_refusal = trustedFileRefusal(certFile, m_dataFolder, QStringLiteral("SLECASH.INI [ECASH] CERTFILE"));
  if (!m_refusal.isEmpty()) m_refusal.prepend(QStringLiteral("인증서파일 거부: "));
  // Only one reason is kept, and a refused certificate file goes before a missing server.
  if (m_refusal.isEmpty() && m_server.isEmpty())
    m_refusal = QStringLiteral(
        "승인서버 미설정: 현금영수증 승인 서버의 주소가 설정되지 않아 보내지 않습니다. "
        "자료폴더 LOG/SLECASH.INI [ECASH] SERVER에 서버 주소를 적으십시오 (다음 전송부터 쓰입니다).");
  // The library is made even when sending is refused, since failureText and answer use it without
  // a null test. A refused certificate file is not passed on to it.
  m_library = vendor::newCashApprovalLibrary(m_refusal.isEmpty() ? certFile : QString());
}

CashReceiptApprovalLink::CashReceiptApprovalLink() : CashReceiptApprovalLink(xDataPath()) {}

CashReceiptApprovalLink::~CashReceiptApprovalLink() = default;

// Keeps two forms: the text as written, which settingsRefusal checks, and the number that is sent,
// trimmed and without hyphens, so "123-45-67890" goes as "1234567890".
void CashReceiptApprovalLink::LoadMerchantNo() {
  MerchantNoText = read(m_dataFolder, "NO", kDefaultMerchantNo);
  MerchantNo = MerchantNoText.trimmed().remove(u'-');
}

bool CashReceiptApprovalLink::CheckMerchantNo(const QString& typed) { return merchantNumberRefusal(typed).isEmpty(); }

// Reads the number back whatever the save came to, so that the link holds what the file now says,
// also when a clash kept another value. Server, port and certificate are not read again; a changed
// one needs a new link.
IdentitySave CashReceiptApprovalLink::SaveMerchantNo(const QString& shown, const QString& typed,
                                                     const ClashQuestion& ask) {
  const IdentitySave saved = saveIdentityFields(cashReceiptApprovalSettingsFile(m_dataFolder),
                                                kCashReceiptApprovalSection, {{QStringLiteral("NO"), shown, typed}}, ask);
  LoadMerchantNo();
  return saved;
}

// Gives an empty text for a code it does not list, 0 included.
QString CashReceiptApprovalLink::codeText(qint32 code) {
  switch (code) {
    case vendor::kCashApprovalSendError: return QStringLiteral("송신에러");
    case vendor::kCashApprovalTimeout: return QStringLiteral("시간초과");
    case vendor::kCashApprovalMessageError: return QStringLiteral("전문생성오류");
    case vendor::kCashApprovalCipherError: return QStringLiteral("전문암호화");
    case vendor::kCashApprovalAutoCancelled: return QStringLiteral("자동취소");
    default: return {};
  }
}

// Asks the library about its last request, so it must be called before another one is made.
QString CashReceiptApprovalLink::failureText(qint32 code) const {
  // The library's send error after the request left is a connection that
  // broke before an answer came: the request may have been taken, nothing
  // failed to go out.
  if (code == vendor::kCashApprovalSendError && m_library->lastRequestLeft()) return QStringLiteral("연결 끊김");
  if (code != vendor::kCashApprovalCipherError) return codeText(code);
  // A problem not named here drops through to the general cipher text.
  switch (m_library->lastTlsProblem()) {
    case net::TlsProblem::Untrusted: return QStringLiteral("인증서 신뢰불가");
    case net::TlsProblem::Expired: return QStringLiteral("인증서 기간만료");
    case net::TlsProblem::NotYetValid: return QStringLiteral("인증서 기간시작전");
    case net::TlsProblem::WrongHost: return QStringLiteral("인증서 주소불일치");
    case net::TlsProblem::Other: break;
  }
  return codeText(code);
}

// Runs before each request because the library keeps these values between calls and the merchant
// number can differ from one request to the next. The registration check returns early and does
// not set SetJumCode.
void CashReceiptApprovalLink::prepare(const QString& merchantNo, bool forRegistration) {
  m_library->SetServerA(m_server, m_port);
  m_library->SetLogFileA(1, logFile());
  if (forRegistration) {
    m_library->SetBussinessCode(merchantNo);
    m_library->SetEncrypt(QStringLiteral("N"));
    m_library->SetCorpNum(kCorpCode);
    return;
  }
  m_library->SetEncrypt(QStringLiteral("N"));
  m_library->SetBussinessCode(merchantNo);
  m_library->SetCorpNum(kCorpCode);
  m_library->SetJumCode(merchantNo);
}

// A merchant number kept in m_under wins over the current setting, so a request tied to an earlier
// number still goes out under it after the setting was changed. settingsRefusal makes the same
// choice and must stay in step with this.
qint32 CashReceiptApprovalLink::request(bool networkCancel, vendor::CashApprovalRequest& args, QByteArray& reply) {
  const QString merchant = identityPart(m_under, QStringLiteral("M"));
  prepare(merchant.isEmpty() ? MerchantNo : merchant, false);
  // Filled with spaces to the full reply size, so that the fixed positions exist and parts left
  // unwritten trim to nothing.
  reply = QByteArray(vendor::CashApprovalLibrary::kRequestReplySize, ' ');
  // Starts as a failure: if the call below never ran, 0 would read as an answer from the service.
  qint32 code = vendor::kCashApprovalSendError;
  // The call writes to code and to the caller's reply and args by reference, so it must be over
  // when awaitPeer returns.
  awaitPeer(kWaitText, [&](const net::StopFlag&) {
    code = networkCancel ? m_library->CaUserCancelRequest(reply, args) : m_library->CaUserRequest(reply, args);
  });
  return code;
}

QString CashReceiptApprovalLink::newStamp() { return nowStamp(); }

void setCashStampClock(CashStampClock clock) { g_stampClock = clock; }

// False covers both a refusal and an unknown end, and only m_lastAnswer tells them apart. For an
// issue, code 0 with result "8001" comes to NotDone, while a time-out after the request left
// matches no rule and comes to Unknown, which calls for a network cancel.
bool CashReceiptApprovalLink::answer(qint32 code, const QByteArray& reply, QString& approvalNo, QString& message) {
  // A request that never left this PC (no server set, the connection
  // refused, the server's certificate refused) is one the service cannot
  // have acted on.
  const bool sent = code == vendor::kCashApprovalSent;
  m_lastAnswer = {code, sent ? field(reply, 29, 4) : QString(), !sent && !m_library->lastRequestLeft()};
  if (code != vendor::kCashApprovalSent) {
    approvalNo.clear();
    message = failureText(code);
    return false;
  }
  // Positions count bytes of the CP949 reply, in which a Korean letter takes two, so the cut is
  // made before decoding: approval number at 0 to 8, result code at 29 to 32, message at 33 to 52.
  approvalNo = field(reply, 0, 9);
  message = field(reply, 33, 20).trimmed();
  return field(reply, 29, 4) == kAccepted;
}

// An empty stamp is filled in and handed back whatever the result, because NetCancel must send the
// same stamp to name this request. A stamp passed in is used as it stands.
bool CashReceiptApprovalLink::IssueCashReceipt(const QString& idNo, const QString& kind, qint32 supply, qint32 vat,
                                               QString& approvalNo, QString& message, QString& stamp) {
  if (stamp.isEmpty()) stamp = nowStamp();
  vendor::CashApprovalRequest args = requestOf(idNo, kind, supply, vat, 0, stamp);
  return send(false, args, approvalNo, message);
}

// The stamp belongs to the cancel itself; the receipt being cancelled is named by its approval
// number and date.
bool CashReceiptApprovalLink::CancelCashReceipt(const QString& origApprovalNo, const QString& origDate,
                                                const QString& idNo, const QString& kind, qint32 supply, qint32 vat,
                                                const QString& reason, QString& approvalNo, QString& message,
                                                QString& stamp) {
  if (stamp.isEmpty()) stamp = nowStamp();
  vendor::CashApprovalRequest args = requestOf(idNo, kind, supply, vat, 1, stamp);
  args.origApprovalNo = origApprovalNo;
  // Expects the form YYYY-MM-DD: the characters at positions 4 and 7 are skipped, giving YYYYMMDD.
  // A date without separators would lose digits.
  args.origDate = origDate.mid(0, 4) + origDate.mid(5, 2) + origDate.mid(8, 2);
  args.reason = reason;
  return send(false, args, approvalNo, message);
}

// Takes the identification number, amounts and stamp of the request to undo, and never makes a
// stamp of its own. An empty origApprovalNo means that request was an issue; otherwise it was a
// cancel, whose original number and date are sent too.
bool CashReceiptApprovalLink::NetCancel(const QString& idNo, const QString& kind, qint32 supply, qint32 vat,
                                        const QString& stamp, QString& approvalNo, QString& message,
                                        const QString& origApprovalNo, const QString& origDate) {
  vendor::CashApprovalRequest args = requestOf(idNo, kind, supply, vat, origApprovalNo.isEmpty() ? 0 : 1, stamp);
  if (!origApprovalNo.isEmpty()) {
    args.origApprovalNo = origApprovalNo;
    args.origDate = origDate.mid(0, 4) + origDate.mid(5, 2) + origDate.mid(8, 2);
  }
  return send(true, args, approvalNo, message);
}

// A number without a digit is never sent (it would go as "0"): the row
// fails without a request.
bool CashReceiptApprovalLink::send(bool networkCancel, vendor::CashApprovalRequest& args, QString& approvalNo,
                                   QString& message) {
  const QString refusal = settingsRefusal();
  if (args.idNo.isEmpty() || !refusal.isEmpty()) {
    // The code of 0 does not count as an answer here: cashAnswerOutcome looks at notSent first, so
    // the row comes to "not sent" and NotDone.
    m_lastAnswer = {0, {}, true};
    approvalNo.clear();
    // The row's result field holds the refusal's first words whole.
    message = refusal.isEmpty() ? kNoIdNumberMessage : refusal.section(u':', 0, 0);
    return false;
  }
  QByteArray reply;
  // answer takes reply by reference, so it reads what request has filled in, in whatever order the
  // arguments are evaluated.
  return answer(request(networkCancel, args, reply), reply, approvalNo, message);
}

QString cashHostSetting() { return QStringLiteral("SLECASH.INI의 SERVER"); }

// The order decides which reason the user sees: the merchant number, then a differing host, then
// the certificate or missing server. The host is reported only when m_refusal is empty, as
// comparing it with a server that is not set would hide the real reason.
QString CashReceiptApprovalLink::settingsRefusal() const {
  const QString kept = identityPart(m_under, QStringLiteral("M"));
  const QString merchant = merchantNumberRefusal(kept.isEmpty() ? MerchantNoText : kept);
  if (!merchant.isEmpty()) return merchant;
  if (const QString host = otherHostRefusal(); m_refusal.isEmpty() && !host.isEmpty())
    return QStringLiteral("승인서버 다름: ") + host;
  return m_refusal;
}

// Without a host in m_under there is nothing to compare, and the request may go to the server now
// set.
QString CashReceiptApprovalLink::otherHostRefusal() const {
  const QString host = identityPart(m_under, QStringLiteral("H"));
  if (host.isEmpty() || servesHost(m_dataFolder, QString::fromUtf16(kCashService), host, m_server)) return {};
  return hostRefusal(m_dataFolder, {QString::fromUtf16(kCashService), cashHostSetting(), host, m_server});
}

// Checks the number as typed, without saving it, and leaves m_lastAnswer alone. The result is a
// text for the user whose first word tells success from error.
QString CashReceiptApprovalLink::CheckRegistration(const QString& typed) {
  if (!m_refusal.isEmpty()) return QStringLiteral("오류: ") + m_refusal;
  if (const QString refusal = merchantNumberRefusal(typed); !refusal.isEmpty()) return QStringLiteral("오류: ") + refusal;
  prepare(xDigitsOnly(typed, false), true);
  QByteArray reply(vendor::CashApprovalLibrary::kRegistrationReplySize, ' ');
  qint32 sent = 0;
  awaitPeer(kWaitText, [&](const net::StopFlag&) { sent = m_library->CaAuthOpenRequestA(reply); });
  // No answer came (no server, time-out, TLS): the reply holds nothing to read.
  if (sent < 0) return QStringLiteral("오류: %1 (%2)").arg(failureText(sent)).arg(sent);
  // This reply is laid out differently from a request's: text at 0 to 19, result code at 20 to 23,
  // message at 24 to 43. A reply left blank gives an empty code, which is not "0000" and so counts
  // as an error.
  const QString code = field(reply, 20, 4).trimmed();
  if (code != kAccepted) return QStringLiteral("오류: ") + field(reply, 24, 20).trimmed() + QStringLiteral(" (") + code + u')';
  return QStringLiteral("정상: ") + field(reply, 0, 20).trimmed();
}
