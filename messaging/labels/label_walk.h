#pragma once

#include "foundation/tables/row_keeper.h"

#include <QString>

#include <functional>

class LabelRowReader;
class LabelSheet;
struct TPaperData;

namespace dbf {
class Table;
}

// The rows the three print commands of the label dialog put on a sheet.
// Moving the table's cursor repaints nothing: the caller's grid reads
// through a cursor of its own.

// A sheet of labels for the current row: its labels repeated until the
// page is full (with both addresses they alternate). Nothing at the end of
// the table or for a row that gives no label. Returns the labels added.
int addCurrentRowSheet(const dbf::Table& table, const LabelRowReader& reader, const TPaperData& paper,
                       LabelSheet& sheet);

// The labels of every row from the current one to the last, in the table's
// order and filter. stopped is asked once before each row; when it says
// yes the walk ends, and the cells filled so far stay on the sheet for
// finish(). The cursor is back on the row it started from when the walk
// ends, however it ends. Returns the rows read.
int addRowsFromCurrent(dbf::Table& table, const LabelRowReader& reader, const TPaperData& paper, LabelSheet& sheet,
                       const std::function<bool()>& stopped);

// The marked rows of the caller: while it lives, the table shows only the
// rows that pass both its own filter and markFilter, and stands on the
// first of them. When it ends the table has its own filter back and stands
// on the row it stood on before.
class MarkedRowsView {
 public:
  // Throws Failure(InvalidArgument) for a mark filter the engine rejects,
  // leaving the table as it was.
  MarkedRowsView(dbf::Table& table, const QString& markFilter);
  ~MarkedRowsView();
  MarkedRowsView(const MarkedRowsView&) = delete;
  MarkedRowsView& operator=(const MarkedRowsView&) = delete;

  // No row is marked (within the table's own filter).
  bool empty() const;

 private:
  RowKeeper m_row;  // destroyed last: the row is found again under the caller's filter
  dbf::Table& m_table;
  QString m_callerFilter;
};
