#include "placement/records/write_guards.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <exception>

TableLock::TableLock(dbf::Table& table) : m_table(table) { take(); }

TableLock::~TableLock() {
  try {
    release();
  } catch (const Failure&) {
    // Only a write already failing gets here with a row to write; that
    // failure is the one to report.
  }
}

void TableLock::take() {
  m_table.lockTable();
  m_held = true;
}

void TableLock::release() {
  if (!m_held) return;
  m_held = false;
  m_table.unlockTable();
}

AppendedRow::AppendedRow(dbf::Table& table) : m_table(table) { table.append(); }

AppendedRow::~AppendedRow() {
  if (m_written) return;
  try {
    m_table.cancel();
    m_table.deleteRecord();
    m_table.unlockRecord();
  } catch (const Failure&) {
    // The failure that stopped the write is the one to report.
  }
}

RowLock::RowLock(dbf::Table& table) : m_table(table) { table.lockRecord(); }

RowLock::~RowLock() {
  try {
    if (m_table.isRecordLocked()) {
      if (std::uncaught_exceptions() > 0) m_table.cancel();
      m_table.unlockRecord();
    }
  } catch (const Failure&) {
    // As above: the failure in flight is the one to report.
  }
}
