/*
 * Matches sheet rows with rows a book already holds, and writes them. The begin calls note the row
 * count and forget the rows taken; take() then leaves the cursor on a match, and write() fills
 * that row or an appended one. The cursor must not move between the two.
 */
#include "organiser/exchange/existing_rows.h"

#include "foundation/excel/replaced_rows.h"
#include "platform/dbf/table.h"

#include <QScopeGuard>

#include <exception>

bool ExistingRows::take(dbf::Table& table, QStringView key, const RowTest& inKey, const RowTest& same, bool byKey) {
  if (m_rowsBefore < 0) m_rowsBefore = table.recordCount();
  if (m_rowsBefore == 0 || !table.seek(key)) return false;
  qint64 first = 0;  // the first row of key that may be taken
  for (; !table.eof() && inKey(table); table.skip()) {
    const qint64 row = table.recNo();
    // Appended rows get higher record numbers: with 10 rows before the import, row 11 is its own
    // and is passed over.
    if (row > m_rowsBefore || m_taken.contains(row)) continue;
    // Record numbers start at 1, so 0 can stand for none.
    if (first == 0) first = row;
    if (!same(table)) continue;
    m_taken.insert(row);
    return true;
  }
  if (!byKey || first == 0) return false;
  // The loop has run past the key's rows, so the cursor must go back.
  table.go(first);
  m_taken.insert(first);
  return true;
}

void ExistingRows::beginBatch(dbf::Table& table, const QString& journalFile, bool goingOn) {
  m_rowsBefore = journalStartMark(m_journal, journalFile, goingOn, table.recordCount());
  m_taken.clear();
}

void ExistingRows::beginOver(dbf::Table& table) {
  m_rowsBefore = table.recordCount();
  m_taken.clear();
}

void BookRows::setReplaced(dbf::Table* replaced) {
  m_replaced = replaced;
  if (replaced) m_replacedRows.beginOver(*replaced);
}

void BookRows::write(dbf::Table& table, bool exists, bool replacedRow, QStringView computed,
                     const std::function<void(bool blankRow)>& write) {
  bool blankRow = false;
  if (exists) {
    table.lockRecord();
  } else {
    table.append();
    blankRow = !replacedRow;
    if (blankRow)
      table.setNumber(computed, 0);
    else
      startFromReplacedRow(*m_replaced, table);
  }
  const auto release = qScopeGuard([&table] {
    // A row a failure interrupted is dropped unwritten: writing it again
    // on the way out could only fail again.
    if (std::uncaught_exceptions() > 0) table.abandon();
  });
  write(blankRow);
  table.unlockRecord();
  table.commit();
}
