/*
 * Parses cell and range references, and spreads the value of a merged range over the cells it
 * covers. The constructor queues the ranges by first row; fill(), called with rising row numbers,
 * moves those that have begun from the waiting list to the active one and drops those that have
 * ended.
 */
#include "platform/sheet/merged_cells.h"

#include "platform/sheet/sheet_formats.h"

#include <algorithm>

namespace sheet::detail {
namespace {

// Far above any ceiling, far below overflowing when a range is added.
constexpr qint64 kMostPlaced = qint64(1) << 62;

// The characters range places with value: columns past the last one read,
// and rows past the last a sheet may have, are never placed.
qint64 placedBy(const CellRange& range, const QString& value) {
  // Inclusive bounds, hence the + 1: "A2:C5" with a value of 4 characters gives 4 * 3 * 4 = 48. A
  // range wholly past a limit comes out negative here and counts as 0 below.
  const qint64 rows = std::min<qint64>(range.lastRow, kDefaultRowLimit - 1) - range.firstRow + 1;
  const qint64 columns = std::min<qint64>(range.lastColumn, kMaxColumns - 1) - range.firstColumn + 1;
  return std::max<qint64>(rows, 0) * std::max<qint64>(columns, 0) * value.size();
}

}  // namespace

bool parseReference(QByteArrayView reference, qint64& row, qint64& column) {
  // "AB12" gives letters 1 * 26 + 2 = 28, so column 27 and row 11. A fifth letter is left to the
  // number, which then fails to parse.
  qsizetype i = 0;
  qint64 letters = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 4)
    letters = letters * 26 + (reference[i++] - 'A' + 1);
  bool ok = false;
  const qint64 number = reference.sliced(i).toLongLong(&ok);
  if (letters == 0 || !ok || number < 1) return false;
  row = number - 1;
  column = letters - 1;
  return true;
}

bool parseRange(QByteArrayView reference, CellRange& range) {
  const qsizetype colon = reference.indexOf(':');
  const QByteArrayView first = colon < 0 ? reference : reference.first(colon);
  const QByteArrayView last = colon < 0 ? reference : reference.sliced(colon + 1);
  if (!parseReference(first, range.firstRow, range.firstColumn) ||
      !parseReference(last, range.lastRow, range.lastColumn))
    return false;
  if (range.firstRow > range.lastRow) std::swap(range.firstRow, range.lastRow);
  if (range.firstColumn > range.lastColumn) std::swap(range.firstColumn, range.lastColumn);
  return true;
}

MergedCells::MergedCells(QList<CellRange> ranges) : m_waiting(std::move(ranges)) {
  std::sort(m_waiting.begin(), m_waiting.end(),
            [](const CellRange& a, const CellRange& b) { return a.firstRow > b.firstRow; });
}

void MergedCells::fill(qint64 row, QStringList& cells) {
  if (m_active.isEmpty() && (m_waiting.isEmpty() || m_waiting.back().firstRow > row)) return;
  m_active.removeIf([row](const Active& active) { return active.range.lastRow < row; });
  while (!m_waiting.isEmpty() && m_waiting.back().firstRow <= row) {
    const CellRange range = m_waiting.takeLast();
    if (range.lastRow < row) continue;
    // A range whose first row was left out began empty.
    const QString value = range.firstRow == row ? cells.value(range.firstColumn) : QString();
    // An empty range never becomes active, so it does not raise m_lastFilled either.
    if (value.isEmpty()) continue;
    m_active.append({range, value});
    m_lastFilled = std::max(m_lastFilled, range.lastRow);
    m_placed = std::min(m_placed + placedBy(range, value), kMostPlaced);
  }
  // Runs after the values are taken, so a range beginning in this row cannot pick up a copy that
  // another range places.
  for (const Active& active : m_active)
    for (qint64 column = active.range.firstColumn; column <= active.range.lastColumn; ++column)
      if (cells.value(column).isEmpty()) placeCell(cells, column, active.value);
}

}  // namespace sheet::detail
