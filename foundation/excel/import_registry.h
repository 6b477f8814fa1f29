#pragma once

#include "foundation/excel/sheet_import.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Every import of the programs, each as its library registers it: what runs
// one import without a window (the same rows, importer and batch as its
// screen's), its own export when it has one, and the tables it writes. The
// libraries list theirs beside their importers; everyImport() (shell/) joins
// the lists, so whatever walks every import (the import tests) meets an
// import as soon as it is registered.

// One import's tables, open for one run; the run ends when it is destroyed.
class ImportSession {
 public:
  virtual ~ImportSession() = default;
  // What the import screen is given for this import.
  virtual SheetImport sheetImport() = 0;
};

struct RegisteredImport {
  QString name;  // the batch log's name of the import
  // Opens the import's tables in dataFolder; month names the book the rows
  // go to where the tables hold several: the month ("yyyy.mm") for the
  // imports into a month's books, the list's code for the lookup-list import
  // (lookup_list_rows.h); the others ignore it.
  std::function<std::unique_ptr<ImportSession>(const QString& dataFolder, const QString& month)> open;
  // The import's own export of dataFolder's books with its default columns,
  // caption row first, as the export writes its cells; none when its sheets
  // come from elsewhere (a bank's results).
  std::function<QList<QStringList>(const QString& dataFolder, const QString& month)> exportRows;
  // The files of the tables it writes.
  std::function<QStringList(const QString& dataFolder, const QString& month)> tables;
};
