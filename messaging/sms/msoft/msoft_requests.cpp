/*
 * Builds the form posts and the FTP upload for a web provider and reads its short text replies.
 * Each post names a fallback reply, such as "3" or "-7", which is read like one from the server,
 * so a failed post ends in the same message handling as a refused one. The price reply is split at
 * its bars; the others are read as a single number. Nothing is kept between calls, and a picture
 * has to be uploaded before msoftSend, which passes on only its stored name.
 */
#include "messaging/sms/msoft/msoft_requests.h"

#include "messaging/sms/web/sms_web_post.h"

#include "foundation/net/peer_wait.h"

#include "platform/net/ftp_client.h"

#include "platform/failure.h"

#include <QFileInfo>
#include <QUrl>

MSoftLogin msoftLogin(const QString& site, const SmsAccount& account) {
  const SmsSendReply reply =
      smsWebSendPost(site, QStringLiteral("/member/Login_proc.asp"), smsAccountForm(account), QStringLiteral("3"));
  return {smsReplyNumber(reply.text, 0), reply.failure};
}

int msoftBalance(const QString& site, const SmsAccount& account) {
  // Both fallbacks are -1, for a failed post and for a reply that is no number, so 0 can still
  // mean an empty account.
  return smsReplyNumber(smsWebPost(site, QStringLiteral("/member/CashCheck_proc.asp"), smsAccountForm(account),
                                   QStringLiteral("-1")),
                        -1);
}

QString msoftPricesReply(const QString& site, const SmsAccount& account) {
  return smsWebPost(site, QStringLiteral("/member/price_proc.asp"), smsAccountForm(account), QStringLiteral("0|0|0"));
}

// Each step takes the part before the next bar and keeps the rest: "18|30|90" gives SMS 18, then
// LMS 30, and what remains, 90, is MMS. The LMS price is written only when a second bar is found.
void readMSoftPrices(const QString& reply, MSoftPrices& prices) {
  QString rest = reply;
  prices.sms = 0;
  qsizetype bar = rest.indexOf(u'|');
  if (bar >= 0) {
    prices.sms = smsReplyNumber(rest.left(bar), 0);
    rest = rest.mid(bar + 1);
  }
  bar = rest.indexOf(u'|');
  if (bar >= 0) {
    prices.lms = smsReplyNumber(rest.left(bar), 0);
    rest = rest.mid(bar + 1);
  }
  prices.mms = smsReplyNumber(rest, 0);
}

SmsWebMessage msoftMessage(const SmsOutgoing& message) {
  const QString& date = message.date;
  // Year, month and day are picked by position (0, 5 and 8), so date needs one separator character
  // after the year and one after the month. Which character it is does not matter; the result has
  // hyphens.
  return smsWebMessage(message, date.left(4) + u'-' + date.mid(5, 2) + u'-' + date.mid(8, 2) + u' ' + message.time);
}

SmsSendReply msoftSend(const QString& site, const SmsAccount& account, const SmsWebMessage& message,
                  const QString& recipient) {
  SmsWebForm form = smsAccountForm(account);
  form.add("sTitle", message.title)
      .add("sRecv", recipient)
      .add("sSend", message.sender)
      .add("sContent", message.text)
      .add("dSendDate", message.reservation);
  // The two pages share the fields above. The MMS page gets the picture's stored name, the other
  // one the kind, which tells SMS from LMS.
  if (message.kind == SmsWebKind::Mms) {
    form.add("sFile", message.pictureName);
    return smsWebSendPost(site, QStringLiteral("/sendmsg/SendMMS_Proc.asp"), form, QStringLiteral("-7"));
  }
  form.add("sKind", smsWebKindName(message.kind));
  return smsWebSendPost(site, QStringLiteral("/sendmsg/SendMsg_Proc.asp"), form, QStringLiteral("-7"));
}

// A reply that is no number gives 0, which msoftSendMessage treats as an unknown error and quotes.
int msoftSendCode(const QString& reply) { return smsReplyNumber(reply, 0); }

QString msoftSendMessage(int code, SmsWebKind kind, const QString& reply) {
  if (code > 0) return smsWebSentMessage(kind);
  switch (code) {
    case -1:
      return QStringLiteral("******** 전송실패: 제목길이 36바이트 초과 ****************");
    case -2:
      return QStringLiteral("******** 전송실패: 아이디/비밀번호 일치하지 않음 ****************");
    case -3:
      return QStringLiteral("******** 전송실패: 보유캐쉬 모자름 ****************");
    case -4:
      return QStringLiteral("******** 전송실패: 날짜정보 글자수 오류 ***********");
    case -5:
      return QStringLiteral("******** 전송실패: 단문 90바이트 초과 / 장문 2000바이트 초과 *************");
    // MSoftLink::send uses this code without posting anything, when it has no stored picture name.
    case kMSoftPictureFailed:
      return QStringLiteral("******** 전송실패: 사진첨부 전송실패 *************");
    case -7:
      return QStringLiteral("******** 전송실패: 서버접속불능 *************");
    default:
      return QStringLiteral("******** 전송실패: 알수없는 오류 (") + reply + u')';
  }
}

// Only the suffix of the local name is kept; the rest is the time to the second. A "photo.jpg"
// sent at 14:30:05 gets a name ending in "143005.jpg", and a file without a suffix gets no dot.
QString msoftPictureName(const QString& localPath, const QDateTime& now) {
  const QString suffix = QFileInfo(localPath).suffix();
  return QStringLiteral("test") + now.toString(QStringLiteral("yyMMddHHmmss")) +
         (suffix.isEmpty() ? QString() : u'.' + suffix);
}

bool msoftUploadPicture(const QString& site, const SmsPictureFtpAccount& ftp, const QString& localPath,
                        const QString& remoteName, QString& problem) {
  net::FtpAccount account;
  // QUrl finds a host only when the address has its "//" part, so site needs its scheme.
  account.host = QUrl(site).host();
  account.port = ftp.port;
  account.user = ftp.user;
  account.password = ftp.password;
  account.passive = false;
  account.settingName = QStringLiteral("SLUSER.INI [SMS] MSoftSite");
  const qint64 size = QFileInfo(localPath).size();
  // A file that does not exist has size 0 as well, so it ends here before any connection, with
  // problem left as it was.
  if (size <= 0) return false;
  try {
    // size is at least 1 here, so -1 can never match it, and an upload that sets no result counts
    // as failed.
    qint64 stored = -1;
    awaitPeer(QStringLiteral("사진을 문자메시지 서버로 보내는 중입니다..."), [&](const net::StopFlag& stop) {
      // The stop flag belongs to this wait, so its pointer goes into a copy and does not stay
      // behind in account.
      net::FtpAccount waited = account;
      waited.stop = &stop;
      stored = net::ftpUpload(waited, localPath, QString(), remoteName);
    });
    // A file stored only in part counts as failed too.
    return stored == size;
  } catch (const Failure& failure) {
    // Any failure of the upload fails the send; its code tells the user,
    // and the failure why.
    problem = failure.text();
    return false;
  }
}
