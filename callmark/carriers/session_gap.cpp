/*
 * Finds when each line last logged a call and words the gap between that call and a login.
 * newestCallsOn() walks the log backwards in runs and puts each row to the lines' tests;
 * unlessHeldElsewhere() wraps such a test so that it can refuse every row; sessionGapNote() turns
 * a time found into a sentence, or into nothing.
 */
#include "callmark/carriers/session_gap.h"

#include "platform/dbf/table.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kStamp = QStringLiteral("yyyy.MM.dd HH:mm");

// "N시간 M분", the hours only when there are some.
QString duration(qint64 minutes) {
  const QString rest = QStringLiteral("%1분").arg(minutes % 60);
  // 135 minutes give "2시간 15분", 45 give "45분".
  return minutes < 60 ? rest : QStringLiteral("%1시간 ").arg(minutes / 60) + rest;
}

}  // namespace

QList<QDateTime> newestCallsOn(dbf::Table& log, const QList<LineTest>& lines, qint64 mostRows,
                               const std::function<bool()>& stopped) {
  constexpr qint64 kRun = 1000;
  QList<QDateTime> newest(lines.size());
  qsizetype left = lines.size();
  const qint64 last = log.recordCount();
  // With 50,000 records and mostRows 20,000 the search ends at record 30,001. An empty log gives
  // last 0 and first 1, so no run is read.
  const qint64 first = std::max<qint64>(1, last - mostRows + 1);
  for (qint64 end = last; end >= first && left > 0 && !(stopped && stopped()); end -= kRun) {
    const qint64 begin = std::max(first, end - kRun + 1);
    QList<qint64> numbers;
    for (qint64 record = begin; record <= end; ++record) numbers.append(record);
    // Within a run, the newest row of each line is the last one it takes.
    QList<QDateTime> inRun(lines.size());
    log.visitRows(numbers, [&] {
      if (log.isDeleted()) return;
      for (qsizetype line = 0; line < lines.size(); ++line) {
        // A line settled in a newer run is not tested again.
        if (newest[line].isValid() || !lines[line](log)) continue;
        const QDateTime at =
            QDateTime::fromString(log.text(u"CIDDATE").trimmed() + u' ' + log.text(u"CIDTIME").trimmed(), kStamp);
        if (at.isValid()) inRun[line] = at;
      }
    });
    // Settled only after the whole run: set during the visit, the run's oldest match would shut
    // out its newer ones.
    for (qsizetype line = 0; line < lines.size(); ++line) {
      if (newest[line].isValid() || !inRun[line].isValid()) continue;
      newest[line] = inRun[line];
      --left;
    }
  }
  return newest;
}

LineTest unlessHeldElsewhere(std::shared_future<bool> heldElsewhere, LineTest line) {
  // Shared by all copies of the returned test, so the verdict is waited for once.
  auto held = std::make_shared<std::optional<bool>>();
  return [heldElsewhere = std::move(heldElsewhere), held, line = std::move(line)](const dbf::Table& row) {
    if (!held->has_value()) {
      *held = false;
      if (heldElsewhere.valid() && heldElsewhere.wait_for(kHeldElsewhereWait) == std::future_status::ready) {
        try {
          *held = heldElsewhere.get();
        } catch (const std::future_error&) {
          // The watch went before it could tell: no verdict.
        }
      }
    }
    return !**held && line(row);
  };
}

QString sessionGapNote(const QString& line, const QDateTime& newest, const QDateTime& login) {
  if (!newest.isValid() || !login.isValid() || newest > login) return {};
  // Whole minutes, rounded down: 59 seconds give 0 and no note.
  const qint64 minutes = newest.secsTo(login) / 60;
  if (minutes < 1) return {};
  return u' ' + line + QStringLiteral(": 마지막 수신(") + newest.toString(kStamp) + QStringLiteral(")부터 로그인(") +
         login.toString(kStamp) + QStringLiteral(")까지 ") + duration(minutes) +
         QStringLiteral(" 동안 로그인이 없어 그 사이의 전화는 기록되지 않았을 수 있습니다");
}
