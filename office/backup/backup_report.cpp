#include "backup/backup_report.h"

#include "failure.h"
#include "text/cp949.h"

#include <QUrl>

namespace {

const QByteArray kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)";
const QString kFailedReply = QStringLiteral("-21|접속오류|0");

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         QByteArrayView("*@._-$!'()").contains(static_cast<char>(c));
}

}  // namespace

QByteArray backupUrlEncode(const QByteArray& bytes) {
  static const char kHex[] = "0123456789abcdef";
  QByteArray encoded;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (keptAsIs(c)) {
      encoded += byte;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

net::FormFields backupReportFields(const BackupReport& report) {
  return {{"SERI", cp949::encode(report.siteCode)},
          {"DATE", cp949::encode(report.date)},
          {"TIME", cp949::encode(report.time)},
          {"USER", backupUrlEncode(cp949::encode(report.computerName))},
          {"FILE", backupUrlEncode(cp949::encode(report.location))},
          {"SIZE", cp949::encode(report.sizeText)},
          {"GCNT", QByteArray::number(report.jobSeekerCount)},
          {"HCNT", "0"}};
}

QString sendBackupReport(const QString& site, const BackupReport& report) {
  net::HttpOptions options;
  options.userAgent = kUserAgent;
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
