#pragma once

#include "platform/dbf/table.h"
#include "foundation/tables/table_openers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The administrator's maintenance of a data folder: the general check that
// packs every table and rebuilds its index, the delete-all that empties the
// data folder, and the deletion of every index file after a restore.
//
// Every command needs each table exclusively: it relies on no other PC and
// no other screen using the data folder, and records a table it cannot get
// as a problem instead of waiting. Engine errors of a single table become
// problem lines; they never end the command.
//
// User-interface thread only.

// One table the general check handles: its file name in the data folder,
// with "/SMT" appended for a table with a memo file, and its opener.
struct SystemCheckEntry {
  QString name;  // "SLC.DBF/SMT"
  TableOpener open = nullptr;
};

// The check's own registry: the 43 shared tables in the order the check
// visits them. The host appends the job-agency tables.
QList<SystemCheckEntry> systemCheckRegistry();

// The entries of registry whose table layouts the program registers
// (table_layouts.h), in registry order: the tables of the modules that are
// part of the program. The general check visits only these, so a new data
// folder passes; the tables of other modules join as they land.
QList<SystemCheckEntry> registeredTablesOf(const QList<SystemCheckEntry>& registry);

// True when folder is reached over the network ("\\server\..." or
// "//server/..."): the maintenance commands refuse to run there.
bool isNetworkDataFolder(const QString& folder);

// Called once per step of a command, with the text of the progress line;
// the screen advances its bar, shows the line and lets events run.
using SystemCheckProgress = std::function<void(const QString& line)>;

// What a general check did.
struct SystemCheckReport {
  QStringList problems;    // "인덱스검사 : SLC.DBF", in the order found
  qint64 removedRows = 0;  // rows marked deleted that packing removed
  int missingIndexes = 0;  // tables packed that had no index file before
  bool stopped = false;    // the user stopped it: the tables after were not visited
  bool ok() const { return problems.isEmpty(); }
  // True when the check found nothing to repair.
  bool wasClean() const { return ok() && removedRows == 0 && missingIndexes == 0; }
};

class SystemCheck {
 public:
  // dataFolder without a trailing separator; registry in visiting order.
  SystemCheck(QString dataFolder, QList<SystemCheckEntry> registry);

  // True skips the period folders in the general check.
  void setSkipDatedFolders(bool skip) { m_skipDatedFolders = skip; }
  // Asked before each table of the general check: true stops it there
  // (each table visited is whole, the rest are left as they are).
  void setStopAsked(std::function<bool()> asked) { m_stopAsked = std::move(asked); }

  // The number of steps of checkTables (one per table and period file).
  int checkStepCount() const;

  // The general check. For each registered table: deletes its index file,
  // records a missing table file, and, while no problem has been recorded,
  // packs the table exclusively and reopens it with its opener, which builds
  // the index anew. Then the period folders (COIN, TIME, MONTH, GOON, DATA,
  // BILL, DocPay, DocMem, DocAut): every table there loses its index, and,
  // while no problem has been recorded, those that fit the folder's naming
  // rule are packed and reopened with the folder's opener. After the first
  // problem nothing more is packed: the rest only lose their index files,
  // which their openers rebuild at the next open.
  SystemCheckReport checkTables(const SystemCheckProgress& progress);

  // The number of steps of deleteAllData.
  int deleteStepCount() const;

  // Empties every table of the data folder (exclusively, structure kept)
  // but the postcode tables, the CMS bank list, the lookup list, the audit
  // log and the user registry, and deletes the period tables of COIN, TIME
  // and DATA with their memo and index files. A table that cannot be
  // emptied is recorded and the rest go on. Returns the problems (file
  // names); empty when all went well.
  QStringList deleteAllData(const SystemCheckProgress& progress);

  // The delete-all command: writes its audit row to SLEVENT.DBF of the
  // data folder (kind "ALL", action "정리", code before "ALLCLEAR"), then
  // deleteAllData. When the audit row cannot be written, the Failure passes
  // on and nothing is deleted.
  QStringList clearAllData(const SystemCheckProgress& progress);

  // Opens the table at path exclusively and, with pack, removes its deleted
  // rows; closes it and clears the exclusive flag again in every case.
  // Returns the number of rows removed, or none when the table could not be
  // opened exclusively or packed (the error is not shown).
  static std::optional<qint64> PackTable(dbf::Table& dataset, const QString& path, bool pack);

 private:
  struct PeriodFile;
  QList<PeriodFile> periodFiles() const;
  void checkRegistered(const SystemCheckEntry& entry, SystemCheckReport& report,
                       const SystemCheckProgress& progress);
  void checkPeriodFile(const PeriodFile& file, SystemCheckReport& report,
                       const SystemCheckProgress& progress);
  bool repackAndReopen(const QString& path, const std::function<void(dbf::Table&)>& reopen,
                       SystemCheckReport& report);
  // The data folder, COIN, TIME and DATA, each with the files the
  // delete-all lists there.
  QList<QPair<QString, QStringList>> deletableFiles() const;

  QString m_dataFolder;
  QList<SystemCheckEntry> m_registry;
  bool m_skipDatedFolders = false;
  std::function<bool()> m_stopAsked;
};

// Deletes every index file (*.NSX) of dataFolder and of its COIN, TIME and
// DATA folders, so that each opener rebuilds its index at the next open.
// Files that cannot be deleted stay. Always true.
bool DeleteIndexFiles(const QString& dataFolder);

// The approval code that enables the delete-all: a setting of the secret
// store of the per-PC settings folder, "90817263" unless one was stored.
QString deleteAllApprovalCode();
