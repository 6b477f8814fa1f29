#pragma once

#include "foundation/excel/import_journal.h"

#include <QSet>
#include <QStringView>

#include <functional>

namespace dbf {
class Table;
}

// Which rows of a book an import may take for a sheet row that exists
// already: only rows that were in the table before the import's first row
// (two rows of one sheet never stand for each other), and each of them for
// one sheet row at most (a sheet with two equal rows brings both). A row is
// the same as a sheet row when it holds what a person typed into it, never
// by what the book computed from it (a balance).
// One object serves one import and one table.
class ExistingRows {
 public:
  // Tests the row table stands on.
  using RowTest = std::function<bool(const dbf::Table& table)>;

  // Moves table to a row from key on, in its current order, while inKey()
  // holds, that may still be taken, and takes it: the first for which same()
  // holds; with byKey (mode "over": a row edited in the sheet overwrites the
  // book's row of its key) else the first. false when there is none (the
  // cursor is then undefined). The rows the table holds at the first call
  // are the ones that existed before the import. Engine failures throw
  // Failure.
  bool take(dbf::Table& table, QStringView key, const RowTest& inKey, const RowTest& same, bool byKey = false);
  // A batch begins (SheetImport::begin): the rows that existed before it
  // are those table holds now, or for a batch going on, those it held when
  // its first part began (kept in journalFile); nothing is taken yet (the
  // rows applied before are handed again in kReplayMode).
  void beginBatch(dbf::Table& table, const QString& journalFile, bool goingOn);
  // Begins over another table: in mode "init", the table being replaced
  // (SheetImport::replacing), whose rows all stood before.
  void beginOver(dbf::Table& table);

 private:
  qint64 m_rowsBefore = -1;
  QSet<qint64> m_taken;
  ImportJournal m_journal;
};
