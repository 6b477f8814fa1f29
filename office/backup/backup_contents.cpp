#include "office/backup/backup_contents.h"

#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/secret/secret_store.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

enum class Take { TablesWithMemos, Tables, AllFiles, Texts, Settings };

struct Source {
  QString folder;  // empty: the data folder itself
  Take take;
};

QList<Source> sourceFolders(bool includeImages) {
  QList<Source> sources = {{QString(), Take::TablesWithMemos},
                           {QStringLiteral("COIN"), Take::TablesWithMemos},
                           {QStringLiteral("TIME"), Take::TablesWithMemos},
                           {QStringLiteral("DATA"), Take::TablesWithMemos},
                           {QStringLiteral("MONTH"), Take::AllFiles}};
  if (includeImages) sources.append({QStringLiteral("IMAGE"), Take::AllFiles});
  sources += {{QStringLiteral("BILL"), Take::Tables},   {QStringLiteral("DocPay"), Take::Tables},
              {QStringLiteral("DocMem"), Take::Tables}, {QStringLiteral("SYS"), Take::Texts},
              {QStringLiteral("MEMO"), Take::Texts},    {QStringLiteral("LOG"), Take::Settings}};
  return sources;
}

// The ending of the names a folder's rule takes; empty: every name.
QStringList endingsOf(Take take) {
  switch (take) {
    case Take::TablesWithMemos:
      return {QStringLiteral(".DBF"), QStringLiteral(".SMT")};
    case Take::Tables:
      return {QStringLiteral(".DBF")};
    case Take::Texts:
      return {QStringLiteral(".TXT")};
    case Take::Settings:
      return {QStringLiteral(".INI")};
    case Take::AllFiles:
      break;
  }
  return {};
}

bool endsWithAny(const QString& name, const QStringList& endings) {
  return std::any_of(endings.begin(), endings.end(),
                     [&](const QString& ending) { return name.endsWith(ending, Qt::CaseInsensitive); });
}

bool isMemoFile(const QString& name) { return name.endsWith(QLatin1String(".SMT"), Qt::CaseInsensitive); }

// The settings each PC keeps for itself in the LOG folder beside the
// program: window places, print setups, the session's rights (SLSTRING.INI)
// and the like. Where the data folder is the program folder the two LOG
// folders are one, and these files must not travel to another PC or come
// back from an archive.
bool isPerPcSetting(const QString& name) {
  static const QStringList kPerPcSettings = {
      QStringLiteral("SLSTRING.INI"), QStringLiteral("SLFOUND.INI"),   QStringLiteral("SLPOSITION.INI"),
      QStringLiteral("SLCOLOR.INI"),  QStringLiteral("SLPRINT.INI"),   QStringLiteral("DBF2XLS.INI"),
      QStringLiteral("SLIP.INI"),     QStringLiteral("SLBACK.INI"),    QStringLiteral("IKSUP.INI"),
      QStringLiteral("IKCLI.INI"),    QStringLiteral("IKSCOPE.INI"),   QStringLiteral("CORPMAIN.INI"),
      QStringLiteral("SLSCOPE.INI"),  QStringLiteral("SLFORM.INI"),    QStringLiteral("SLLST.INI"),
      QStringLiteral("SLMODEL.INI"),  QStringLiteral("SLDOC.INI"),     QStringLiteral("SLMEMO.INI"),
      QStringLiteral("SLSMSMSG.INI"), QStringLiteral("SLDM.INI"),      QStringLiteral("SLDMMAKE.INI"),
      QStringLiteral("DMMAKEPSET.INI"), QStringLiteral("SLTYPE.INI"),  QStringLiteral("SLCASH.INI"),
      QStringLiteral("SLCASHBILL.INI"), QStringLiteral("SLFRONT.INI")};
  return kPerPcSettings.contains(name, Qt::CaseInsensitive);
}

// The data folder's own tables leave out the postcode book and the song
// tables (with their memo files), which are shipped with the program, not
// entered by the office.
bool leftOut(const Source& source, const QString& fileName) {
  if (!source.folder.isEmpty()) return false;
  const QString base = QFileInfo(fileName).completeBaseName().toUpper();
  return base == QLatin1String("POSTCODE") || base.startsWith(QLatin1String("SLSONG"));
}

// Index files are rebuilt from the tables, never carried: this engine's
// (".NSX") and those other xBase programs leave beside their tables.
bool isIndexFile(const QString& name) {
  static const QStringList kIndexEndings = {QStringLiteral(".NSX"), QStringLiteral(".NTX"), QStringLiteral(".NDX"),
                                            QStringLiteral(".MDX"), QStringLiteral(".CDX"), QStringLiteral(".IDX")};
  return endsWithAny(name, kIndexEndings);
}

BackupEntryKind kindIn(const Source& source, const QString& name) {
  if (source.take == Take::Settings) {
    if (fs::sameNameIgnoringCase(name, SecretStore::fileName())) return BackupEntryKind::SecretStore;
    // Where an earlier version kept the codes of what the office's requests
    // went out under: the journal's, never carried.
    if (fs::sameNameIgnoringCase(name, QStringLiteral("SLSENT.INI"))) return BackupEntryKind::RequestJournal;
    if (isPerPcSetting(name)) return BackupEntryKind::PerPcSetting;
  }
  if (isIndexFile(name) || leftOut(source, name)) return BackupEntryKind::Other;
  const QStringList endings = endingsOf(source.take);
  return endings.isEmpty() || endsWithAny(name, endings) ? BackupEntryKind::Taken : BackupEntryKind::Other;
}

// A file listed by its folder: the table itself and, for the tables with
// memo files, the memo file beside it (which need not exist).
struct Listed {
  QString path;
  QString entryName;
};

QList<Listed> listSource(const QDir& data, const Source& source) {
  const QString folder = source.folder.isEmpty() ? data.path() : fs::resolveCase(data.filePath(source.folder));
  const QDir dir(folder);
  if (!dir.exists()) return {};
  const QString prefix = source.folder.isEmpty() ? QString() : QFileInfo(folder).fileName() + QLatin1Char('/');
  const bool withMemos = source.take == Take::TablesWithMemos;
  QList<Listed> listed;
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (kindIn(source, name) != BackupEntryKind::Taken || (withMemos && isMemoFile(name))) continue;
    listed.append({dir.filePath(name), prefix + name});
    if (!withMemos) continue;
    const QString memo = fs::resolveCase(dir.filePath(name.chopped(4) + QStringLiteral(".SMT")));
    listed.append({memo, prefix + QFileInfo(memo).fileName()});
  }
  return listed;
}

}  // namespace

QList<archive::ZipSource> backupSources(const QString& dataFolder, bool includeImages,
                                        const std::function<void(int, int)>& listed) {
  const QDir data(dataFolder);
  QList<Listed> all;
  for (const Source& source : sourceFolders(includeImages)) {
    all += listSource(data, source);
    // Only a plain file is the folder's list (a link or a pipe in its
    // place is nothing a backup takes).
    const QString list = fs::resolveCase(data.filePath(kFolderListFile));
    if (source.folder.isEmpty() && fs::isRegularFile(list)) all.append({list, QFileInfo(list).fileName()});
  }
  QList<archive::ZipSource> sources;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (listed) listed(static_cast<int>(i + 1), static_cast<int>(all.size()));
    if (QFileInfo(all[i].path).isFile()) sources.append({all[i].path, all[i].entryName});
  }
  return sources;
}

BackupEntryKind backupEntryKind(const QString& entryName) {
  QString path = entryName;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const qsizetype slash = path.indexOf(QLatin1Char('/'));
  // Every folder of a backup is one level deep; its files sit right in it.
  if (slash != path.lastIndexOf(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) return BackupEntryKind::Other;
  const QString folder = slash < 0 ? QString() : path.left(slash);
  const QString journal = QFileInfo(kRequestJournalTable).completeBaseName();
  if (folder.isEmpty() && fs::sameNameIgnoringCase(path, kFolderListFile)) return BackupEntryKind::FolderList;
  if (folder.isEmpty() && QFileInfo(path).completeBaseName().compare(journal, Qt::CaseInsensitive) == 0 &&
      endsWithAny(path, endingsOf(Take::TablesWithMemos)))
    return BackupEntryKind::RequestJournal;
  if (fs::sameNameIgnoringCase(folder, QStringLiteral("SYS")) && endsWithAny(path, endingsOf(Take::Texts)))
    return BackupEntryKind::OfficeForm;
  for (const Source& source : sourceFolders(true))
    if (fs::sameNameIgnoringCase(source.folder, folder)) return kindIn(source, path.mid(slash + 1));
  return BackupEntryKind::Other;
}

QString localArchiveName(const QDateTime& time) {
  return QStringLiteral("pelnor-") + time.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".zip");
}

QString webArchiveName(const QString& siteCode, const QDateTime& time, qint64 jobSeekerCount) {
  return siteCode.trimmed() + QLatin1Char('-') + time.toString(QStringLiteral("yy-MM-dd-HHmm")) + QLatin1Char('-') +
         QStringLiteral("%1").arg(jobSeekerCount, 6, 10, QLatin1Char('0')) + QStringLiteral(".zip");
}

qint64 jobSeekerCount(const QString& dataFolder) {
  const QString path = fs::resolveCase(QDir(dataFolder).filePath(QStringLiteral("ILM.DBF")));
  if (!QFileInfo(path).isFile()) return 0;
  dbf::Table table;
  table.setFolder(QFileInfo(path).absolutePath());
  table.setTableName(QFileInfo(path).fileName());
  table.open();
  const qint64 count = table.recordCount();
  table.close();
  return count;
}

QString megabyteText(qint64 size) {
  const double megabytes = static_cast<double>(size) / 1024.0 / 1024.0;
  if (megabytes == std::floor(megabytes)) return QString::number(static_cast<qint64>(megabytes));
  const double tenths = std::floor(megabytes * 10.0) / 10.0;
  return QString::number(tenths, 'f', 1);
}
