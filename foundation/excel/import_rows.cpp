/*
 * Runs sheet rows past an importer, counts its answers and words the counts for the user.
 * importRows() pulls rows from a file or a grid through one visitor, which brings each row to a
 * fixed width, checks its cells and only then hands it over. Row numbers count from 0 while
 * reading and are stored one higher, as the sheet numbers them. importReport() and
 * refusalSummary() work from the finished ImportCounts alone and share the grouping of refusals by
 * reason.
 */
#include "foundation/excel/import_rows.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_door.h"
#include "foundation/routines/reason_groups.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/text/cp949.h"

#include <QLocale>

#include <algorithm>

namespace {

// The row numbers, the first `listed` of them when there are more.
QString rowNumbers(const QList<int>& rows, qsizetype listed = -1) {
  QStringList numbers;
  for (int row : rows) numbers.append(QString::number(row));
  return firstOf(numbers, listed);
}

// A filter may hide most of a sheet: the box names the first of them.
constexpr qsizetype kListedHiddenRows = 50;
// Rows refused for one reason: the first of them are named.
constexpr qsizetype kListedRefusedRows = 5;

// The refused rows' lines of the closing box, at most listed: a reason
// given for one row names it; a reason given for many rows (a limit every
// row after it meets) is one line with its count and its first rows, its
// own lines joined into one.
QString refusalLines(const QList<std::pair<int, QString>>& rows, qsizetype listed) {
  QList<std::pair<QString, QString>> refused;
  for (const auto& [row, reason] : rows) refused.append({QString::number(row), reason});
  const QList<ReasonGroup> groups = groupByReason(refused);
  QString lines;
  // The limit counts reasons, not rows: with listed 20 and 25 different reasons, 20 lines and the
  // closing "..." come out.
  for (qsizetype i = 0; i < groups.size() && i < listed; ++i) {
    const ReasonGroup& group = groups[i];
    if (group.subjects.size() == 1) {
      // Passing both texts in one arg() call fills the places together, so a "%1" inside a reason
      // is not taken for a place to fill.
      lines += QStringLiteral("\r  엑셀 %1행 %2").arg(group.subjects[0], group.reason);
      continue;
    }
    lines += QStringLiteral("\r  %1 - %2건 (엑셀 행: %3)")
                 .arg(QString(group.reason).replace(u'\r', u' '),
                      QLocale(QLocale::English).toString(group.subjects.size()),
                      firstOf(group.subjects, kListedRefusedRows));
  }
  if (groups.size() > listed) lines += QStringLiteral("\r  ...");
  return lines;
}

}  // namespace

// Cells of nothing but white space count as blank, and a row without cells holds nothing.
bool holdsSomething(const QStringList& cells) {
  return std::any_of(cells.cbegin(), cells.cend(), [](const QString& cell) { return !cell.trimmed().isEmpty(); });
}

QString noValueRefusal(const QStringList& cells) {
  for (qsizetype i = 0; i < cells.size(); ++i) {
    const QString column = sheetColumnLetters(int(i)) + QStringLiteral("열");
    // A number still marked is refused as a telephone number whatever its column; throughDoor() is
    // run here only for the wording of its reason.
    if (!sheet::numberCell(cells[i]).isEmpty()) {
      const DoorField phone{DoorKind::Phone, column};
      return doorRefusal(phone, cells[i], throughDoor(phone, cells[i]).reason);
    }
    const QString held = sheet::noValueCell(cells[i]);
    if (held.isEmpty()) continue;
    // The text noValueCell() gives back tells the two cases apart: a leading "=" means a formula
    // without a stored value, anything else an error value.
    const QString why = held.startsWith(u'=') ? QStringLiteral("값이 저장되지 않은 수식입니다 (엑셀에서 열어 다시 저장하십시오)")
                                              : QStringLiteral("오류 값이 든 칸입니다");
    return doorRefusal({DoorKind::Text, column}, held, why);
  }
  return {};
}

// A row of 3 cells is filled up with empty ones to 101, and one of 130 loses its last 30, so
// importers may index 0 to 100 without checking the size. Cell 100 is always empty, as only 100
// are taken from the sheet.
QStringList importCells(const QStringList& row) {
  QStringList cells = row.mid(0, kImportColumns);
  cells.resize(kImportCells);
  return cells;
}

QStringList shownCells(const QStringList& row) {
  const auto marked = [](const QString& cell) { return cell.startsWith(QChar(sheet::kNumberMark)); };
  if (std::none_of(row.cbegin(), row.cend(), marked)) return row;
  QStringList shown;
  shown.reserve(row.size());
  for (const QString& cell : row) shown.append(sheet::withoutNumberMark(cell));
  return shown;
}

SheetRows sheetFileRows(const QString& path) {
  // path is captured by value, so the returned function can be called after the caller's string is
  // gone.
  return [path](const sheet::RowVisitor& visit) {
    sheet::forEachMarkedRow(
        path, [&visit](int row, const QStringList& cells, bool) { return visit(row, cells); },
        sheet::kDefaultRowLimit, sheet::RowsBeyond::Refuse, 0, sheet::NumberCells::Marked);
  };
}

SheetRows gridRows(const QList<QStringList>& grid) {
  return [&grid](const sheet::RowVisitor& visit) {
    for (qsizetype row = 0; row < grid.size(); ++row)
      if (!visit(static_cast<int>(row), grid[row])) return;
  };
}

ImportCounts importRows(const SheetRows& sheet, const QString& mode, const ImportRowFunction& importRow,
                        const ImportProgress& progress, int firstRow, bool readsAnyText) {
  ImportCounts counts;
  sheet([&](int row, const QStringList& sheetCells) {
    // Leaving before progress and the count keeps rows to the data rows alone, which processed()
    // subtracts from.
    if (row < firstRow) return true;  // the caption row
    if (progress) progress(row);
    ++counts.rows;
    const QStringList cells = importCells(sheetCells);
    // This check comes first, so a row that also holds an unstorable character is listed in
    // invalidRows only. A row must land in one count at most, or processed() would subtract it
    // twice. Returning true goes on to the next row.
    if (const QString refusal = noValueRefusal(cells); !refusal.isEmpty()) {
      counts.invalidRows.append({row + 1, refusal});
      return true;
    }
    const bool storable = std::all_of(cells.cbegin(), cells.cend(),
                                      [](const QString& cell) { return cp949::firstUnencodable(cell) < 0; });
    if (!storable && !readsAnyText) {
      counts.refusedRows.append(row + 1);
      return true;
    }
    const QString result = importRow(mode, cells);
    if (result == QLatin1StringView("E")) {
      ++counts.empty;
      // emptyRows names some of the rows already in empty, so it must not be subtracted again.
      if (holdsSomething(cells)) counts.emptyRows.append(row + 1);
    }
    else if (result == QLatin1StringView("D"))
      ++counts.existing;
    else if (result.startsWith(u'X'))
      counts.invalidRows.append({row + 1, result.mid(1)});
    return true;
  });
  return counts;
}

ImportCounts importRows(const QList<QStringList>& grid, const QString& mode,
                        const ImportRowFunction& importRow, const ImportProgress& progress, int firstRow) {
  // Rows of a grid have no way to ask for readsAnyText: those with unstorable characters are
  // refused here.
  return importRows(gridRows(grid), mode, importRow, progress, firstRow, false);
}

QString importReport(const ImportCounts& counts) {
  QString report = QStringLiteral(
                       "전체 자료갯수 %1중에 \r자료가 공백이라서 제외된 자료가 %2개 이고\r"
                       "기존에 존재하는 자료라서 제외된 자료가 %3개 입니다.")
                       .arg(counts.rows)
                       .arg(counts.empty)
                       .arg(counts.existing);
  if (counts.askedAndPassedOver > 0)
    report += QStringLiteral("\r이미 반영된 수납과 같아서 물어본 뒤 건너뛴 자료가 %1개 입니다.").arg(counts.askedAndPassedOver);
  if (counts.askedAndApplied > 0)
    report += QStringLiteral("\r이미 반영된 수납과 같지만 물어본 뒤 다시 반영한 자료가 %1개 입니다.").arg(counts.askedAndApplied);
  if (!counts.emptyRows.isEmpty())
    report += QStringLiteral("\r열쇠 칸이 비어 있어서 제외된 자료가 %1개 입니다. (엑셀 행: %2)")
                  .arg(counts.emptyRows.size())
                  .arg(rowNumbers(counts.emptyRows, kListedRefusedRows));
  if (!counts.refusedRows.isEmpty())
    report += QStringLiteral("\r저장할 수 없는 글자가 있어서 제외된 자료가 %1개 입니다. (엑셀 행: %2)")
                  .arg(counts.refusedRows.size())
                  .arg(rowNumbers(counts.refusedRows, kListedRefusedRows));
  if (!counts.invalidRows.isEmpty()) {
    constexpr qsizetype kListed = 20;
    report += QStringLiteral("\r값이 올바르지 않아서 제외된 자료가 %1개 입니다.").arg(counts.invalidRows.size()) +
              refusalLines(counts.invalidRows, kListed);
  }
  report += headingRowsLine(counts);
  if (!counts.hiddenRows.isEmpty())
    report += QStringLiteral("\r엑셀에서 숨겨진 행이 %1개 있어서 다른 행과 같이 처리하였습니다. (엑셀 행: %2)")
                  .arg(counts.hiddenRows.size())
                  .arg(rowNumbers(counts.hiddenRows, kListedHiddenRows));
  if (!counts.ignoredColumns.isEmpty())
    report += QStringLiteral("\r엑셀의 다음 칸은 제목이 이 자료의 것이 아니어서 가져오지 않았습니다: %1")
                  .arg(counts.ignoredColumns.join(QStringLiteral(", ")));
  // Of 10 rows with 2 empty, 1 existing and 1 refused, 6 are reported as processed.
  return report + QStringLiteral("\r\r정상적으로 %1개의 자료가 처리되었습니다.").arg(counts.processed());
}

QString headingRowsLine(const ImportCounts& counts) {
  if (counts.headingRows <= 0) return {};
  // With headingRows 3 the line speaks of rows "1~3" and of the caption row as row 4.
  const QString rows = counts.headingRows == 1 ? QStringLiteral("1") : QStringLiteral("1~%1").arg(counts.headingRows);
  return QStringLiteral("\r엑셀 %1행은 이 자료의 제목 줄(엑셀 %2행) 위에 있는 머리글이어서 가져오지 않았습니다.")
      .arg(rows)
      .arg(counts.headingRows + 1);
}

QString refusalSummary(const ImportCounts& counts, qsizetype listed) {
  QList<std::pair<int, QString>> rows;
  // These rows share one reason, so rows 4 and 8 refused for their characters fold into a single
  // line and use up one of listed.
  for (int row : counts.refusedRows) rows.append({row, kUnstorableReason});
  rows.append(counts.invalidRows);
  return refusalLines(rows, listed);
}
