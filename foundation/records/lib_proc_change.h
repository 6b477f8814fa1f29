#pragma once

#include "foundation/records/record_renumbering.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// Record renumbering as the registers drive it: the code of the current
// record (ChangeOne), or consecutive codes from the current record on in the
// current order (ChangeAll). Each change is written to the record and to
// the audit log, and after each changed record the owner's OnChange moves
// the rows and renames the files that hang on the code (renameRecordFile:
// an existing file is never overwritten; the owner reports the clash).
//
// Owner's calling order: open the dependent tables the callback needs;
// create the object, set its fields, call ChangeOne or ChangeAll, drop it;
// close the dependent tables. Engine failures while writing a record end
// the call as Failure; the records written before stay changed.
// User-interface thread only.
class TLibProcChange {
 public:
  // Called with (old code, old second value, whether the second value
  // changed, new second value, new code); when set, ChangeOne calls it in
  // place of OnChange.
  using ChangeExCallback = std::function<void(const QString& oldCode, const QString& oldSecond, bool secondChanged,
                                              const QString& newSecond, const QString& newCode)>;

  dbf::Table* Table = nullptr;       // positioned on the current record; not owned
  dbf::Table* EventTable = nullptr;  // open on SLEVENT.DBF; not owned
  RenumberingCallback OnChange;
  ChangeExCallback OnChangeEx;
  QString KeyField;     // the code field; the table has a tag of that name
  QString SecondField;  // optional field changed with the code by ChangeOne

  // Asks the new code of the current record (TFormChangeNo); when
  // confirmed, writes the audit row ("ONE", "변경", old, new), writes the
  // record, moves to the next record when the user asked for it, and calls
  // the owner.
  void ChangeOne();

  // Asks the first new code (TFormChangeNoAuto), then renumbers from the
  // current record on under a progress window, and tells the user how the
  // run ended.
  void ChangeAll();
};
