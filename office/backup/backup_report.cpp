/*
 * Posts the facts of a finished backup as a form and interprets the reply. sendBackupReport() puts
 * its own failures into the same bar-separated shape a server reply has, so backupReplyCode() and
 * backupReportFailure() read both alike.
 */
#include "office/backup/backup_report.h"

#include "office/backup/backup_settings.h"
#include "platform/failure.h"
#include "platform/net/transport_rule.h"
#include "platform/text/cp949.h"

#include <QUrl>

namespace {

// The reply code of a report that got no answer; its message says why.
constexpr int kNoAnswer = -21;

// A bar inside the reason would cut the message short when it is split again: "a|b" becomes
// "-21|a/b|0".
QString noAnswerReply(QString reason) { return QStringLiteral("%1|%2|0").arg(kNoAnswer).arg(reason.replace(u'|', u'/')); }

}  // namespace

net::FormFields backupReportFields(const BackupReport& report) {
  // Text becomes CP949 first and is URL-encoded after, so the escapes stand for CP949 bytes.
  return {{"SERI", cp949::encode(report.siteCode)},
          {"DATE", cp949::encode(report.date)},
          {"TIME", cp949::encode(report.time)},
          {"USER", net::formUrlEncode(cp949::encode(report.computerName))},
          {"FILE", net::formUrlEncode(cp949::encode(report.location))},
          {"SIZE", cp949::encode(report.sizeText)},
          {"GCNT", QByteArray::number(report.jobSeekerCount)},
          {"HCNT", "0"}};
}

QString sendBackupReport(const QString& site, const BackupReport& report) {
  // The report names the office's computer, archive and job-seeker count.
  if (!net::carriesSecretsSafely(QUrl(site)))
    return noAnswerReply(QStringLiteral("보안 연결(https://) 주소가 아니어서 보내지 않았습니다 (비밀정보 %1)")
                             .arg(kBackupReportSiteKey));
  net::HttpOptions options;
  options.userAgent = net::kFormUserAgent;
  try {
    const QUrl url(site + QStringLiteral("/call/csprogram/csBak.asp"));
    return cp949::decode(net::httpPostForm(url, backupReportFields(report), options));
  } catch (const Failure& failure) {
    // No network or no answer: the reply carries the HTTP client's words.
    return noAnswerReply(failure.text());
  }
}

QString backupReportFailure(const QString& reply) {
  if (backupReplyCode(reply) == 9) return {};
  const QString message = reply.section(u'|', 1, 1).trimmed();
  // Tests the literal prefix, not the parsed code: a reply "abc" also parses as -21 but is quoted
  // below, as is "-21||0" with its empty message.
  if (reply.startsWith(QStringLiteral("%1|").arg(kNoAnswer)) && !message.isEmpty()) return message;
  return QStringLiteral("백업서버가 받지 않았습니다 (답 %1)").arg(reply.left(200).trimmed());
}

int backupReplyCode(const QString& reply) {
  const qsizetype bar = reply.indexOf(QLatin1Char('|'));
  bool isNumber = false;
  // Spaces around the number are accepted, so " 9 |ok" gives 9; without a bar isNumber stays
  // false, and "|ok" fails to convert.
  const int code = bar < 0 ? 0 : reply.left(bar).trimmed().toInt(&isNumber);
  return isNumber ? code : -21;
}
