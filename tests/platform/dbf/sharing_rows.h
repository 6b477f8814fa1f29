#pragma once

#include "platform/dbf/table.h"

#include <QList>
#include <QString>

// The rows the sharing tests and their worker processes write: each carries
// the id of the process that wrote it and its sequence number within that
// process, and a note made from both, so a reader can tell a complete row
// from a lost, doubled or half-written one.
namespace sharing {

inline QList<dbf::FieldDef> fields() {
  return {{QStringLiteral("WORKER"), 'N', 3, 0},
          {QStringLiteral("SEQ"), 'N', 6, 0},
          {QStringLiteral("NOTE"), 'C', 30, 0}};
}

inline QString noteFor(int worker, int seq) {
  return QStringLiteral("작업%1 행%2").arg(worker).arg(seq);
}

// Appends a row the way the program does: append() locks the new row, the
// fields are set, commit() writes the row whole, and the lock is released.
inline void appendRow(dbf::Table& table, int worker, int seq) {
  table.append();
  table.setNumber(u"WORKER", worker);
  table.setNumber(u"SEQ", seq);
  table.setText(u"NOTE", noteFor(worker, seq));
  table.commit();
  table.unlockRecord();
}

}  // namespace sharing
