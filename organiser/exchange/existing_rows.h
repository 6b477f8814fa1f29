#pragma once

#include "foundation/excel/import_journal.h"

#include <QSet>
#include <QStringView>

#include <functional>

namespace dbf {
class Table;
}

// Which rows of a table an import may take for a sheet row that exists
// already: only rows that were in the table before the import's first row
// (two rows of one sheet never stand for each other), and each of them for
// one sheet row at most (a sheet with two equal rows brings both).
// One object serves one import.
class ExistingRows {
 public:
  // Moves table to the first row from key on, in its current order, while
  // inKey() holds, that may still be taken and for which same() holds, and
  // takes it. false when there is none (the cursor is then undefined).
  // The rows the table holds at the first call are the ones that existed
  // before the import. Engine failures throw Failure.
  bool take(dbf::Table& table, QStringView key, const std::function<bool()>& inKey,
            const std::function<bool()>& same);
  // A batch begins (SheetImport::begin): the rows that existed before it
  // are those table holds now, or for a batch going on, those it held when
  // its first part began (kept in journalFile); nothing is taken yet (the
  // rows applied before are handed again in kReplayMode).
  void beginBatch(dbf::Table& table, const QString& journalFile, bool goingOn);

 private:
  qint64 m_rowsBefore = -1;
  QSet<qint64> m_taken;
  ImportJournal m_journal;
};
