#include "messaging/sms/web/sms_web_post.h"

#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QFileInfo>
#include <QUrl>

namespace {

net::HttpOptions formOptions(std::chrono::milliseconds timeout) {
  net::HttpOptions options;
  options.timeout = timeout;
  options.userAgent = net::kFormUserAgent;
  return options;
}

}  // namespace

QByteArray smsWebEncoded(const QString& value) { return net::formUrlEncode(cp949::encode(value)); }

SmsWebForm& SmsWebForm::add(const char* key, const QString& value) {
  if (!value.isEmpty()) m_fields.append({QByteArray(key), smsWebEncoded(value)});
  return *this;
}

SmsWebForm smsAccountForm(const SmsAccount& account) {
  SmsWebForm form;
  form.add("sid", account.id).add("spw", account.password);
  return form;
}

QString smsWebPost(const QString& site, const QString& path, const SmsWebForm& form, const QString& failureReply,
                   std::chrono::milliseconds timeout) {
  try {
    return cp949::decode(net::httpPostForm(QUrl(site + path), form.fields(), formOptions(timeout)));
  } catch (const Failure&) {
    // The provider could not be reached: the caller reads the failure reply.
    return failureReply;
  }
}

QString smsWebUpload(const QString& site, const QString& path, const QByteArray& fieldName, const QString& file,
                     const QString& failureReply) {
  const net::MultipartFile part{fieldName, file, QFileInfo(file).fileName().toUtf8(), "application/unknown"};
  try {
    return cp949::decode(net::httpPostMultipart(QUrl(site + path), part, formOptions(std::chrono::seconds(60))));
  } catch (const Failure&) {
    // As for a post: the failure reply stands for what did not come.
    return failureReply;
  }
}

int smsReplyNumber(QStringView text, int otherwise) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok ? number : otherwise;
}
