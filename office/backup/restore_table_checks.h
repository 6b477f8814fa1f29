#pragma once

#include "platform/archive/zip_archive.h"

#include <QList>
#include <QString>

// The check a restore makes of every table and memo file of an archive,
// unpacked but not yet in the data folder: each is read whole, so that no
// table comes back shorter than its header says or in another table's
// layout. File names match without regard to letter case ("ilm.dbf" is
// checked as ILM.DBF is).

// A file of the archive the restore refuses.
struct TableFileRefusal {
  QString entryName;  // the archive's entry; empty when every file passed
  QString reason;     // what is wrong, for the user
};

// Checks each taken entry that is a table (".DBF") or a memo file (".SMT"),
// as unpacked under stagedFolder:
// - a table's header and field descriptors pass the engine's checks;
// - its file holds every row the header counts, whole (a table cut short,
//   or a count raised past its rows, would lose rows or read past them);
// - where the system knows the layout of a table of that name (in the data
//   folder, or in a period folder by its file pattern, table_layouts.h),
//   the table has every field of it, each of the same type (widths may
//   differ, as in tables of earlier versions, and text and number keys
//   stand for each other; another table's fields under its name, or a key
//   made a memo, do not pass);
// - a table and its memo file come together: a memo file without its table
//   does not pass, nor a table a row of which (deleted ones too) points at
//   a memo its memo file taken with it does not hold (or none was taken);
// - a memo file's header block is one of this engine's.
// Returns the first that fails, or an empty entryName.
TableFileRefusal firstFailingTableFile(const QList<archive::ZipEntry>& taken, const QString& stagedFolder);
