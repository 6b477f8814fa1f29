#pragma once

#include "platform/dbf/table.h"
#include "platform/failure.h"

// Puts a table's cursor back on the row it stood on when a walk over the
// table (an export, a recipient list) ends, however it ends. Moving back
// only reads: when it fails, the cursor stays where the walk left it, the
// walk's own failure (if any) is the one that reaches the user, and the
// next move reports the table's.
class RowKeeper {
 public:
  explicit RowKeeper(dbf::Table& table) : m_table(table), m_recNo(table.recNo()) {}
  ~RowKeeper() {
    try {
      m_table.go(m_recNo);
    } catch (const Failure&) {
      // See the class comment: a destructor has no way to report it.
    }
  }
  RowKeeper(const RowKeeper&) = delete;
  RowKeeper& operator=(const RowKeeper&) = delete;

 private:
  dbf::Table& m_table;
  qint64 m_recNo;
};
