#pragma once

#include "platform/sheet/sheet_reader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace dbf {
class Table;
}

// Handing the rows of an imported sheet to an importer, one by one, and
// counting its answers. Plain logic, no windows; the import screen loads
// the sheet and shows the counts.
//
// The modes are named in code (and in a batch's journal) by words, on the
// import screen by numbers:
//   "skip"  1. 중복된 자료가 있으면 건너 뜁니다: a row whose record exists is left out;
//   "over"  2. 중복된 자료가 있으면 덮어씁니다: that record is written over;
//   "init"  3. 기존 자료를 모두 삭제하고 새로 저장합니다: the table is built anew
//           from the sheet (importRowsReplacing).
//
// The importer gets the mode and the row's cells: kImportCells texts of which 0 to 99 hold columns A to CV (cells
// beyond the hundredth column are not passed) and returns its result:
// "E" the row's key is blank and nothing was written, "D" the record
// exists and was skipped, "X" followed by the reason: a cell could not be
// stored and nothing was written, anything else: the row was written.

constexpr int kImportColumns = 100;
// Why a row holding a character CP949 cannot hold was not stored.
inline const QString kUnstorableReason = QStringLiteral("저장할 수 없는 글자가 있습니다");
constexpr int kImportCells = 101;

using ImportRowFunction = std::function<QString(const QString& mode, const QStringList& cells)>;
// Called before each row with its grid row number (the sheet's row number
// less one: 1 for the row below the caption row).
using ImportProgress = std::function<void(int row)>;

struct ImportCounts {
  int rows = 0;      // data rows of the sheet
  int empty = 0;     // answered "E"
  // Sheet row numbers of the rows answered "E" that hold something besides
  // their blank key, so the report names them.
  QList<int> emptyRows;
  int existing = 0;  // answered "D"
  // Rows whose payments the books already held, about which the user was
  // asked: applied again (yes) or passed over (no, not counted as existing).
  int askedAndApplied = 0;
  int askedAndPassedOver = 0;
  // Sheet row numbers (1 is the sheet's first row) of rows holding a character
  // CP949 cannot hold; they were not passed to the importer.
  QList<int> refusedRows;
  // Rows the importer refused ("X"): sheet row number and reason.
  QList<std::pair<int, QString>> invalidRows;
  // Sheet row numbers of the data rows the sheet hides that hold something;
  // they were handed over like the others.
  QList<int> hiddenRows;
  // The sheet's columns no field took ("F열 '메모'"): a caption the
  // importer does not know.
  QStringList ignoredColumns;
  // The rows above the caption row (sheet rows 1 to headingRows), left out
  // as headings: a caption row found under a title, a group row, empty rows.
  int headingRows = 0;
  // Mode "init": the rows of the replaced table whose key (of the order the
  // import writes under) no row of the new table holds, each named by what
  // it holds: what taking the new table would delete for good. Those whose
  // key a refused sheet row holds (ReplacingSteps::recordKey) are in
  // refusedLostRows instead: the sheet has them, in rows it cannot store.
  QStringList lostRows;
  QStringList refusedLostRows;
  int processed() const {
    return rows - empty - existing - askedAndPassedOver - static_cast<int>(refusedRows.size()) -
           static_cast<int>(invalidRows.size());
  }
};

// The kImportCells cells passed for a grid row.
QStringList importCells(const QStringList& row);
// A row's cells as the sheet shows them: its number cells without their
// marks (sheet::kNumberMark).
QStringList shownCells(const QStringList& row);

// The rows of a sheet as they are read: a call gives every row, the
// sheet's first row (0) first, to visit in order, until visit returns false.
// Failures of the reading pass on.
using SheetRows = std::function<void(const sheet::RowVisitor& visit)>;

// The rows of the first sheet of the file at path, read from the file at
// each call, one at a time (sheet::forEachMarkedRow()), so that no sheet is
// ever held whole, whatever its size; its number cells marked, as the
// import screen loads them (loaded_sheet.h).
SheetRows sheetFileRows(const QString& path);
// The rows of a grid held whole; grid must outlive the calls.
SheetRows gridRows(const QList<QStringList>& grid);

// Whether a row holds a cell that is not blank.
bool holdsSomething(const QStringList& cells);

// Why a row cannot be stored for a cell of it that shows no value (an
// error cell or a formula the file holds no value of, sheet_reader.h), or
// for a number cell still marked (sheet::kNumberMark): the run takes every
// mark off but that of a telephone number whose lost zero cannot be told
// (import_door.h, DoorKind::Phone). Names the first such cell:
// "C열 \"#N/A\": 오류 값이 든 칸입니다"; empty when every cell shows its
// value. importRows refuses such a row before its importer sees it.
QString noValueRefusal(const QStringList& cells);

// Passes the sheet's rows firstRow to the end to importRow, in order, and
// counts the answers: firstRow 1 when row 0 holds the captions, 0 when the
// sheet has none. A row with a cell that shows no value is counted in
// invalidRows (noValueRefusal) and not passed. A row with a character CP949 cannot hold is counted in
// refusedRows and not passed, unless readsAnyText: the importer then
// takes it and decides what of it it stores. Whatever importRow or the
// reading throws passes on; the rows written before stay.
ImportCounts importRows(const SheetRows& sheet, const QString& mode, const ImportRowFunction& importRow,
                        const ImportProgress& progress = {}, int firstRow = 1, bool readsAnyText = false);
// The same for the rows of a grid held whole.
ImportCounts importRows(const QList<QStringList>& grid, const QString& mode,
                        const ImportRowFunction& importRow, const ImportProgress& progress = {}, int firstRow = 1);

// The report of an import for the user; it lists the refused rows (the
// first 20 reasons, each with its row, or once with its count and first
// rows when many rows were refused for it) and names the heading rows left
// out, the hidden rows and the columns passed over.
QString importReport(const ImportCounts& counts);
// The line naming the heading rows left out ("엑셀 1~3행은 ..."), empty
// when there are none; it begins with a line break.
QString headingRowsLine(const ImportCounts& counts);
// The refused rows of counts (a character CP949 cannot hold, a cell the
// importer refused), one line per reason, at most listed lines: a reason
// of one row names it, a reason of many rows gives its count and its first
// rows. Each line begins with a line break.
QString refusalSummary(const ImportCounts& counts, qsizetype listed);

// An "init" import: the rows go into a new table built beside target (its
// fields and tags, named by replacingTablePath()) while target's table stays
// as it was, held alone so that no one changes it meanwhile; once every row
// was handed over and steps.keep (given the counts: the user's last answer)
// says so, the new table takes the old one's place (dbf::Table::replaceWith).
// Until then nothing of the old table changes: a failure, a "no", or a
// process killed at any moment leaves it whole (the built files go, or stay
// for the next "init" import to remove).
struct ReplacingSteps {
  // Called once the new table stands in the old one's place.
  std::function<void()> emptied;
  ImportProgress progress;
  int firstRow = 1;  // as importRows
  std::function<bool(const ImportCounts&)> keep;
  // Called with the old table (open alone, in target's order; to read only)
  // before the first row, and with null once the rows are written: an
  // importer keeps from it, for a row whose record it held, what the sheet
  // has no column for.
  std::function<void(dbf::Table* replaced)> replacing;
  // Called once the rows are written, the old table still given to
  // replacing: the importer copies into the new table what of the old one it
  // must keep though the sheet leaves it out.
  std::function<void()> carryOver;
  // Called once every row is written, on the new table (target's cursor),
  // before keep: what the table computes from its rows is brought up to date.
  // keep is then given the counts with ImportCounts::lostRows.
  std::function<void()> finish;
  // The key a sheet row's record has in the order the import writes under
  // (as the tag's key reads it), for an importer that knows its records by
  // a key its cells spell ("       123", a ledger's code); empty when the
  // row spells none. The old rows whose key a refused row spells are
  // counted in ImportCounts::refusedLostRows.
  std::function<QString(const QStringList& cells)> recordKey;
};
// target (open, shared) ends open shared again, in the order and with the
// filter it had, on its first row, whatever happened; kept, when given,
// tells whether the new table took the old one's place.
// Throws Failure(Busy) when another program or PC has the table open: then
// nothing was changed. Failures of the rows, the sheet and the steps pass on.
ImportCounts importRowsReplacing(dbf::Table& target, const SheetRows& sheet, const ImportRowFunction& importRow,
                                 const ReplacingSteps& steps, bool* kept = nullptr);
ImportCounts importRowsReplacing(dbf::Table& target, const QList<QStringList>& grid,
                                 const ImportRowFunction& importRow,
                                 const std::function<void()>& emptied = {},
                                 const ImportProgress& progress = {}, int firstRow = 1);
// The table an "init" import into the table at tablePath builds beside it:
// "ILM.DBF" -> "ILM_NEW.DBF", in the same folder.
QString replacingTablePath(const QString& tablePath);
