#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>

// Merged cells of a sheet: a range shows the value of its first (top left)
// cell in every cell it covers, and a sheet is read as it shows. Internal to
// the spreadsheet layer; used by both readers.
namespace sheet::detail {

// A rectangle of cells, 0-based and inclusive.
struct CellRange {
  qint64 firstRow = 0, lastRow = 0;
  qint64 firstColumn = 0, lastColumn = 0;
};

// Row and column (0-based) of a reference such as "AB12"; false when it is
// not one.
bool parseReference(QByteArrayView reference, qint64& row, qint64& column);
// The range of a reference such as "A2:C5" (or a single cell, "B3"); false
// when it is not one.
bool parseRange(QByteArrayView reference, CellRange& range);

// Gives the cells of each row, as the rows pass in order, the values of the
// ranges that cover them. Not thread-safe.
class MergedCells {
 public:
  explicit MergedCells(QList<CellRange> ranges);

  // Fills the cells of row that a range covers with its value, taken from
  // its first cell as its first row passes; a cell holding something keeps
  // it. Rows come in increasing order; rows left out pass nothing on.
  void fill(qint64 row, QStringList& cells);
  // The last row a range whose first cell held something covers; -1 when
  // there is none. Rows up to it hold something and must be read.
  qint64 lastFilledRow() const { return m_lastFilled; }
  // The characters the ranges begun so far place in all the cells they
  // cover, those of rows still to come too: rows x columns read x the
  // value's characters, known as a range's first row passes.
  qint64 placedCharacters() const { return m_placed; }

 private:
  struct Active {
    CellRange range;
    QString value;
  };
  QList<CellRange> m_waiting;  // by first row, descending: the next at the back
  QList<Active> m_active;
  qint64 m_lastFilled = -1;
  qint64 m_placed = 0;
};

}  // namespace sheet::detail
