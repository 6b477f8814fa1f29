/*
 * Turns form pairs into CP949 requests and request failures into ordinary return values. Both the
 * form post and the upload run inside awaitPeer, whose stop flag is handed to the HTTP client.
 * smsWebSendPost is the core; smsWebPost keeps only its text, for requests where an unknown result
 * does not matter.
 */
#include "messaging/sms/web/sms_web_post.h"

#include "foundation/net/peer_wait.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString kWaitText = QStringLiteral("문자메시지 서버의 응답을 기다리는 중입니다...");

// options keeps only the address of stop, so the flag must outlive the request; here it belongs to
// awaitPeer, which calls the lambda.
net::HttpOptions formOptions(std::chrono::milliseconds timeout, const net::StopFlag& stop) {
  net::HttpOptions options;
  options.timeout = timeout;
  options.userAgent = net::kFormUserAgent;
  options.stop = &stop;
  return options;
}

}  // namespace

QByteArray smsWebEncoded(const QString& value) { return net::formUrlEncode(cp949::encode(value)); }

SmsWebForm& SmsWebForm::add(const char* key, const QString& value) {
  // The value is encoded here, while the form is built. A character CP949 lacks therefore throws
  // to the caller before any request, and is not turned into a failure reply.
  if (!value.isEmpty()) m_fields.append({QByteArray(key), smsWebEncoded(value)});
  return *this;
}

SmsWebForm smsAccountForm(const SmsAccount& account) {
  SmsWebForm form;
  form.add("sid", account.id).add("spw", account.password);
  return form;
}

SmsSendReply smsWebSendPost(const QString& site, const QString& path, const SmsWebForm& form,
                            const QString& failureReply, std::chrono::milliseconds timeout) {
  const QUrl url(site + path);
  QByteArray reply;
  try {
    awaitPeer(kWaitText, [&](const net::StopFlag& stop) {
      reply = net::httpPostForm(url, form.fields(), formOptions(timeout, stop));
    });
  } catch (const net::PeerFailure& failure) {
    // requestSent() becomes the unknown flag: true means the provider may hold the message
    // already, so a repeat could send it twice.
    return {failureReply, failure.requestSent(), failure.text()};
  } catch (const Failure& failure) {
    // The provider refused the request: the caller reads the failure reply.
    return {failureReply, false, failure.text()};
  }
  return {cp949::decode(reply), false};
}

QString smsWebPost(const QString& site, const QString& path, const SmsWebForm& form, const QString& failureReply,
                   std::chrono::milliseconds timeout) {
  // A login or a balance that got no answer simply failed.
  return smsWebSendPost(site, path, form, failureReply, timeout).text;
}

QString smsUnknownResultMessage() {
  return QStringLiteral("******** 전송결과 확인불가: 요청은 보냈으나 응답이 없습니다 ********\r\r"
                        "문자가 이미 접수되었을 수 있습니다.\r"
                        "다시 보내기 전에 [전송결과조회]에서 전송여부를 먼저 확인하십시오.");
}

QString smsWebUpload(const QString& site, const QString& path, const QByteArray& fieldName, const QString& file,
                     const QString& failureReply) {
  // The file name goes as UTF-8, unlike form values, which go as CP949.
  const net::MultipartFile part{fieldName, file, QFileInfo(file).fileName().toUtf8(), "application/unknown"};
  const QUrl url(site + path);
  QByteArray reply;
  try {
    awaitPeer(kWaitText, [&](const net::StopFlag& stop) {
      reply = net::httpPostMultipart(url, part, formOptions(std::chrono::seconds(60), stop));
    });
  } catch (const Failure&) {
    // As for a post: the failure reply stands for what did not come.
    return failureReply;
  }
  return cp949::decode(reply);
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty reply give
// otherwise.
int smsReplyNumber(QStringView text, int otherwise) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok ? number : otherwise;
}
