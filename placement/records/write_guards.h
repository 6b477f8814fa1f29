#pragma once

namespace dbf {
class Table;
}

// Scoped guards of the writes of the ledgers' rows: each undoes or releases
// what it took when the scope ends, whatever way it ends, so no lock
// outlives a failed write and no half-written row stays behind. A failure
// while undoing is dropped: the failure in flight is the one to report.
// Not copyable. User-interface thread only.

// The table lock of a write that must test and append in one step (a new
// record's code). Releasing it writes the row the cursor holds.
class TableLock {
 public:
  explicit TableLock(dbf::Table& table);  // waits up to the lock time-out: Failure(Busy)
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  void take();
  void release();

 private:
  dbf::Table& m_table;
  bool m_held = false;
};

// A row appended for a write stays a row only when the write finished
// (written()); otherwise it never was one and is marked deleted again, so
// no grid shows it as an empty row.
class AppendedRow {
 public:
  explicit AppendedRow(dbf::Table& table);  // appends, locked
  ~AppendedRow();
  AppendedRow(const AppendedRow&) = delete;
  AppendedRow& operator=(const AppendedRow&) = delete;

  void written() { m_written = true; }

 private:
  dbf::Table& m_table;
  bool m_written = false;
};

// The lock of the current row. When the scope ends by a failure the row's
// pending change is dropped; the lock is released either way.
class RowLock {
 public:
  explicit RowLock(dbf::Table& table);  // locks and reads the row again
  ~RowLock();
  RowLock(const RowLock&) = delete;
  RowLock& operator=(const RowLock&) = delete;

 private:
  dbf::Table& m_table;
};
