#pragma once

#include "foundation/excel/import_rows.h"
#include "foundation/excel/sheet_import.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryFile;

// A sheet as the import screen loads it, in one pass over its file: what a
// run needs to know of it (SheetSummary: digest, first row, row count and
// the hidden rows that hold something), its first rows to show, and every
// row kept in a spool file, so that the run reads the very rows the user
// loaded (whatever became of the file since) without parsing the file
// again. The spool is a temporary file, not memory: a sheet of a million
// rows is never held whole. It goes with the object.
//
// Failures throw Failure: those of the sheet's reader
// (sheet::forEachMarkedRow), and IoError when the spool cannot be written
// or read back.
class LoadedSheet {
 public:
  // Reads the file at path whole, keeping its first shownRows rows to show:
  // its first sheet, or, when ownCaptions finds the caption row it looks
  // for in none of the first sheet's first rows (kCaptionSearchRows, heading
  // rows above it allowed), the sheet in whose it does. A workbook with
  // more than one sheet of that caption row is refused (InvalidArgument,
  // naming them), never read in part.
  LoadedSheet(const QString& path, int shownRows,
              const std::function<bool(const QStringList& row)>& ownCaptions = {});
  ~LoadedSheet();
  LoadedSheet(const LoadedSheet&) = delete;
  LoadedSheet& operator=(const LoadedSheet&) = delete;

  const SheetSummary& summary() const { return m_summary; }
  // The sheet's first rows as it shows them, the caption row included.
  const QList<QStringList>& shownRows() const { return m_shown; }
  // Every row as loaded, empty rows included, its number cells marked
  // (sheet::kNumberMark: runSheetImport reads them), read back from the
  // spool at each call; a call may run on another thread. The object must
  // outlive the calls.
  SheetRows rows() const;

 private:
  std::unique_ptr<QTemporaryFile> m_spool;
  SheetSummary m_summary;
  QList<QStringList> m_shown;
};
