#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A new, empty data folder. The system's tables come with the data folder;
// where a data folder holds none of them, the program offers to make a new
// one there: every table whose layout is registered (table_layouts.h),
// with the index of its catalogue row (table_catalogue.h) and the rows it
// starts with (initial_rows.h). Period tables
// are made later, when their period is first opened. Where the folder holds
// some of the tables (a folder of an earlier version lacks the tables of
// books added since), the user is asked, naming the missing files, since
// one may also have been lost: only a yes makes them empty. Declined, a
// missing table is the engine's NotFound naming its file when a screen
// opens it.
//
// User-interface thread only. Register every module's layouts and catalogue
// rows before calling.

enum class DataFolderState {
  Missing,  // the folder does not exist (or cannot be reached)
  Empty,    // it exists and holds none of the system's tables
  InUse,    // it holds at least one of them
};

// Whether fileName, a file of the data folder itself ("SLBACK.DBF"), is one
// of the system's tables: a registered layout or a catalogue row, without
// regard to letter case.
bool isSystemTable(QStringView fileName);

// Whether dataFolder holds any table of the system: a registered layout or
// a catalogue row, found without regard to letter case.
DataFolderState dataFolderState(const QString& dataFolder);

// The question asked before a new data folder is made in dataFolder.
QString newDataFolderQuestion(const QString& dataFolder);

// The registered tables (period tables aside) that dataFolder lacks, in
// registration order.
QStringList missingDataFolderTables(const QString& dataFolder);

// The question asked before the tables missing from a folder in use are
// made empty.
QString missingTablesQuestion(const QStringList& missing);

// Creates every registered table (period tables aside) that dataFolder
// lacks, each with the tags of its catalogue row, and returns their file
// names. A table another PC makes meanwhile (two PCs started together) is
// left to it, and not named. On a failure, the files made by this call are
// removed again and the Failure passes on (IoError for a read-only folder).
QStringList createDataFolderTables(const QString& dataFolder);

// At program start: for an Empty data folder, asks ask(newDataFolderQuestion())
// and on yes creates the tables and gives the folder copies of the program's
// print templates (shipped_templates.h); for one InUse that lacks tables,
// asks ask(missingTablesQuestion()) and on yes creates those; returns whether
// it made any. A Missing folder throws Failure(NotFound) with a message that
// names it.
bool prepareDataFolder(const QString& dataFolder, const std::function<bool(const QString& question)>& ask);

// Before another data folder is chosen: whether dataFolder can serve as one.
// True when it holds the system's tables, or when it is Empty and, asked as
// at program start, the user has them made there; false when the user
// declines. A Missing folder throws Failure(NotFound) with a message that
// names it, as prepareDataFolder does.
bool acceptDataFolder(const QString& dataFolder, const std::function<bool(const QString& question)>& ask);
