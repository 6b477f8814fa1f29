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

// Where a book's import writes its sheet rows: the row of the book the
// sheet row stands for (ExistingRows), or a new one; in mode "init" a new
// row starts from an equal row of the book being replaced, so that it
// keeps what the sheet has no column for. One object serves one import.
class BookRows {
 public:
  using RowTest = ExistingRows::RowTest;

  // A batch begins (SheetImport::begin), as ExistingRows::beginBatch.
  void beginBatch(dbf::Table& table, const QString& journalFile, bool goingOn) {
    m_existing.beginBatch(table, journalFile, goingOn);
  }
  // Mode "init": the book being replaced, or null (SheetImport::replacing).
  void setReplaced(dbf::Table* replaced);

  // Takes the book's row the sheet row stands for (ExistingRows::take);
  // false when there is none.
  bool take(dbf::Table& table, QStringView key, const RowTest& inKey, const RowTest& same, bool byKey) {
    return m_existing.take(table, key, inKey, same, byKey);
  }
  // Mode "init": takes the equal row of the book being replaced that the
  // sheet row stands for (ExistingRows::take); false when there is none or
  // no book is being replaced. A value the door refuses comes back only to
  // a row the book held: the one take() or this found.
  bool takeReplaced(QStringView key, const RowTest& inKey, const RowTest& same) {
    return m_replaced && m_replacedRows.take(*m_replaced, key, inKey, same);
  }
  // Writes the sheet row with write: into the row take() found (exists), or
  // into an appended one, which starts from the row takeReplaced() found
  // (replacedRow), else with computed (a figure the book computes from its
  // rows) at 0. write is told whether the row starts blank: a row that
  // holds something keeps each field whose column the sheet lacks. Locked
  // while written, committed after; a failure drops the row's change and
  // passes on.
  void write(dbf::Table& table, bool exists, bool replacedRow, QStringView computed,
             const std::function<void(bool blankRow)>& write);

 private:
  ExistingRows m_existing;
  ExistingRows m_replacedRows;
  dbf::Table* m_replaced = nullptr;
};