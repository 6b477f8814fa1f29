// Moving the cursor: rows are read from the file at each move, one pread
// each, so what other processes wrote is seen at once.

#include "table_state.h"

#include "environment.h"

namespace dbf {

qint64 Table::State::countFromFile() const {
  char bytes[4];
  if (!file.readExactAt(header::kCountOffset, bytes, 4))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(name));
  // Rows past the end of the file (a table cut short by a crash) and a
  // partly written last row are not counted.
  const qint64 whole = std::max<qint64>(0, (file.size() - layout.headerLength) / layout.recordLength);
  return std::min(header::readCount(bytes), whole);
}

qint64 Table::State::count() {
  if (fastMode && cachedCount >= 0) return cachedCount;
  const qint64 rows = countFromFile();
  if (fastMode) cachedCount = rows;
  return rows;
}

void Table::State::readRowInto(qint64 n, QByteArray& target) const {
  target.resize(layout.recordLength);
  if (!file.readExactAt(rowOffset(n), target.data(), layout.recordLength))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 %2번 행을 읽을 수 없습니다.").arg(name).arg(n));
}

bool Table::State::readRow(qint64 n) {
  readRowInto(n, row);
  recNo = n;
  atEnd = false;
  return !(row[0] == header::kDeletedFlag && Environment::deletedHidden());
}

void Table::State::toEnd(qint64 rows) {
  recNo = rows + 1;
  atEnd = true;
  row.fill(' ');
}

qint64 Table::State::scanForward(qint64 from, qint64 rows) {
  for (qint64 n = from; n <= rows; ++n)
    if (readRow(n)) return n;
  toEnd(rows);
  return rows + 1;
}

qint64 Table::State::scanBackward(qint64 from) {
  for (qint64 n = from; n >= 1; --n)
    if (readRow(n)) return n;
  return 0;
}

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
  const qint64 rows = d->count();
  d->bof = d->scanForward(1, rows) > rows;
  d->endMove();
}

void Table::goBottom() {
  d->beginMove();
  const qint64 rows = d->count();
  if (d->scanBackward(rows) == 0) {
    d->toEnd(rows);
    d->bof = true;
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
  const qint64 rows = d->count();
  const bool hidden = Environment::deletedHidden();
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

}  // namespace dbf
