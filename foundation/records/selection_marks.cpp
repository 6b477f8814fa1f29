/*
 * Rows and a selection are linked only by the mark text in the mark field. xSelectNew and xMarkAll
 * draw a mark that no row carries, xSelectToggle writes or clears it on one row, and xSelectQuery
 * filters on it. Mark, count, query and flag belong to the caller and travel as arguments, so
 * nothing is remembered here between calls. The row number that xSelectQuery hands out is the one
 * xSelectRestore needs to go back.
 */
#include "foundation/records/selection_marks.h"

#include "platform/dbf/expression.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <vector>

namespace {

constexpr int kMarkCount = 9999;  // marks "0000" to "9998"

QString markText(int value) { return QStringLiteral("%1").arg(value, 4, 10, QChar(u'0')); }

// A mark that no row holds in markField, drawn uniformly from the free ones.
// Reads every row without a filter; the cursor ends at the end of the table.
QString drawFreeMark(dbf::Table& table, const QString& markField) {
  std::vector<bool> used(kMarkCount, false);
  table.setFilter(QString());
  // Every row is looked at, in the file's order: the fastest walk there is.
  const int order = table.order();
  const int field = table.fieldIndex(markField);
  table.setOrder(0);
  table.goTop();
  table.walk([&] {
    bool ok = false;
    const QString held = (field < 0 ? table.text(markField) : table.text(field)).trimmed();
    // Only a four-character number takes a slot: "0042" uses up 42, while "42", a blank field or
    // "9999" leaves every slot free.
    const int value = held.size() == 4 ? held.toInt(&ok) : -1;
    if (ok && value >= 0 && value < kMarkCount)
      used[value] = true;
    return true;
  });
  // The caller's order comes back here; the filter cleared above does not, so callers set their
  // own afterwards.
  table.setOrder(order);
  std::vector<int> free;
  for (int value = 0; value < kMarkCount; ++value)
    if (!used[value])
      free.push_back(value);
  if (free.empty())
    throw Failure(Failure::Kind::Busy,
                  QStringLiteral("%1: 선택 표시가 모두 사용 중이어서 새로 선택할 수 없습니다.").arg(table.tableName()));
  return markText(free[QRandomGenerator::global()->bounded(int(free.size()))]);
}

void writeMark(dbf::Table& table, const QString& markField, const QString& value) {
  table.lockRecord();
  table.setText(markField, value);
  table.unlockRecord();
}

}  // namespace

bool xSelectNew(dbf::Table& table, const QString& markField, QString& mark, int& selectedCount,
                int& queryFlag) {
  if (!table.isOpen())
    return false;
  mark = drawFreeMark(table, markField);
  selectedCount = 0;
  queryFlag = 0;
  table.goBottom();
  QCoreApplication::processEvents();
  return true;
}

bool xMarkAll(dbf::Table& table, const QString& markField, const QString& filter, QString& mark,
              int& selectedCount, QString& query, int& queryFlag) {
  if (!table.isOpen())
    return false;
  mark = drawFreeMark(table, markField);
  selectedCount = 0;
  // Fast mode has to be switched off on both ways out, hence the catch that rethrows.
  table.setFastMode(true);
  int marked = 0;
  try {
    query = filter;
    table.setFilter(filter);
    for (table.goTop(); !table.eof(); table.skip()) {
      writeMark(table, markField, mark);
      ++marked;
    }
    table.commit();
  } catch (...) {
    table.setFastMode(false);
    throw;
  }
  table.setFastMode(false);
  // Set only after the commit, so a failure midway leaves the count at 0 and the flag as it was.
  selectedCount = marked;
  queryFlag = marked;
  return true;
}

QString xSelectAllReport(qint64 tableRows, int marked) {
  return QStringLiteral("전체 %1개중에\n\n%2개의 자료가 선택되었습니다.\n").arg(tableRows).arg(marked);
}

bool xSelectToggle(dbf::Table& table, const QString& markField, const QString& mark, int& selectedCount) {
  if (!table.isOpen())
    return false;
  if (table.eof())
    return true;
  // A row still carrying another selection's mark does not match; it is overwritten and counted as
  // newly selected.
  const bool holds = table.text(markField).trimmed() == mark;
  writeMark(table, markField, holds ? QString() : mark);
  table.commit();
  selectedCount += holds ? -1 : 1;
  table.skip();
  return true;
}

bool xSelectQuery(dbf::Table& table, const QString& markField, const QString& mark, int selectedCount,
                  const QString& query, int /*queryFlag*/, qint64& recNo) {
  if (!table.isOpen())
    return false;
  recNo = table.recNo();
  if (selectedCount > 0) {
    // The parentheses keep an .or. inside query from letting unmarked rows through.
    QString filter = markField + QStringLiteral(" = ") + dbf::quoteLiteral(mark);
    if (!query.isEmpty())
      filter += QStringLiteral(" .and. (") + query + QStringLiteral(")");
    table.setFilter(filter);
    table.goTop();
    // The count is the caller's and may be above 0 though no row matches the mark within query.
    if (table.eof()) {
      table.setFilter(query);
      table.go(recNo);
    }
  }
  QCoreApplication::processEvents();
  return true;
}

bool xSelectRestore(dbf::Table& table, const QString& query, int queryFlag, qint64 recNo) {
  if (!table.isOpen())
    return false;
  // The flag decides, not the text: xSelectNew sets the flag to 0 but cannot clear the caller's
  // old query.
  table.setFilter(queryFlag != 0 ? query : QString());
  table.go(recNo);
  return true;
}
