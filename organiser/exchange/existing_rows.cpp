#include "organiser/exchange/existing_rows.h"

#include "platform/dbf/table.h"

bool ExistingRows::take(dbf::Table& table, QStringView key, const std::function<bool()>& inKey,
                        const std::function<bool()>& same) {
  if (m_rowsBefore < 0) m_rowsBefore = table.recordCount();
  if (m_rowsBefore == 0 || !table.seek(key)) return false;
  for (; !table.eof() && inKey(); table.skip()) {
    const qint64 row = table.recNo();
    if (row > m_rowsBefore || m_taken.contains(row) || !same()) continue;
    m_taken.insert(row);
    return true;
  }
  return false;
}

void ExistingRows::beginBatch(dbf::Table& table, const QString& journalFile, bool goingOn) {
  m_rowsBefore = journalStartMark(m_journal, journalFile, goingOn, table.recordCount());
  m_taken.clear();
}
