/*
 * Groups row writes into locked batches, with m_open telling the destructor whether a slice is
 * left to abandon.
 */
#include "foundation/tables/batched_writes.h"

#include "platform/dbf/table.h"

BatchedWrites::BatchedWrites(dbf::Table& table, int sliceRows) : m_table(table), m_sliceRows(sliceRows) { begin(); }

BatchedWrites::~BatchedWrites() {
  if (m_open) m_table.abandon();
}

void BatchedWrites::rowWritten() {
  if (++m_rows < m_sliceRows) return;
  commit();
  begin();
}

void BatchedWrites::finish() {
  if (m_open) commit();
}

void BatchedWrites::begin() {
  m_table.lockTable();
  m_open = true;
  m_table.beginBatch();
  m_rows = 0;
}

void BatchedWrites::commit() {
  m_table.commitBatch();
  m_table.unlockTable();
  // Cleared last, so a commitBatch() that throws still leaves the slice for the destructor.
  m_open = false;
}
