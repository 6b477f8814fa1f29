/*
 * Builds the page address as bytes that are already escaped.
 */
#include "messaging/sms/web/sms_web_pages.h"

#include "messaging/sms/web/sms_web_post.h"

#include <QDesktopServices>
#include <QUrl>

std::optional<QString> openSmsPage(SmsSite site, const QString& path, const SmsPageQuery& query) {
  const QString address = SmsSettings().site(site);
  if (address.isEmpty()) return SmsSettings().siteRefusal(site);
  QByteArray text = address.toUtf8() + path.toUtf8();
  for (qsizetype i = 0; i < query.size(); ++i)
    text += (i == 0 ? '?' : '&') + query[i].first + '=' + smsWebEncoded(query[i].second);
  // fromEncoded takes the percent escapes as they stand; the CP949 values must not be encoded
  // again as UTF-8. Keys and path go in unescaped.
  if (QDesktopServices::openUrl(QUrl::fromEncoded(text))) return std::nullopt;
  return QStringLiteral("인터넷 브라우저로 웹 페이지를 열 수 없습니다.\r\r") + address;
}
