#include "office/admin/system_check.h"

#include "foundation/audit/audit_log.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_layouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString join(const QString& folder, const QString& name) { return folder + u'/' + name; }

// The table's file name: the entry's name without the memo mark "/SMT".
QString tableFileOf(const SystemCheckEntry& entry) {
  return QString(entry.name).remove(QLatin1String("/SMT"), Qt::CaseInsensitive);
}

bool digitsAt(const QString& name, int from, int count) {
  if (name.size() < from + count) return false;
  for (int i = from; i < from + count; ++i)
    if (!name.at(i).isDigit() || name.at(i).unicode() > 127) return false;
  return true;
}

QString withExtension(const QString& path, const char* extension) {
  const QFileInfo info(path);
  return fs::resolveCase(join(info.path(), info.completeBaseName() + QLatin1String(extension)));
}

// Deletes the index file beside the table at path; true when there was one.
bool removeIndexOf(const QString& path) {
  const QString index = withExtension(path, ".NSX");
  if (!QFileInfo::exists(index)) return false;
  QFile::remove(index);  // a file that stays is rebuilt by its opener all the same
  return true;
}

// The files of folder (found without regard to case) matching pattern,
// without regard to case, in name order.
QStringList filesIn(const QString& folder, const QString& pattern) {
  return QDir(fs::resolveCase(folder))
      .entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// A period folder: which of its tables the check packs and how it reopens
// them (reopen null: pack only). A table whose name fits the rule but not
// the opener's file name is packed only: reopening it by its period would
// create the opener's own table beside it. Named outside the unnamed
// namespace: SystemCheck's own PeriodFile points at it.
struct PeriodRule {
  const char* folder;
  const char* pattern;
  const char* openerPrefix;  // the opener's file names start with it
  bool (*handled)(const QString& name);
  void (*reopen)(const QString& dataFolder, dbf::Table& dataset, const QString& name);
};

namespace {

// Name lengths count the extension ("DB202401.DBF" is 12). The DocAut rule
// asks for 7 characters, which no "a*.DBF" name has: those tables only lose
// their index files.
const PeriodRule kPeriodRules[] = {
    {"COIN", "*.DBF", "DB", [](const QString& n) { return n.size() == 12; },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenCoinDB(d, t, false, false, n.mid(2, 6)); }},
    {"TIME", "*.DBF", "SL", [](const QString& n) { return n.size() == 10 && digitsAt(n, 2, 4); },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenTimeSL(d, t, false, false, n.mid(2, 4).toInt()); }},
    {"MONTH", "*.DBF", "", [](const QString& n) { return n.size() < 13; }, nullptr},
    {"GOON", "*.DBF", "", [](const QString& n) { return n.size() < 13; }, nullptr},
    {"DATA", "*.DBF", "", [](const QString& n) { return n.size() < 13; }, nullptr},
    {"BILL", "m*.DBF", "M", [](const QString& n) { return n.size() == 11 && digitsAt(n, 1, 6); },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenBillM(d, t, false, false, n.mid(1, 6)); }},
    {"DocPay", "*.DBF", "P", [](const QString& n) { return n.size() == 13 && digitsAt(n, 1, 8); },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenDocPay(d, t, false, false, n.mid(1, 8)); }},
    {"DocMem", "*.DBF", "M", [](const QString& n) { return n.size() == 13 && digitsAt(n, 1, 8); },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenDocMem(d, t, false, false, n.mid(1, 8)); }},
    {"DocAut", "a*.DBF", "A", [](const QString& n) { return n.size() == 7 && digitsAt(n, 1, 6); },
     [](const QString& d, dbf::Table& t, const QString& n) { xOpenDocAut(d, t, false, false, n.mid(1, 7)); }},
};

// Tables the delete-all keeps with their rows: postcodes, the CMS bank
// list, the lookup list, the audit log (which records the delete-all
// itself) and the user registry (without it nobody could log in).
const char* const kKeptByDeleteAll[] = {"POSTCODE.DBF", "SLCMSBK.DBF", "SLWITH.DBF", "DRA.DBF",
                                        "SLEVENT.DBF", "SLPASS21.DBF"};

bool keptByDeleteAll(const QString& name) {
  for (const char* kept : kKeptByDeleteAll)
    if (fs::sameNameIgnoringCase(name, QString::fromLatin1(kept))) return true;
  return false;
}

void removeWithCompanions(const QString& path) {
  // Deletions are not checked: a period file that cannot go stays.
  QFile::remove(withExtension(path, ".SMT"));
  QFile::remove(withExtension(path, ".NSX"));
  QFile::remove(path);
}

}  // namespace

struct SystemCheck::PeriodFile {
  const PeriodRule* rule;
  QString path;  // as found on disk
  QString name;
};

QList<SystemCheckEntry> registeredTablesOf(const QList<SystemCheckEntry>& registry) {
  QList<SystemCheckEntry> registered;
  for (const SystemCheckEntry& entry : registry) {
    if (findTableLayout(tableFileOf(entry))) registered.append(entry);
  }
  return registered;
}

bool isNetworkDataFolder(const QString& folder) {
  return folder.startsWith(QLatin1String("\\\\")) || folder.startsWith(QLatin1String("//"));
}

SystemCheck::SystemCheck(QString dataFolder, QList<SystemCheckEntry> registry)
    : m_dataFolder(std::move(dataFolder)), m_registry(std::move(registry)) {}

QList<SystemCheck::PeriodFile> SystemCheck::periodFiles() const {
  QList<PeriodFile> files;
  if (m_skipDatedFolders) return files;
  for (const PeriodRule& rule : kPeriodRules) {
    const QString folder = fs::resolveCase(join(m_dataFolder, QLatin1String(rule.folder)));
    for (const QString& name : filesIn(folder, QLatin1String(rule.pattern)))
      files.append({&rule, join(folder, name), name});
  }
  return files;
}

int SystemCheck::checkStepCount() const { return int(m_registry.size() + periodFiles().size()); }

SystemCheckReport SystemCheck::checkTables(const SystemCheckProgress& progress) {
  SystemCheckReport report;
  const QList<PeriodFile> files = periodFiles();
  const auto stops = [&] { return report.stopped = m_stopAsked && m_stopAsked(); };
  for (const SystemCheckEntry& entry : m_registry) {
    if (stops()) return report;
    checkRegistered(entry, report, progress);
  }
  for (const PeriodFile& file : files) {
    if (stops()) return report;
    checkPeriodFile(file, report, progress);
  }
  return report;
}

void SystemCheck::checkRegistered(const SystemCheckEntry& entry, SystemCheckReport& report,
                                  const SystemCheckProgress& progress) {
  progress(QStringLiteral("인덱스검사: ") + entry.name);
  const QString fileName = tableFileOf(entry);
  const QString path = fs::resolveCase(join(m_dataFolder, fileName));
  const bool hadIndex = removeIndexOf(path);
  if (!QFileInfo::exists(path)) {
    report.problems.append(QStringLiteral("인덱스검사 : ") + fileName + QStringLiteral(" (not exists)"));
    return;
  }
  if (!report.ok()) return;
  const bool done = repackAndReopen(path, [&](dbf::Table& dataset) {
    dataset.setFolder(QFileInfo(path).path());
    dataset.setTableName(QFileInfo(path).fileName());
    entry.open(m_dataFolder, dataset, false, false);
  }, report);
  if (!done) report.problems.append(QStringLiteral("인덱스검사 : ") + fileName);
  else if (!hadIndex) ++report.missingIndexes;
}

void SystemCheck::checkPeriodFile(const PeriodFile& file, SystemCheckReport& report,
                                  const SystemCheckProgress& progress) {
  const QString shown = QLatin1Char('/') + QLatin1String(file.rule->folder) + QLatin1Char('/');
  progress(QStringLiteral("인덱스검사: ") + shown + file.name.left(50));
  const bool hadIndex = removeIndexOf(file.path);
  if (!QFileInfo::exists(file.path)) {
    report.problems.append(QStringLiteral("인덱스검사 : ") + shown + file.name + QStringLiteral(" (not exists)"));
    return;
  }
  if (!report.ok() || !file.rule->handled(file.name.trimmed())) return;
  const auto reopen =
      file.name.startsWith(QLatin1String(file.rule->openerPrefix), Qt::CaseInsensitive) ? file.rule->reopen : nullptr;
  const bool done = repackAndReopen(file.path, [&](dbf::Table& dataset) {
    if (reopen) reopen(m_dataFolder, dataset, file.name.trimmed());
  }, report);
  if (!done) report.problems.append(QStringLiteral("인덱스검사 : ") + shown + file.name);
  else if (!hadIndex && reopen) ++report.missingIndexes;
}

bool SystemCheck::repackAndReopen(const QString& path, const std::function<void(dbf::Table&)>& reopen,
                                  SystemCheckReport& report) {
  dbf::Table dataset;
  const std::optional<qint64> removed = PackTable(dataset, path, true);
  if (!removed) return false;
  report.removedRows += *removed;
  try {
    reopen(dataset);
  } catch (const Failure&) {
    // The table was packed but its index could not be built (another PC
    // opened it meanwhile, a field of a key is missing): a problem to list.
    return false;
  }
  dataset.close();
  return true;
}

std::optional<qint64> SystemCheck::PackTable(dbf::Table& dataset, const QString& path, bool pack) {
  const QFileInfo info(path);
  dataset.close();
  dataset.setFolder(info.path());
  dataset.setTableName(info.fileName());
  dataset.setExclusive(true);
  std::optional<qint64> removed;
  try {
    dataset.open();
    const qint64 before = dataset.recordCount();
    if (pack) dataset.pack();
    removed = before - dataset.recordCount();
  } catch (const Failure&) {
    // In use elsewhere or unreadable: the caller lists the table as a problem.
  }
  dataset.close();
  dataset.setExclusive(false);
  return removed;
}

QList<QPair<QString, QStringList>> SystemCheck::deletableFiles() const {
  QList<QPair<QString, QStringList>> folders;
  const auto add = [&](const QString& sub, const char* pattern) {
    const QString folder = fs::resolveCase(m_dataFolder + sub);
    folders.append({folder, filesIn(folder, QLatin1String(pattern))});
  };
  add(QString(), "*.DBF");
  add(QStringLiteral("/COIN"), "DB*.DBF");
  add(QStringLiteral("/TIME"), "SL*.DBF");
  add(QStringLiteral("/DATA"), "*.DBF");
  return folders;
}

int SystemCheck::deleteStepCount() const {
  int count = 0;
  for (const auto& folder : deletableFiles()) count += int(folder.second.size());
  return count;
}

QStringList SystemCheck::deleteAllData(const SystemCheckProgress& progress) {
  const QList<QPair<QString, QStringList>> folders = deletableFiles();
  QStringList problems;
  for (const QString& name : folders[0].second) {
    progress(name);
    if (keptByDeleteAll(name.trimmed())) continue;
    const QString path = join(folders[0].first, name);
    removeIndexOf(path);
    dbf::Table table;
    try {
      table.setFolder(folders[0].first);
      table.setTableName(name);
      table.setExclusive(true);
      table.open();
      table.zap();
    } catch (const Failure&) {
      problems.append(name);
    }
    table.close();
  }
  // The period tables of COIN, TIME and DATA go with their memo and index.
  const std::function<bool(const QString&)> deleted[] = {
      [](const QString& n) { return n.size() == 12; },
      [](const QString& n) { return n.size() == 10 && digitsAt(n, 2, 4); },
      [](const QString& n) { return n.size() > 10; },
  };
  for (int i = 1; i < folders.size(); ++i)
    for (const QString& name : folders[i].second) {
      progress(name);
      if (deleted[i - 1](name.trimmed())) removeWithCompanions(join(folders[i].first, name));
    }
  return problems;
}

QStringList SystemCheck::clearAllData(const SystemCheckProgress& progress) {
  {
    dbf::Table audit;
    xOpenSLEVENT(m_dataFolder, audit, true, false);
    xLogEvent(QStringLiteral("ALL"), QStringLiteral("정리"), QStringLiteral("ALLCLEAR"), QString(), audit);
  }
  return deleteAllData(progress);
}

bool DeleteIndexFiles(const QString& dataFolder) {
  for (const QString& sub : {QString(), QStringLiteral("/COIN"), QStringLiteral("/TIME"), QStringLiteral("/DATA")}) {
    const QString folder = fs::resolveCase(dataFolder + sub);
    for (const QString& name : filesIn(folder, QStringLiteral("*.NSX")))
      QFile::remove(join(folder, name));  // one that stays is rebuilt when its table opens
  }
  return true;
}

QString deleteAllApprovalCode() {
  return SecretStore(perPcSettingsFolder())
      .value(QStringLiteral("DeleteAllApprovalCode"), QStringLiteral("90817263"));
}
