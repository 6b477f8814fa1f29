#include "foundation/tables/data_folder_setup.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/initial_rows.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

QString pathIn(const QString& folder, const QString& fileName) {
  return fs::resolveCase(folder + u'/' + fileName);
}

QStringList systemTableNames() {
  QStringList names;
  for (const TableLayout& layout : tableLayouts())
    if (!layout.isPeriodTable()) names.append(layout.name);
  for (const CatalogueRow& row : catalogueRows()) names.append(row.fileName);
  return names;
}

// The table's file and the memo and index files beside it whose names are
// free (a link to nowhere takes its name too): what creating it may add to
// the folder.
QStringList filesNotThere(const QString& folder, const QString& fileName) {
  const QString base = QFileInfo(fileName).completeBaseName();
  QStringList paths;
  for (const QString& name : {fileName, base + QStringLiteral(".SMT"), base + QStringLiteral(".NSX")}) {
    const QString path = pathIn(folder, name);
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) paths.append(path);
  }
  return paths;
}

void appendInitialRows(dbf::Table& table, const QList<InitialRow>& rows) {
  for (const InitialRow& row : rows) {
    table.append();
    for (const auto& [field, text] : row) table.setText(field, text);
    table.commit();
    table.unlockRecord();
  }
}

// Makes the table empty; false when another PC made it meanwhile (PCs
// started together find the same tables missing): its index and first rows
// are then that PC's to make, and its files are not this call's.
bool claimTable(const QString& folder, const TableLayout& layout) {
  try {
    dbf::Table::create(pathIn(folder, layout.name), layout.fields);
    return true;
  } catch (const Failure&) {
    if (QFileInfo::exists(pathIn(folder, layout.name))) return false;
    throw;
  }
}

// Gives a table just made its index and the rows it starts with.
void fillNewTable(const QString& folder, const TableLayout& layout) {
  const QList<InitialRow> rows = initialRowsOf(layout.name);
  dbf::Table table;
  if (const std::optional<CatalogueRow> row = findCatalogueRow(layout.name)) {
    openCatalogued(*row, folder, table, false, false);
  } else if (!rows.isEmpty()) {
    table.setFolder(folder);
    table.setTableName(layout.name);
    table.open();
  }
  appendInitialRows(table, rows);
}

}  // namespace

bool isSystemTable(QStringView fileName) {
  const QStringList names = systemTableNames();
  return std::any_of(names.begin(), names.end(),
                     [&](const QString& name) { return fs::sameNameIgnoringCase(name, fileName); });
}

DataFolderState dataFolderState(const QString& dataFolder) {
  if (!QFileInfo(fs::resolveCase(dataFolder)).isDir()) return DataFolderState::Missing;
  const QStringList names = systemTableNames();
  const bool holdsOne = std::any_of(names.begin(), names.end(),
                                    [&](const QString& name) { return QFileInfo::exists(pathIn(dataFolder, name)); });
  return holdsOne ? DataFolderState::InUse : DataFolderState::Empty;
}

QString newDataFolderQuestion(const QString& dataFolder) {
  return QStringLiteral("자료폴더에 자료화일이 하나도 없습니다.\r\r%1\r\r이 위치에 새로운 빈 자료폴더를 만들겠습니까 ?")
      .arg(dataFolder);
}

QStringList missingDataFolderTables(const QString& dataFolder) {
  QStringList missing;
  for (const TableLayout& layout : tableLayouts())
    if (!layout.isPeriodTable() && !QFileInfo::exists(pathIn(dataFolder, layout.name))) missing.append(layout.name);
  return missing;
}

QString missingTablesQuestion(const QStringList& missing) {
  return QStringLiteral("자료폴더에 다음 자료화일이 없습니다.\r\r%1\r\r"
                        "새 버전에서 추가된 장부의 자료화일이면 빈 자료화일을 만들어 사용하고,\r"
                        "자료화일을 잃어버린 경우라면 [아니오]를 누른 후 백업자료에서 복구하세요.\r\r"
                        "빈 자료화일을 만들겠습니까 ?")
      .arg(missing.join(QStringLiteral(", ")));
}

QStringList createDataFolderTables(const QString& dataFolder) {
  QStringList created;
  QStringList newFiles;
  // A data folder made half-way would count as one in use at the next
  // start, with its missing tables failing one by one: all or nothing.
  auto undo = qScopeGuard([&] {
    for (const QString& path : newFiles) QFile::remove(path);
  });
  for (const QString& name : missingDataFolderTables(dataFolder)) {
    const QStringList filesToMake = filesNotThere(dataFolder, name);
    const TableLayout layout = *findTableLayout(name);
    if (!claimTable(dataFolder, layout)) continue;
    newFiles += filesToMake;
    fillNewTable(dataFolder, layout);
    created.append(name);
  }
  undo.dismiss();
  return created;
}

bool prepareDataFolder(const QString& dataFolder, const std::function<bool(const QString& question)>& ask) {
  switch (dataFolderState(dataFolder)) {
    case DataFolderState::InUse: {
      const QStringList missing = missingDataFolderTables(dataFolder);
      if (missing.isEmpty() || !ask(missingTablesQuestion(missing))) return false;
      createDataFolderTables(dataFolder);
      return true;
    }
    case DataFolderState::Missing:
      throw Failure(Failure::Kind::NotFound,
                    QStringLiteral("자료폴더 %1 을(를) 찾을 수 없습니다.\r\r서버지정에서 자료폴더의 경로를 확인 후 "
                                   "다시 작업바랍니다.")
                        .arg(dataFolder));
    case DataFolderState::Empty:
      break;
  }
  if (!ask(newDataFolderQuestion(dataFolder))) return false;
  createDataFolderTables(dataFolder);
  copyShippedTemplates(shippedTemplateFolder(), dataFolder);
  return true;
}

bool acceptDataFolder(const QString& dataFolder, const std::function<bool(const QString& question)>& ask) {
  return dataFolderState(dataFolder) == DataFolderState::InUse || prepareDataFolder(dataFolder, ask);
}
