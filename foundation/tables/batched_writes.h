#pragma once

namespace dbf {
class Table;
}

// Writes of many rows of one table as few updates of the engine: under the
// table's lock, in slices of at most sliceRows rows, each slice one batch
// (Table::beginBatch) that is there whole or not at all and reaches the
// disk with one commit. The lock goes between slices, so that another PC's
// writer waits for one slice at most, and what a slice keeps in memory does
// not grow with the rows.
//
// Write at the cursor as ever (append, go, set fields, commit,
// deleteRecord): the table's lock covers every row, so the rows need no
// locks of their own. Call rowWritten() after each row and finish() after
// the last. While a slice is open no other cursor of the table may be read
// in this process (the slice holds the table's index). A failure drops the
// slice it happens in, whose rows the engine takes back, and leaves those
// before; an object that goes unfinished (a failure unwinding) drops its
// slice and lets the table go. Engine failures throw Failure.
class BatchedWrites {
 public:
  static constexpr int kSliceRows = 2000;

  explicit BatchedWrites(dbf::Table& table, int sliceRows = kSliceRows);
  ~BatchedWrites();
  BatchedWrites(const BatchedWrites&) = delete;
  BatchedWrites& operator=(const BatchedWrites&) = delete;

  // Counts a row written; a full slice is committed and the next begun.
  void rowWritten();
  // Commits the last slice and lets the table go.
  void finish();

 private:
  void begin();
  void commit();

  dbf::Table& m_table;
  int m_sliceRows;
  int m_rows = 0;  // in the open slice
  bool m_open = false;
};
