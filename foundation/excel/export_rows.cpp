#include "foundation/excel/export_rows.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "foundation/print/report_work_file.h"
#include "foundation/tables/row_keeper.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

#include <functional>

namespace {

const QString kCellSeparator = QStringLiteral("||");

bool isBlankChoice(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() || trimmed == QLatin1StringView("_");
}

// The text of a field of the table's row without blanks at either end, or,
// asStored, as stored: a character field without the blanks that pad it
// (its leading blanks kept), a memo whole. A character field's blanks are
// cut from its bytes before they are decoded, so the cell is made once: an
// export makes one for every field of every row.
QString fieldCell(const dbf::Table& table, int field, bool asStored) {
  const dbf::FieldDef& def = table.fields()[field];
  QByteArrayView raw = table.recordBytes().sliced(table.fieldOffset(field), def.width);
  if (asStored && def.type == 'M') return table.text(field);
  if (def.type != 'C' || raw.contains('\0')) return table.text(field).trimmed();
  if (!asStored)
    while (!raw.isEmpty() && raw.front() == ' ') raw = raw.sliced(1);
  while (!raw.isEmpty() && raw.back() == ' ') raw.chop(1);
  const QString text = cp949::decode(raw);
  return asStored ? text : text.trimmed();
}

QString udfValue(dbf::Table& table, const QString& name, const UdfContext& udf) {
  const int nn = name.mid(4, 2).toInt();
  QString value = QStringLiteral("UDF");
  if (udf.function) udf.function(udf.dataFolder, nn, table, value, udf.tag);
  if (udf.onValue) udf.onValue(nn, table, value, udf.tag);
  return value;
}

// The export's first row: the captions of the chosen columns.
QStringList chosenCaptions(const QStringList& captions, const QList<int>& chosen) {
  QStringList header;
  for (int index : chosen) header.append(captions.value(index));
  return header;
}

// The rows of a source of sourceRows rows that can be read at any row: the
// chosen captions, then cell(row, column) of the chosen columns, row by row
// while progress lets the copy go on.
ExportRun chosenCellRows(const QStringList& captions, int sourceRows, const QList<int>& chosen,
                         const RowProgress& progress, const RowSink& sink,
                         const std::function<QString(int row, int column)>& cell) {
  ExportRun run;
  run.sourceRows = sourceRows;
  sink(chosenCaptions(captions, chosen));
  ++run.rows;
  for (int row = 0; row < sourceRows; ++row) {
    if (progress && !progress(row)) {
      run.stopped = true;
      break;
    }
    QStringList cells;
    cells.reserve(chosen.size());
    for (int index : chosen) cells.append(cell(row, index));
    sink(std::move(cells));
    ++run.rows;
  }
  return run;
}

using CellText = std::function<QString(int row, int column)>;

// The kinds of the chosen columns of a source of sourceRows rows whose
// cells cell() gives, as gridColumnKinds() tells them. A column stops
// being looked at once one of its cells is text.
sheet::ColumnKinds shownColumnKinds(int sourceRows, const QList<int>& chosen, const CellText& cell) {
  sheet::ColumnKinds kinds(chosen.size(), sheet::CellKind::Text);
  QList<bool> undecided(chosen.size(), true);
  QList<bool> grouped(chosen.size(), false);
  qsizetype open = chosen.size();
  for (int row = 0; row < sourceRows && open > 0; ++row) {
    for (qsizetype i = 0; i < chosen.size(); ++i) {
      if (!undecided[i]) continue;
      const QString text = cell(row, chosen[i]).trimmed();
      bool separators = false;
      if (text.isEmpty()) continue;
      if (sheet::isPlainNumber(text, &separators)) {
        grouped[i] = grouped[i] || separators;
      } else {
        undecided[i] = false;
        --open;
      }
    }
  }
  for (qsizetype i = 0; i < chosen.size(); ++i)
    if (undecided[i] && grouped[i]) kinds[i] = sheet::CellKind::Number;
  return kinds;
}

// The text of a grid's cell as an export writes it.
QString gridCellText(const QAbstractItemModel& grid, int row, int column) {
  return grid.index(row, column).data().toString().trimmed();
}

// The text of a report's cell (row 0 the first data row) as an export
// writes it.
QString workFileCellText(const QList<QStringList>& cells, int row, int column) {
  return guardReportCell(cells[row + 1].value(column));
}

// The rows that export gives its sink, collected.
ExportRows collected(const std::function<ExportRun(const RowSink& sink)>& exportTo) {
  ExportRows result;
  const ExportRun run = exportTo([&result](QStringList row) { result.rows.append(std::move(row)); });
  result.stopped = run.stopped;
  result.sourceRows = run.sourceRows;
  return result;
}

}  // namespace

QString exportSection(const QString& exportName) {
  const qsizetype dot = exportName.indexOf(u'.');
  return dot < 0 ? exportName : exportName.left(dot);
}

QString defaultExportFileName(const QString& source, QDate day) {
  return QStringLiteral("PELNOR-") + source + day.toString(QStringLiteral("-yy-MM-dd")) +
         QStringLiteral(".xlsx");
}

QStringList columnEntries(const QStringList& captions) {
  QStringList entries;
  QHash<QString, int> uses;
  for (const QString& caption : captions) {
    const int use = ++uses[caption];
    entries.append(use == 1 ? caption : QStringLiteral("%1 (%2)").arg(caption).arg(use));
  }
  return entries;
}

QList<int> keptChoiceColumns(const QStringList& kept, const QStringList& fieldNames, const QStringList& captions) {
  const QStringList entries = columnEntries(captions);
  QList<int> columns;
  QSet<int> taken;
  // The first column not taken yet among those names holds name.
  const auto untaken = [&taken](const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
      if (names[i] == name && !taken.contains(int(i))) return int(i);
    return -1;
  };
  for (const QString& choice : kept) {
    int column = -1;
    if (!isBlankChoice(choice)) {
      const QString name = choice.trimmed();
      for (const QStringList* names : {&fieldNames, &entries, &captions})
        if ((column = untaken(*names, name)) >= 0) break;
    }
    if (column >= 0) taken.insert(column);
    columns.append(column);
  }
  return columns;
}

QString keptChoiceName(int column, const QStringList& fieldNames, const QStringList& captions) {
  // A field the source lists twice (under two captions) is told apart by
  // its name in the list.
  if (column < fieldNames.size() && fieldNames.count(fieldNames[column]) == 1) return fieldNames[column];
  return columnEntries(captions).value(column);
}

QList<int> chosenColumns(const QList<int>& boxColumns, int columnCount) {
  QList<int> chosen;
  for (int column : boxColumns)
    if (column >= 0 && column < columnCount) chosen.append(column);
  if (chosen.isEmpty())
    for (int i = 0; i < columnCount; ++i) chosen.append(i);
  return chosen;
}

namespace {

// Whether value's first character after its leading blanks is one a sheet
// takes for the start of a formula.
bool opensFormula(const QString& value) {
  qsizetype i = 0;
  while (i < value.size() && value[i] == u' ') ++i;
  return i < value.size() && (value[i] == u'=' || value[i] == u'@');
}

}  // namespace

QString guardFormula(const QString& value) {
  if (opensFormula(value)) return QStringLiteral(" ") + value;
  return value;
}

QString unguardFormula(const QString& cell) {
  if (cell.startsWith(u' ') && opensFormula(cell)) return cell.mid(1);
  return cell;
}

QStringList unguardedCells(const QStringList& cells) {
  QStringList values = cells;
  for (QString& value : values) value = unguardFormula(value);
  return values;
}

QString guardReportCell(const QString& cell) {
  if (cell.size() == 5 && cell[2] == u':') return u'"' + cell + u'"';
  return guardFormula(cell);
}

QStringList fieldCaptions(const QList<ExportField>& fields) {
  QStringList captions;
  for (const ExportField& field : fields) {
    if (field.name.trimmed().isEmpty() || captions.size() == kMaxSourceColumns) break;
    captions.append(field.caption.trimmed());
  }
  return captions;
}

QStringList fieldNames(const QList<ExportField>& fields) {
  QStringList names;
  for (const ExportField& field : fields) {
    if (field.name.trimmed().isEmpty() || names.size() == kMaxSourceColumns) break;
    names.append(field.name.trimmed());
  }
  return names;
}

ExportRun tableExportRows(dbf::Table& table, const QList<ExportField>& fields, const QList<int>& chosen,
                          const UdfContext& udf, const RowProgress& progress, const RowSink& sink, int rowLimit) {
  ExportRun result;
  result.sourceRows = static_cast<int>(qMin<qint64>(table.visibleCount(), INT_MAX));
  const int rowCount = qMin(result.sourceRows, rowLimit);

  // The field of each chosen column, looked up once: -1 for a "UDF-" column.
  QList<int> columns;
  for (int index : chosen) {
    const QString& name = fields[index].name;
    const bool udfColumn = name.startsWith(QLatin1StringView("UDF-"), Qt::CaseInsensitive);
    const int field = udfColumn ? -1 : table.fieldIndex(name.trimmed());
    if (!udfColumn && field < 0) table.text(name.trimmed());  // throws Failure(NotFound), naming the field
    columns.append(field);
  }
  sink(chosenCaptions(fieldCaptions(fields), chosen));
  ++result.rows;

  RowKeeper keeper(table);
  table.goTop();
  int row = 0;
  table.walk([&] {
    if (row == rowCount) return false;
    if (progress && !progress(row)) {
      result.stopped = true;
      return false;
    }
    QStringList cells;
    cells.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
      cells.append(guardFormula(columns[i] < 0 ? udfValue(table, fields[chosen[i]].name, udf).trimmed()
                                               : fieldCell(table, columns[i], fields[chosen[i]].asStored)));
    }
    sink(std::move(cells));
    ++result.rows;
    ++row;
    return true;
  });
  return result;
}

ExportRows tableExportRows(dbf::Table& table, const QList<ExportField>& fields, const QList<int>& chosen,
                           const UdfContext& udf, const RowProgress& progress, int rowLimit) {
  return collected([&](const RowSink& sink) {
    return tableExportRows(table, fields, chosen, udf, progress, sink, rowLimit);
  });
}

sheet::ColumnKinds fieldKinds(const QList<ExportField>& fields, const QList<int>& chosen) {
  sheet::ColumnKinds kinds;
  for (int index : chosen) kinds.append(fields.value(index).kind);
  return kinds;
}

QStringList gridCaptions(const QAbstractItemModel& grid) {
  QStringList captions;
  for (int c = 0; c < grid.columnCount() && c < kMaxSourceColumns; ++c)
    captions.append(grid.headerData(c, Qt::Horizontal).toString().trimmed());
  return captions;
}

ExportRun gridExportRows(const QAbstractItemModel& grid, const QList<int>& chosen, const RowProgress& progress,
                         const RowSink& sink) {
  return chosenCellRows(gridCaptions(grid), grid.rowCount(), chosen, progress, sink,
                        [&grid](int row, int column) { return gridCellText(grid, row, column); });
}

sheet::ColumnKinds gridColumnKinds(const QAbstractItemModel& grid, const QList<int>& chosen) {
  return shownColumnKinds(grid.rowCount(), chosen,
                          [&grid](int row, int column) { return gridCellText(grid, row, column); });
}

ExportRows gridExportRows(const QAbstractItemModel& grid, const QList<int>& chosen,
                          const RowProgress& progress) {
  return collected([&](const RowSink& sink) { return gridExportRows(grid, chosen, progress, sink); });
}

QList<QStringList> workFileCells(const QString& workFileName) {
  ReportWorkFileReader reader;
  reader.open(workFileName);
  QList<QStringList> records;
  const qint64 count = reader.recordCount();
  for (qint64 i = 0; i < count; ++i) {
    QStringList cells = reader.rowText(i).split(kCellSeparator);
    // Every cell is followed by the separator: the text after the last one
    // is no cell.
    if (cells.size() > 1 && cells.last().isEmpty()) cells.removeLast();
    if (cells.size() > kMaxSourceColumns) cells.resize(kMaxSourceColumns);
    records.append(cells);
  }
  return records;
}

QStringList workFileCaptions(const QList<QStringList>& cells) {
  QStringList captions;
  if (cells.isEmpty()) return captions;
  for (const QString& cell : cells.first()) captions.append(cell.trimmed());
  while (!captions.isEmpty() && captions.last().isEmpty()) captions.removeLast();
  return captions;
}

ExportRun workFileExportRows(const QList<QStringList>& cells, const QList<int>& chosen,
                             const RowProgress& progress, const RowSink& sink) {
  const int sourceRows = static_cast<int>(qMax<qsizetype>(cells.size() - 1, 0));
  return chosenCellRows(workFileCaptions(cells), sourceRows, chosen, progress, sink,
                        [&cells](int row, int column) { return workFileCellText(cells, row, column); });
}

sheet::ColumnKinds workFileColumnKinds(const QList<QStringList>& cells, const QList<int>& chosen) {
  const int sourceRows = static_cast<int>(qMax<qsizetype>(cells.size() - 1, 0));
  return shownColumnKinds(sourceRows, chosen,
                          [&cells](int row, int column) { return workFileCellText(cells, row, column); });
}

ExportRows workFileExportRows(const QList<QStringList>& cells, const QList<int>& chosen,
                              const RowProgress& progress) {
  return collected([&](const RowSink& sink) { return workFileExportRows(cells, chosen, progress, sink); });
}
