// Moving in the order of a tag. Each move holds the index's shared lock
// from the first page it reads to the row it lands on, so it meets a whole
// tree and rows as the last writer left them (a seek may glance instead:
// read without the lock, and again under it when a writer began meanwhile,
// see IndexFile::beginGlance()); every row it lands on must
// carry the key its entry says, and every step must go on in the tag's
// order, so a damaged index is refused rather than followed.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"

#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace dbf {
namespace {

constexpr auto kTakeInLooks = std::chrono::milliseconds(50);
// Rows a walk reads under one hold of the index's lock: enough that the
// lock costs little per row, few enough that a writer waits a moment only.
constexpr size_t kWalkRun = 64;
// Rows refused one by one before a move tests every row at once.
constexpr int kPassedOneByOne = 256;

}  // namespace

std::optional<nsx::IndexFile::Reading> Table::State::readIndex(bool takingIn) {
  probeRecNo = 0;
  if (!index) {
    walkRows = count();
    return std::nullopt;
  }
  // A glance reads without the lock; a batch holds the write lock, and the
  // cache holds the tags as its writes left them.
  if (index->glancing() || tagWrite) {
    walkRows = index->recordCount();
    return std::nullopt;
  }
  std::optional<nsx::IndexFile::Reading> reading(std::in_place, *index);
  // Read under the lock: no entry of a tag points past the rows taken in.
  walkRows = index->recordCount();
  // A seek or a step looks for rows to take in now and then, each look
  // costing a read of the table's count; a walk or a count always does.
  const auto now = std::chrono::steady_clock::now();
  if (!takingIn && now < nextTakeInLook) return reading;
  nextTakeInLook = now + kTakeInLooks;
  if (!file.isReadOnly() && rowsToTakeIn(count())) {
    // Rows whose appenders are gone: taken in before the walk, so that no
    // tag stays short of its table.
    reading.reset();
    {
      const auto endWrite = qScopeGuard([&] { tagWrite.reset(); });
      if (beginTagWrite()) endTagWrite({});
    }
    reading.emplace(*index);
    walkRows = index->recordCount();
  }
  return reading;
}

bool Table::State::beginGlance() {
  return index && filter.isEmpty() && std::chrono::steady_clock::now() < nextTakeInLook && index->beginGlance();
}

nsx::TreeCursor Table::State::cursorAtRow(bool* exact) {
  const nsx::Tree tree = walkTree();
  if (orderKnown && orderStamp == index->treeStamp()) {
    orderCursor.rebind(tree);
    *exact = true;
    return orderCursor;
  }
  nsx::TreeCursor cursor(tree);
  nsx::SortBytes sort;
  orderTag().sortBytes(RowView{row, recNo}, sort.data());
  const int size = tree.g.sortSize();
  cursor.lowerBound(sort.data(), size);
  *exact = cursor.onEntry() && std::memcmp(cursor.entry(), sort.data(), size_t(size)) == 0;
  return cursor;
}

bool Table::State::entryVisible(const nsx::TreeCursor& cursor) {
  if (cursor.deleted() && Environment::deletedHidden()) return false;
  if (filter.isEmpty()) return true;
  const qint64 n = cursor.recNo();
  if (n < 1 || n > walkRows) index->corrupt(QStringLiteral("없는 %1번 행을 가리킵니다").arg(n));
  readRowInto(n, probe);
  probeRecNo = n;
  return filter.isTrue(RowView{probe, n});
}

bool Table::State::passHidden(nsx::TreeCursor& cursor, bool forward) {
  int passed = 0;
  while (cursor.onEntry() && !entryVisible(cursor)) {
    // A long stretch the filter refuses: the rows are tested in file order
    // once, and the cursor goes straight to the next row kept.
    if (++passed == kPassedOneByOne && !filter.isEmpty()) return jumpToVisible(cursor, forward);
    forward ? cursor.next() : cursor.prev();
  }
  return cursor.onEntry();
}

bool Table::State::jumpToVisible(nsx::TreeCursor& cursor, bool forward) {
  probeRecNo = 0;
  const OrdinalSet& visible = currentSelection().ordinals;
  const qint64 before = visible.countBelow(cursor.rank(false));
  nsx::TreeCursor target(walkTree());
  if (forward ? before == visible.size() : before == 0) {
    // None left that way: off the entries at that end.
    if (forward) {
      target.last();
      target.next();
    } else {
      target.first();
      target.prev();
    }
  } else {
    target.toRank(visible.nth(forward ? before : before - 1), false);
  }
  cursor = target;
  return cursor.onEntry();
}

qint64 Table::State::readLanding(const nsx::TreeCursor& cursor, QByteArray& target) {
  const qint64 n = cursor.recNo();
  if (n < 1 || n > walkRows) index->corrupt(QStringLiteral("없는 %1번 행을 가리킵니다").arg(n));
  if (probeRecNo == n) target.swap(probe);
  else readRowInto(n, target);
  probeRecNo = 0;
  const RowView view{target, n};
  nsx::SortBytes sort;
  orderTag().sortBytes(view, sort.data());
  if (std::memcmp(sort.data(), cursor.entry(), size_t(orderTag().width() + nsx::kRecNoSize)) != 0 ||
      cursor.deleted() != (target[0] == header::kDeletedFlag) || !orderTag().includes(view))
    index->corrupt(QStringLiteral("%1번 행의 키가 색인과 다릅니다").arg(n));
  return n;
}

void Table::State::land(const nsx::TreeCursor& cursor) {
  recNo = readLanding(cursor, row);
  atEnd = false;
  orderCursor = cursor;
  orderStamp = index->treeStamp();
  orderKnown = true;
}

void Table::State::orderTop() {
  const auto reading = readIndex(true);
  nsx::TreeCursor cursor(walkTree());
  cursor.first();
  if (passHidden(cursor, true)) {
    land(cursor);
  } else {
    toEnd(count());
    bof = true;
  }
}

void Table::State::orderBottom() {
  const auto reading = readIndex(true);
  nsx::TreeCursor cursor(walkTree());
  cursor.last();
  if (passHidden(cursor, false)) {
    land(cursor);
  } else {
    toEnd(count());
    bof = true;
  }
}

void Table::State::orderSkip(qint64 steps) {
  const auto reading = readIndex(false);
  if (steps > 0) {
    if (atEnd) return toEnd(count());
    bool exact = false;
    nsx::TreeCursor cursor = cursorAtRow(&exact);
    for (qint64 i = 0; i < steps; ++i) {
      // Off its entry, the cursor already stands on the next one.
      if (i > 0 || exact) cursor.next();
      if (!passHidden(cursor, true)) return toEnd(count());
    }
    return land(cursor);
  }

  nsx::TreeCursor cursor(walkTree());
  qint64 back = -steps;
  if (atEnd) {
    cursor.last();
    passHidden(cursor, false);
    --back;
  } else {
    bool exact = false;
    cursor = cursorAtRow(&exact);
  }
  for (; back > 0; --back) {
    cursor.prev();
    if (!passHidden(cursor, false)) break;
  }
  if (cursor.onEntry()) return land(cursor);
  // Before the first row: the cursor stays on it.
  bof = true;
  cursor.first();
  if (passHidden(cursor, true)) land(cursor);
  else toEnd(count());
}

bool Table::State::orderSeek(QStringView key) {
  const QByteArray target = orderTag().seekBytes(key);
  const auto reading = readIndex(false);
  nsx::TreeCursor cursor(walkTree());
  cursor.lowerBound(target.constData(), int(target.size()));
  const bool visible = passHidden(cursor, true);
  const bool hit = visible && std::memcmp(cursor.entry(), target.constData(), size_t(target.size())) == 0;
  if (hit || (visible && Environment::softSeek())) land(cursor);
  else toEnd(count());
  return hit;
}

void Table::State::orderWalk(const std::function<bool()>& visit) {
  if (atEnd || !visit()) return;
  std::vector<QByteArray> rows(kWalkRun);
  std::vector<qint64> numbers;
  for (;;) {
    // The rows after the current one, read under one hold of the lock.
    numbers.clear();
    bool ended = false;
    nsx::TreeCursor cursor;
    quint64 stamp = 0;
    readingIndex([&] {
      const auto reading = readIndex(false);
      bool exact = false;
      cursor = cursorAtRow(&exact);
      for (size_t i = 0; i < rows.size(); ++i) {
        // Off its entry, the cursor already stands on the next one.
        if (i > 0 || exact) cursor.next();
        if (!passHidden(cursor, true)) {
          ended = true;
          break;
        }
        numbers.push_back(readLanding(cursor, rows[i]));
      }
      stamp = index->treeStamp();
    });
    // Each row made current in turn, as skip() would; the cursor of the
    // last one is kept, so the next run starts where this one stopped.
    for (size_t i = 0; i < numbers.size(); ++i) {
      row.swap(rows[i]);
      recNo = numbers[i];
      atEnd = false;
      orderKnown = i + 1 == numbers.size() && !ended;
      if (orderKnown) {
        orderCursor = cursor;
        orderStamp = stamp;
      }
      endMove();
      if (!visit()) return;
    }
    if (ended) {
      toEnd(count());
      endMove();
      return;
    }
  }
}

QList<qint64> Table::State::lastOrderNumbers(qint64 limit) {
  const auto reading = readIndex(true);
  nsx::TreeCursor cursor(walkTree());
  cursor.last();
  QList<qint64> numbers;
  while (numbers.size() < limit && passHidden(cursor, false)) {
    numbers.append(cursor.recNo());
    cursor.prev();
  }
  std::reverse(numbers.begin(), numbers.end());
  return numbers;
}

QList<qint64> Table::lastNumbers(qint64 limit) {
  d->requireOpen();
  if (d->order == 0)
    d->fail(Failure::Kind::NotFound,
            QStringLiteral("%1 표가 자연 순서라서 마지막 행들을 색인에서 읽을 수 없습니다: 태그 순서를 먼저 고르십시오.")
                .arg(d->name));
  return d->readingIndex([&] { return d->lastOrderNumbers(limit); });
}

}  // namespace dbf
