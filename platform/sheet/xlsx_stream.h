#pragma once

#include "platform/sheet/sheet_writer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Writes the first sheet of an ".xlsx" workbook row by row, so a large
// export never holds its rows at once: each row is written when given,
// with the cells as writeXlsx() writes them for the column kinds given
// (texts and numbers, line breaks, thin borders, empty texts left empty;
// columns as wide as their widest text, capped).
//
// The rows go to a temporary file in the target's folder, which complete()
// renames to the target, replacing a file that stood there. A stream
// destroyed before complete() removes its temporary file and leaves the
// target as it was.
//
//   sheet::XlsxStream stream(path);
//   for (...) stream.addRow(cells);
//   stream.complete();
//
// Throws Failure:
// - IoError naming the target when the file cannot be written (folder
//   missing or read-only, disk full); the stream is then spent;
// - InvalidArgument for a row of more than kMaxWriteColumns cells, a cell
//   longer than kMaxCellLength characters or more than kMaxWriteRows rows;
//   the row is not written and the stream stays usable.
//
// One thread at a time; it may be handed to another thread between calls.
namespace sheet {

class XlsxStream {
 public:
  // Claims the temporary file and starts the workbook.
  explicit XlsxStream(const QString& path, ColumnKinds kinds = {});
  ~XlsxStream();
  XlsxStream(const XlsxStream&) = delete;
  XlsxStream& operator=(const XlsxStream&) = delete;

  void addRow(const QStringList& cells);
  // Rows written so far.
  int rowCount() const;
  // Sets the column widths, finishes the workbook and gives it the target's
  // name. Nothing may be added afterwards.
  void complete();

 private:
  class Pending;
  std::unique_ptr<Pending> m_pending;
};

}  // namespace sheet
