// Ordinal positions and the filter. In the order of a tag without a filter,
// positions and counts come from the counts the tree's pages keep, deleted
// entries included. Under a filter, or in natural order while deleted rows
// are hidden, they need the rows themselves: the rows the cursor may stop
// on are found by one pass and kept until the table's record count or the
// index's change stamp moves, so a grid scrolling over them reads the table
// once. A table without an index has no stamp: the pass is made at every
// call.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"

#include <vector>

namespace dbf {

bool Table::State::countsFromTree() const { return order > 0 && filter.isEmpty(); }

bool Table::State::countsFromRecNo() const {
  return order == 0 && filter.isEmpty() && !Environment::deletedHidden();
}

Table::State::SharedSelection& Table::State::lastSelection() {
  thread_local SharedSelection last;
  return last;
}

bool Table::State::matches(const Selection& s, qint64 rows, bool hidden) const {
  return s.valid && index && s.order == order && s.filter == filter.text() && s.deletedHidden == hidden &&
         s.stamp == index->stamp() && s.count == rows;
}

const Table::State::Selection& Table::State::currentSelection() {
  writeUnwrittenRow();  // the rows are read from the file
  const qint64 rows = count();
  const bool hidden = Environment::deletedHidden();
  Selection& s = selection;
  if (matches(s, rows, hidden)) return s;
  SharedSelection& shared = lastSelection();
  if (index && shared.indexId == index->id() && shared.indexPath == index->path() &&
      matches(shared.selection, rows, hidden)) {
    s = shared.selection;
    return s;
  }
  s.valid = false;
  s.ordinals.clear();
  if (order == 0) {
    scanRows(1, rows, [&](qint64 n, QByteArrayView bytes) {
      if (rowVisible(bytes, n)) s.ordinals.add(n);
    });
  } else {
    // Under a filter every row is tested once, read in file order: the
    // walk of the tag would read them in its order, one read each.
    std::vector<bool> passing;
    if (!filter.isEmpty()) {
      passing.resize(size_t(walkRows) + 1);
      scanRows(1, walkRows, [&](qint64 n, QByteArrayView bytes) { passing[size_t(n)] = filter.isTrue(RowView{bytes, n}); });
    }
    const bool deletedHidden = Environment::deletedHidden();
    nsx::TreeCursor cursor(walkTree());
    cursor.first();
    for (qint64 rank = 0; cursor.onEntry(); cursor.next(), ++rank) {
      const qint64 n = cursor.recNo();
      if (n < 1 || n > walkRows) index->corrupt(QStringLiteral("없는 %1번 행을 가리킵니다").arg(n));
      if (!(cursor.deleted() && deletedHidden) && (passing.empty() || passing[size_t(n)])) s.ordinals.add(rank);
      // The walk holds no page between steps: the cache keeps to its size.
      if (rank % 1024 == 1023) index->trimCache();
    }
  }
  s.valid = index.has_value();
  s.order = order;
  s.filter = filter.text();
  s.deletedHidden = hidden;
  s.stamp = index ? index->stamp() : 0;
  s.count = rows;
  if (s.valid) shared = {index->path(), index->id(), s};
  return s;
}

qint64 Table::State::position() {
  requireOpen();
  if (atEnd) return 0;
  if (countsFromRecNo()) return recNo;
  const auto reading = readIndex(true);
  bool exact = false;
  if (countsFromTree()) return cursorAtRow(&exact).rank(Environment::deletedHidden()) + 1;
  const qint64 ordinal = order == 0 ? recNo : cursorAtRow(&exact).rank(false);
  return currentSelection().ordinals.countBelow(ordinal) + 1;
}

void Table::State::goPosition(qint64 position) {
  position = std::max<qint64>(position, 1);
  if (countsFromRecNo()) {
    const qint64 rows = count();
    if (position <= rows) readRow(position);
    else toEnd(rows);
    return;
  }
  const auto reading = readIndex(true);
  nsx::TreeCursor cursor;
  if (countsFromTree()) {
    cursor = nsx::TreeCursor(walkTree());
    cursor.toRank(position - 1, Environment::deletedHidden());
  } else {
    const OrdinalSet& ordinals = currentSelection().ordinals;
    if (position > ordinals.size()) return toEnd(count());
    const qint64 ordinal = ordinals.nth(position - 1);
    if (order == 0) {
      readRow(ordinal);
      return;
    }
    cursor = nsx::TreeCursor(walkTree());
    cursor.toRank(ordinal, false);
  }
  if (cursor.onEntry()) land(cursor);
  else toEnd(count());
}

qint64 Table::State::visibleCount() {
  requireOpen();
  if (countsFromRecNo()) return count();
  const auto reading = readIndex(true);
  if (countsFromTree()) {
    const nsx::Totals totals = nsx::treeTotals(walkTree());
    return totals.count - (Environment::deletedHidden() ? totals.deleted : 0);
  }
  return currentSelection().ordinals.size();
}

void Table::State::setFilter(const QString& expression) {
  requireOpen();
  filter = expression.trimmed().isEmpty() ? Expression() : Expression::compileLogical(expression, layout.fields);
}

qint64 Table::position() const {
  return d->readingIndex([&] { return d->position(); });
}

void Table::goPosition(qint64 position) {
  d->beginMove();
  d->readingIndex([&] { d->goPosition(position); });
  d->endMove();
}

qint64 Table::visibleCount() const {
  return d->readingIndex([&] { return d->visibleCount(); });
}

void Table::setFilter(const QString& expression) { d->setFilter(expression); }

QString Table::filter() const { return d->filter.text(); }

}  // namespace dbf
