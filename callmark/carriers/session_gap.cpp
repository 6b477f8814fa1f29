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

QList<QDateTime> newestCallsOn(dbf::Table& log, const QList<LineTest>& lines, qint64 mostRows) {
  QList<QDateTime> newest(lines.size());
  qsizetype left = lines.size();
  const qint64 last = log.recordCount();
  for (qint64 record = last; record >= 1 && left > 0 && last - record < mostRows; --record) {
    log.go(record);
    if (log.isDeleted()) continue;
    for (qsizetype line = 0; line < lines.size(); ++line) {
      if (newest[line].isValid() || !lines[line](log)) continue;
      newest[line] =
          QDateTime::fromString(log.text(u"CIDDATE").trimmed() + u' ' + log.text(u"CIDTIME").trimmed(), kStamp);
      if (newest[line].isValid()) --left;
    }
  }
  return newest;
}

QString sessionGapNote(const QString& line, const QDateTime& newest, const QDateTime& login) {
  if (!newest.isValid() || !login.isValid() || newest > login) return {};
  const qint64 minutes = newest.secsTo(login) / 60;
  return u' ' + line + QStringLiteral(": 마지막 수신(") + newest.toString(kStamp) + QStringLiteral(")부터 로그인(") +
         login.toString(kStamp) + QStringLiteral(")까지 ") + duration(minutes) +
         QStringLiteral(" 동안 로그인이 없어 그 사이의 전화는 기록되지 않았을 수 있습니다");
}
