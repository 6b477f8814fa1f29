// Moving the cursor in natural order: rows are read from the file at each
// move, so what other processes wrote is seen at once. Moves in the order
// of a tag are in table_order.cpp.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"

#include <algorithm>

namespace dbf {

qint64 Table::State::countFromFile() const {
  if (exclusive && heldCount >= 0) return heldCount;
  if (batching) return std::max(batchBase, batchTop);
  char bytes[4];
  if (!file.readExactAt(header::kCountOffset, bytes, 4))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(name));
  // Rows past the end of the file (a table cut short by a crash) and a
  // partly written last row are not counted. The file's size is looked at
  // only when the count passes what it held last time: no one shortens a
  // table that others have open.
  const qint64 counted = header::readCount(bytes);
  if (counted > wholeRows) wholeRows = std::max<qint64>(0, (file.size() - layout.headerLength) / layout.recordLength);
  const qint64 rows = std::min(counted, wholeRows);
  if (exclusive) heldCount = rows;
  return rows;
}

qint64 Table::State::count() {
  if (fastMode && cachedCount >= 0) return cachedCount;
  const qint64 rows = countFromFile();
  if (fastMode) cachedCount = rows;
  return rows;
}

void Table::State::readRowInto(qint64 n, QByteArray& target) const {
  target.resize(layout.recordLength);
  if (n == unwrittenRow) {
    target.fill(' ');
    return;
  }
  readRowsInto(n, 1, target.data());
}

void Table::State::readRowsInto(qint64 first, qint64 count, char* into) const {
  // Rows a batch appended are not in the file yet: blank until written.
  const qint64 inFile = batching ? std::clamp<qint64>(batchBase - first + 1, 0, count) : count;
  if (inFile > 0 && !file.readExactAt(rowOffset(first), into, inFile * layout.recordLength))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 %2번 행을 읽을 수 없습니다.").arg(name).arg(first));
  std::fill(into + inFile * layout.recordLength, into + count * layout.recordLength, ' ');
  overlayBatchRows(first, count, into);
}

bool Table::State::rowVisible(QByteArrayView bytes, qint64 n) const {
  if (bytes[0] == header::kDeletedFlag && Environment::deletedHidden()) return false;
  return filter.isTrue(RowView{bytes, n});
}

bool Table::State::hidesRows() const { return Environment::deletedHidden() || !filter.isEmpty(); }

bool Table::State::readRow(qint64 n) {
  readRowInto(n, row);
  recNo = n;
  atEnd = false;
  orderKnown = false;
  return rowVisible(row, n);
}

void Table::State::toEnd(qint64 rows) {
  recNo = rows + 1;
  atEnd = true;
  orderKnown = false;
  row.fill(' ');
}

qint64 Table::State::findVisible(qint64 from, qint64 to, int step) {
  // One row at a time at first, then in runs that double up to 64 KiB, so
  // a move to the next row costs one read and a long stretch of hidden rows
  // costs few.
  const qint64 longest = std::max<qint64>(1, (qint64(1) << 16) / layout.recordLength);
  qint64 run = 1;
  for (qint64 n = from; step > 0 ? n <= to : n >= to;) {
    const qint64 take = std::min(run, (step > 0 ? to - n : n - to) + 1);
    if (take == 1) {
      if (readRow(n)) return n;
    } else {
      const qint64 low = step > 0 ? n : n - take + 1;
      probe.resize(take * layout.recordLength);
      readRowsInto(low, take, probe.data());
      for (qint64 i = 0; i < take; ++i) {
        const qint64 at = n + i * step;
        const QByteArrayView bytes = QByteArrayView(probe).sliced((at - low) * layout.recordLength, layout.recordLength);
        if (!rowVisible(bytes, at)) continue;
        row = bytes.toByteArray();
        recNo = at;
        atEnd = false;
        orderKnown = false;
        return at;
      }
    }
    n += take * step;
    run = std::min(run * 2, longest);
  }
  return 0;
}

qint64 Table::State::scanForward(qint64 from, qint64 rows) {
  if (const qint64 n = findVisible(from, rows, 1); n != 0) return n;
  toEnd(rows);
  return rows + 1;
}

qint64 Table::State::scanBackward(qint64 from) { return findVisible(from, 1, -1); }

void Table::State::beginMove() {
  requireOpen();
  flush();
  cachedCount = -1;
  bof = false;
}

void Table::State::endMove() {
  if (lockedRow != 0 && (atEnd || lockedRow != recNo)) releaseRow();
}

void Table::goTop() {
  d->beginMove();
  if (d->order > 0) {
    d->readingIndex([&] { d->orderTop(); });
  } else {
    const qint64 rows = d->count();
    d->bof = d->scanForward(1, rows) > rows;
  }
  d->endMove();
}

void Table::goBottom() {
  d->beginMove();
  if (d->order > 0) {
    d->readingIndex([&] { d->orderBottom(); });
  } else {
    const qint64 rows = d->count();
    if (d->scanBackward(rows) == 0) {
      d->toEnd(rows);
      d->bof = true;
    }
  }
  d->endMove();
}

void Table::go(qint64 recNo) {
  d->beginMove();
  const qint64 rows = d->count();
  if (recNo >= 1 && recNo <= rows)
    d->readRow(recNo);
  else
    d->toEnd(rows);
  d->endMove();
}

void Table::skip(qint64 count) {
  d->beginMove();
  if (d->order > 0 && count != 0) {
    d->readingIndex([&] { d->orderSkip(count); });
    d->endMove();
    return;
  }
  const qint64 rows = d->count();
  const bool hidden = d->hidesRows();
  const qint64 start = d->atEnd ? rows + 1 : d->recNo;
  if (count == 0 || (count > 0 && d->atEnd)) {
    if (d->atEnd) d->toEnd(rows);
    else d->readRow(start);  // a skip of 0 reads the row again
  } else if (count > 0) {
    if (!hidden) {
      if (start + count <= rows) d->readRow(start + count);
      else d->toEnd(rows);
    } else {
      for (qint64 i = 0; i < count && !d->atEnd; ++i) d->scanForward(d->recNo + 1, rows);
    }
  } else {
    qint64 at = start + count;
    if (hidden) {
      at = start;
      for (qint64 i = 0; i < -count && at > 0; ++i) at = d->scanBackward(at - 1);
    }
    if (at <= 0) {
      d->bof = true;
      d->scanForward(1, rows);
    } else if (!hidden) {
      d->readRow(at);
    }
  }
  d->endMove();
}

void Table::walk(const std::function<bool()>& visit) {
  d->beginMove();
  d->endMove();
  if (d->order > 0) return d->orderWalk(visit);
  d->naturalWalk(visit);
}

void Table::State::naturalWalk(const std::function<bool()>& visit) {
  if (atEnd || !visit()) return;
  // The rows after the current one, read in runs of about a megabyte.
  const qint64 perRun = std::max<qint64>(1, (qint64(1) << 20) / layout.recordLength);
  QByteArray run;
  for (qint64 next = recNo + 1;;) {
    const qint64 rows = count();
    if (next > rows) {
      toEnd(rows);
      endMove();
      return;
    }
    const qint64 n = std::min(perRun, rows - next + 1);
    run.resize(n * layout.recordLength);
    readRowsInto(next, n, run.data());
    for (qint64 i = 0; i < n; ++i) {
      const QByteArrayView bytes(run.constData() + i * layout.recordLength, layout.recordLength);
      if (!rowVisible(bytes, next + i)) continue;
      std::copy(bytes.begin(), bytes.end(), row.begin());
      recNo = next + i;
      atEnd = false;
      orderKnown = false;
      endMove();
      if (!visit()) return;
    }
    next += n;
  }
}

void Table::visitRows(const QList<qint64>& numbers, const std::function<void()>& visit) {
  d->beginMove();
  d->endMove();
  d->visitRows(numbers, visit);
}

void Table::State::visitRows(const QList<qint64>& numbers, const std::function<void()>& visit) {
  const qint64 rows = count();
  const qint64 perRun = std::max<qint64>(1, (qint64(1) << 20) / layout.recordLength);
  QByteArray run;
  for (qsizetype at = 0; at < numbers.size();) {
    const qint64 first = numbers[at];
    qsizetype end = at + 1;
    if (first < 1 || first > rows) {
      at = end;
      continue;
    }
    while (end < numbers.size() && end - at < perRun && numbers[end] == numbers[end - 1] + 1 && numbers[end] <= rows)
      ++end;
    run.resize((end - at) * layout.recordLength);
    readRowsInto(first, end - at, run.data());
    for (qsizetype i = 0; i < end - at; ++i) {
      const QByteArrayView bytes(run.constData() + i * layout.recordLength, layout.recordLength);
      std::copy(bytes.begin(), bytes.end(), row.begin());
      recNo = first + i;
      atEnd = false;
      orderKnown = false;
      endMove();
      visit();
    }
    at = end;
  }
}

}  // namespace dbf

