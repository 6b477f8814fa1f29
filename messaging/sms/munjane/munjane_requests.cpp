/*
 * Builds the form posts for login, balance, single send and batch send, uploads pictures, and
 * splits the replies at "|" into structs. Failed balance and send requests come back as made-up
 * replies in the provider's own format, so the reading functions need no separate path for them.
 * For an MMS the upload comes first, and the name it returns must be put into pictureName, which
 * the send functions post as sFile. No state is kept here: the caller holds the identifier from
 * munjaneLogin and passes it to each send.
 */
#include "messaging/sms/munjane/munjane_requests.h"

#include "messaging/sms/web/sms_web_post.h"

#include "foundation/routines/number_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// Has two "|" so that readMunjaneResult finds both a code, -21, and a text to show.
const QString kFailedSend = QStringLiteral("-21|접속오류|0");

// A picture's path that the provider's upload page would not take as it
// is: one with a character past "z" (Hangul, or "{", "|", "}", "~").
bool needsPlainName(const QString& path) {
  // Compares UTF-16 units, so digits, Latin letters, spaces and path separators pass, while one
  // Hangul syllable anywhere in the path gives true.
  return std::any_of(path.begin(), path.end(), [](QChar c) { return c.unicode() > u'z'; });
}

}  // namespace

MunjaneLogin munjaneLogin(const QString& site, const SmsAccount& account) {
  MunjaneLogin login;
  // The fallback is an empty text, which has no "|": a failed request therefore ends with code 0
  // and an empty identifier, and failure tells why.
  const SmsSendReply sent =
      smsWebSendPost(site, QStringLiteral("/csmember/Login_proc.asp"), smsAccountForm(account), QString());
  login.reply = sent.text;
  login.failure = sent.failure;
  const qsizetype bar = login.reply.indexOf(u'|');
  // "1|AB12" gives code 1 and identifier "AB12". The cut is at the first "|", so later ones stay
  // in the identifier.
  if (bar >= 0) {
    login.code = smsReplyNumber(QStringView(login.reply).left(bar), 0);
    login.clientId = login.reply.mid(bar + 1);
  }
  return login;
}

void readMunjaneBalance(const QString& reply, MunjaneBalance& balance) {
  // A short reply mixes new and old values: "1|5000.75|18" sets code 1, cash 5000 and the SMS
  // price 18, and leaves the other two prices and the free count as they were.
  const QStringList fields = reply.split(u'|');
  if (fields.size() > 0) balance.code = smsReplyNumber(fields[0], 0);
  // The balance counts in whole units; its decimals are dropped.
  if (fields.size() > 1) balance.cash = std::trunc(xStrToFloat(fields[1]));
  if (fields.size() > 2) balance.priceSms = xStrToFloat(fields[2]);
  if (fields.size() > 3) balance.priceLms = xStrToFloat(fields[3]);
  if (fields.size() > 4) balance.priceMms = xStrToFloat(fields[4]);
  if (fields.size() > 5) balance.freeCount = int(std::trunc(xStrToFloat(fields[5])));
}

QString munjaneBalanceReply(const QString& site, const SmsAccount& account) {
  // The fallback has all six fields, so a failed request overwrites the whole former balance with
  // zeros, and its code 0 makes refreshBalance report the failure.
  return smsWebPost(site, QStringLiteral("/csmember/CashCheck_proc.asp"), smsAccountForm(account),
                    QStringLiteral("0|0.00|0.00|0.00|0.00|0.00"));
}

SmsWebMessage munjaneMessage(const SmsOutgoing& message) {
  // Date "2030.01.05" and time "09:30" become "20300105093000", the last two digits being the
  // seconds.
  return smsWebMessage(message,
                       QString(message.date).remove(u'.') + QString(message.time).remove(u':') + QStringLiteral("00"));
}

SmsSendReply munjaneSend(const QString& site, const SmsAccount& account, const QString& clientId,
                    const SmsWebMessage& message, const QString& recipient) {
  // The account fields lead and the text closes the form for every kind. An SMS has no title, and
  // only an MMS names a picture.
  SmsWebForm form = smsAccountForm(account);
  if (message.kind == SmsWebKind::Sms) {
    form.add("cid", clientId)
        .add("sRecv", recipient)
        .add("sSend", message.sender)
        .add("dSendDate", message.reservation)
        .add("sKind", smsWebKindName(message.kind));
  } else {
    form.add("sRecv", recipient).add("sSend", message.sender).add("dSendDate", message.reservation).add("cid", clientId);
    if (message.kind == SmsWebKind::Mms) form.add("sFile", message.pictureName);
    form.add("sKind", smsWebKindName(message.kind)).add("sTitle", message.title);
  }
  form.add("sContent", message.text);
  return smsWebSendPost(site, QStringLiteral("/csmember/SendMsg_Proc.asp"), form, kFailedSend);
}

SmsSendReply munjaneSendBatch(const QString& site, const SmsAccount& account, const QString& clientId,
                         const SmsWebMessage& message, const QStringList& recipients) {
  SmsWebForm form = smsAccountForm(account);
  // The whole batch is one request with one reply, so a code covers all its numbers: recipients A,
  // B and C go as "A|B|C".
  form.add("sRecv", recipients.join(u'|')).add("sSend", message.sender).add("dSendDate", message.reservation);
  if (message.kind == SmsWebKind::Mms) form.add("sFile", message.pictureName);
  form.add("cid", clientId).add("sKind", smsWebKindName(message.kind));
  if (message.kind != SmsWebKind::Sms) form.add("sTitle", message.title);
  form.add("sContent", message.text);
  return smsWebSendPost(site, QStringLiteral("/csmember/SendGroupMsg_Proc.asp"), form, kFailedSend);
}

// Shaped like kFailedSend so that it is read the same way; its own code, -22, tells a failed
// picture from a failed request.
QString munjanePictureFailedReply() { return QStringLiteral("-22|사진첨부오류|0"); }

MunjaneResult readMunjaneResult(const QString& reply) {
  MunjaneResult result;
  const QStringList fields = reply.split(u'|');
  // Without a "|" the defaults stand, code -23 among them. The same -23 is the fallback for a
  // first field that is no number.
  if (fields.size() < 2) return result;
  result.code = smsReplyNumber(fields[0], -23);
  // With a single "|" just the code is taken: "-3|x" leaves the text empty and accepted at 0.
  if (fields.size() > 2) {
    result.text = fields[1];
    // The second field is kept both as text and as number, because a refusal may quote a word
    // there while a batch gives its count.
    result.accepted = smsReplyNumber(fields[1], 0);
  }
  return result;
}

QString munjaneResultMessage(const MunjaneResult& result, SmsWebKind kind) {
  const auto failed = [&](const char* what) {
    return QStringLiteral("******** 전송실패(%1) ").arg(result.code) + QString::fromUtf8(what);
  };
  // Any code above 0 is a success, so the switch sees only 0 and negative codes.
  if (result.code > 0) return smsWebSentMessage(kind);
  switch (result.code) {
    case -1:
      return failed("제목길이 36바이트 초과 ****************");
    case -2:
      return failed("아이디/비밀번호 일치하지 않음 ****************");
    case -3:
      return failed("보유캐쉬 모자름 ****************");
    case -4:
      return failed("날짜정보 글자수 오류 ***********");
    case -8:
      return failed("승인번호오류 ****************");
    case -9:
      return failed("시스템오류 ****************");
    // For -10 to -12 the reply's second field is quoted between the angle brackets, naming what
    // was filtered or refused.
    case -10:
      return failed("금지어필터링 : <") + result.text + QStringLiteral("> ***********");
    case -11:
      return failed("수신거부tel : <") + result.text + QStringLiteral("> ***********");
    case -12:
      return failed("수신거부ip : <") + result.text + QStringLiteral("> ***********");
    // Takes 0 and the codes made on this side too: -21 for a failed request, -22 for a failed
    // picture and -23 for an unreadable reply, whose text is empty.
    default:
      return QStringLiteral("******** 기타전송실패(%1) ").arg(result.code) + result.text +
             QStringLiteral(" ****************");
  }
}

std::optional<QString> munjaneUploadPicture(const QString& site, const QString& path, const QString& docFolder,
                                            const QDateTime& now) {
  QString upload = path;
  if (needsPlainName(path)) {
    QDir().mkpath(docFolder);
    const QString suffix = QFileInfo(path).suffix();
    upload = QDir(docFolder).filePath(now.toString(QStringLiteral("yyMMddHHmmsszzz")) +
                                      (suffix.isEmpty() ? QString() : u'.' + suffix));
    // QFile::copy does not overwrite, so a leftover file of the same name would make it fail.
    QFile::remove(upload);
    if (!QFile::copy(path, upload)) return std::nullopt;
  }
  const QString reply =
      smsWebUpload(site, QStringLiteral("/csmember/csUpload.asp"), "FILE", upload, QStringLiteral("2|접속오류"));
  // The paths differ only when a copy was made, so the user's own picture is never removed. Done
  // before the reply is judged, so the copy also goes after a refused upload.
  if (upload != path) QFile::remove(upload);
  // A stored picture answers "1|name", and dropping two characters leaves the name. The fallback
  // starts with 2 and so ends as nullopt.
  if (!reply.startsWith(u'1')) return std::nullopt;
  return reply.mid(2);
}
