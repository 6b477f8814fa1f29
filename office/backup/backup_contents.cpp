#include "backup/backup_contents.h"

#include "dbf/table.h"
#include "fs/path_case.h"

#include <QDir>
#include <QFileInfo>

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

QString patternOf(Take take) {
  switch (take) {
    case Take::TablesWithMemos:
    case Take::Tables:
      return QStringLiteral("*.DBF");
    case Take::Texts:
      return QStringLiteral("*.TXT");
    case Take::Settings:
      return QStringLiteral("*.INI");
    case Take::AllFiles:
      break;
  }
  return QStringLiteral("*");
}

// The data folder's own tables leave out the postcode book and the song
// tables, which are shipped with the program, not entered by the office.
bool leftOut(const Source& source, const QString& fileName) {
  if (!source.folder.isEmpty()) return false;
  const QString upper = fileName.toUpper();
  return upper == QLatin1String("POSTCODE.DBF") || upper.startsWith(QLatin1String("SLSONG"));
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
  QList<Listed> listed;
  const QStringList names = dir.entryList({patternOf(source.take)}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (leftOut(source, name) || name.endsWith(QLatin1String(".NSX"), Qt::CaseInsensitive)) continue;
    listed.append({dir.filePath(name), prefix + name});
    if (source.take != Take::TablesWithMemos) continue;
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
  for (const Source& source : sourceFolders(includeImages)) all += listSource(data, source);
  QList<archive::ZipSource> sources;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (listed) listed(static_cast<int>(i + 1), static_cast<int>(all.size()));
    if (QFileInfo(all[i].path).isFile()) sources.append({all[i].path, all[i].entryName});
  }
  return sources;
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
