#include "office/backup/backup_report.h"

#include "office/backup/backup_settings.h"
#include "platform/failure.h"
#include "platform/net/transport_rule.h"
#include "platform/text/cp949.h"

#include <QUrl>

namespace {

const QString kFailedReply = QStringLiteral("-21|접속오류|0");

}  // namespace

net::FormFields backupReportFields(const BackupReport& report) {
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
    return QStringLiteral("-21|보안 연결(https://) 주소가 아니어서 보내지 않았습니다: %1 (비밀정보 %2)|0")
        .arg(site, kBackupReportSiteKey);
  net::HttpOptions options;
  options.userAgent = net::kFormUserAgent;
  try {
    const QUrl url(site + QStringLiteral("/call/csprogram/csBak.asp"));
    return cp949::decode(net::httpPostForm(url, backupReportFields(report), options));
  } catch (const Failure&) {
    // No network or no answer: the reply the user is shown says so.
    return kFailedReply;
  }
}

int backupReplyCode(const QString& reply) {
  const qsizetype bar = reply.indexOf(QLatin1Char('|'));
  bool isNumber = false;
  const int code = bar < 0 ? 0 : reply.left(bar).trimmed().toInt(&isNumber);
  return isNumber ? code : -21;
}
