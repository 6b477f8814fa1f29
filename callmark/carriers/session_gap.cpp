#include "callmark/carriers/session_gap.h"

#include "platform/dbf/table.h"

namespace {

const QString kStamp = QStringLiteral("yyyy.MM.dd HH:mm");

// "N시간 M분", the hours only when there are some.
QString duration(qint64 minutes) {
  const QString rest = QStringLiteral("%1분").arg(minutes % 60);
  return minutes < 60 ? rest : QStringLiteral("%1시간 ").arg(minutes / 60) + rest;
}

}  // namespace

QDateTime newestCallOn(dbf::Table& log, const std::function<bool(dbf::Table& row)>& isLine) {
  for (qint64 record = log.recordCount(); record >= 1; --record) {
    log.go(record);
    if (log.isDeleted() || !isLine(log)) continue;
    const QDateTime at = QDateTime::fromString(log.text(u"CIDDATE").trimmed() + u' ' + log.text(u"CIDTIME").trimmed(), kStamp);
    if (at.isValid()) return at;
  }
  return {};
}

QString sessionGapNote(const QString& line, const QDateTime& newest, const QDateTime& login) {
  if (!newest.isValid() || !login.isValid() || newest > login) return {};
  const qint64 minutes = newest.secsTo(login) / 60;
  return u' ' + line + QStringLiteral(": 마지막 수신(") + newest.toString(kStamp) + QStringLiteral(")부터 로그인(") +
         login.toString(kStamp) + QStringLiteral(")까지 ") + duration(minutes) +
         QStringLiteral(" 동안 로그인이 없어 그 사이의 전화는 기록되지 않았을 수 있습니다");
}
