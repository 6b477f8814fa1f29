#pragma once

#include "foundation/excel/import_rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dbf {
class Table;
}

// One import of a sheet as a batch: what every import goes through, the
// import screen (excel_import.h) and runs without a window alike. Plain
// logic; the questions and messages go through the dialogue it is given.
//
// A run
// - knows the sheet it brings (import_batch.h): a sheet the same import
//   brought into the same scope before is applied again only when the user
//   says so after being told when it came; one another PC is bringing in now
//   is refused; one whose import stopped midway goes on after its last
//   applied row when the user says so (one that stopped while writing a
//   row hands that row again when its importer finds its own rows
//   (findsItsRows), else asks whether that row reached the books, "yes" to
//   hand it again, the answer a row that never got in needs);
// - reads the sheet by its caption row, found among its first rows under
//   any heading rows (firstRowIsCaptions), and never hands a heading row
//   over;
// - hands each data row to the importer with control characters (but line
//   breaks) turned into blanks (blankControls) and its number cells as the
//   sheet shows them, those of telephone numbers with the zero they lost
//   (phoneColumns), and refuses a row holding a character CP949 cannot hold
//   or a telephone number it cannot tell before the importer sees it;
// - in mode "init" (which needs initAllowed and the delete right) builds
//   the target's table anew beside it from the rows, keeps in it the old
//   rows the importer carries over, and when a row was refused or a row
//   carried over lists them with their reasons and asks whether to keep the
//   import; only when
//   kept, and once every question is answered, does the new table take the
//   old one's place (importRowsReplacing): until then the old one is whole;
// - for an importer that writes the sheet whole (writeWhole), writes
//   nothing when a row is refused, and says so naming the rows;
// - lists every refused row with its sheet row number and reason in the
//   batch error list (importErrorListPath), beside the lines an importer
//   that keeps the list itself (listsRefusals) writes there.
// Failures of the engine, of the sheet and of the importer pass on; the rows
// applied before stay (in mode "init" the table is put back) and the batch
// stays unfinished with its last applied row.

// What an importer hands the run.
struct SheetImport {
  QString name;   // the import, for the batch log ("은행장부")
  // The layout or month its rows go to, besides the target table (importScope).
  QString scope;
  ImportRowFunction importRow;
  // In place of importRow for an importer that names rows itself: the row's
  // sheet row number (1 for the sheet's first row) comes with its cells.
  std::function<QString(int sheetRow, const QString& mode, const QStringList& cells)> importNumberedRow;
  // Whether the sheet's caption row is one: given the first of the sheet's
  // first rows (kCaptionSearchRows) that ownCaptions or otherExportCaptions
  // takes, else its first row; without it, the first row is the caption
  // row. The rows above a caption row found below the first are headings
  // (a title, a subtitle, a group row, empty rows): left out and named in
  // the counts (ImportCounts::headingRows). Called before anything else of a
  // run: a Failure(InvalidArgument) it throws (a sheet read by its captions
  // that lacks a column it must have) refuses the sheet, told with its text
  // and the caption row's place, nothing changed and no batch begun.
  std::function<bool(const QStringList& captions)> firstRowIsCaptions;
  // Whether a row is the caption row of the import's own export: sought
  // among the sheet's first rows, so that no row of its own export is ever
  // read by position under heading rows; and of a workbook in whose first
  // sheet no first row is, the first sheet in whose one is is the sheet
  // loaded (another program may have put a sheet of notes first). Without
  // it, the first sheet is.
  std::function<bool(const QStringList& row)> ownCaptions;
  // Whether a row is the caption row of another export the import refuses
  // (one whose columns are not its own): sought as ownCaptions' is, so that
  // firstRowIsCaptions, given it, refuses the sheet under heading rows too.
  std::function<bool(const QStringList& row)> otherExportCaptions;
  // For an importer that places rows by their place in the sheet (a list
  // filled by position): told, once the caption row is read, the sheet row
  // number (1 for the first) of the first row after it.
  std::function<void(int firstDataRow)> dataStartsAt;
  // The sheet's columns of telephone numbers (0 for A), asked once the
  // caption row is read: a number cell there, which a spreadsheet keeps
  // without the leading zero every Korean number but a service number
  // begins with, is handed over as the number typed into it (the door's
  // DoorKind::Phone), or its row refused naming the cell when the
  // numbering cannot tell; a text cell is handed over as typed.
  std::function<QList<int>()> phoneColumns;
  // The sheet's columns the importer passes over, named for the closing
  // box ("F열 '메모'"): asked once the caption row is read.
  std::function<QStringList()> ignoredColumns;
  dbf::Table* target = nullptr;  // emptied by mode "init"
  bool initAllowed = false;
  // A row handed again finds in the books what it wrote before (a record by
  // its key, a member by its number) and writes only what is missing, so a
  // row a stopped run was writing is handed again without asking whether
  // it got in.
  bool findsItsRows = false;
  // The importer rewrites the batch error list when it opens and lists the
  // rows it refuses there itself.
  bool listsRefusals = false;
  // The importer takes rows with characters CP949 cannot hold, stores none
  // of them and names what it left out (the result sheets: a withdrawal
  // the bank made is applied whatever its name holds). Not with mode
  // "init".
  bool readsAnyText = false;
  // For an importer that must remember within a batch what the books held
  // before its rows (two equal rows are two transactions; rows of one payer
  // add up on the bill): as the batch begins it is given the batch's
  // journal file (importJournalPath), to keep there what it needs: empty
  // for a new batch; as the earlier part left it when a stopped batch goes
  // on, in which case the rows applied before are handed to it again in
  // mode kReplayMode, in which it notes what each took and writes nothing.
  // The file is removed when the batch finishes or is put back. Not called
  // in mode "init", which starts from an empty table.
  std::function<void(const QString& journalFile, bool goingOn)> begin;
  // For an importer that replaces what it holds whole once it has seen
  // every row (a list filled by position): its rows only gather the sheet,
  // and once the last one has, this writes what they gathered. A sheet with
  // a row the run refuses is not written at all: the run lists those rows,
  // says that nothing was stored and changes nothing (ran false). A run
  // stopped while it writes stays unfinished, and going on gathers every
  // row again and writes the whole sheet anew. It calls written with the
  // count of entries written so far as it goes.
  std::function<void(const std::function<void(qint64 written)>& written)> writeWhole;
  // Mode "init": given the target's table as it stood (to read only) before
  // the first row and null after the last (ReplacingSteps::replacing), for
  // an importer that keeps what its sheet has no column for.
  std::function<void(dbf::Table* replaced)> replacing;
  // Mode "init": called once the rows are written, while the old table is
  // still given to replacing: the importer copies into the new table, whole,
  // every row of the old one the sheet left out that it must keep (what a
  // request in flight carries), and answers a line naming each, with why.
  // The run names them at its question, which it then asks.
  std::function<QStringList()> carryOver;
  // For an importer of payments: the sheet rows (by their sheet row
  // numbers) of rows whose payment the books held before this batch,
  // matched by the payment's own key whatever the sheet around it (a sheet
  // downloaded again with one more row). Called with the rows after those
  // an interrupted batch applied, once begin has run. The run asks once
  // whether to apply them again; unless told so, it hands them to the
  // importer in kReplayMode (it notes what each took and writes nothing)
  // and counts them as existing. Not asked when the user chose to bring the
  // whole sheet again.
  std::function<QList<int>(const SheetRows& rows, int firstRow)> appliedBefore;
  // Called once every row is applied, in every mode (in "init" on the new
  // table, before it takes the old one's place): an importer whose table
  // computes from its rows (a book's balances) brings it up to date.
  std::function<void()> finish;
  // Mode "init", for an importer that knows its records by a key a row
  // spells (ReplacingSteps::recordKey): the old records of refused rows
  // are named at the question as refused, never as rows the sheet lacks.
  std::function<QString(const QStringList& cells)> recordKey;
};

// The mode of a row an earlier part of the same batch applied (resume).
inline const QString kReplayMode = QStringLiteral("replay");

// How a run speaks to the user: ask answers a Yes/No question, tell shows a
// message.
struct ImportDialogue {
  std::function<bool(const QString& question)> ask;
  std::function<void(const QString& message)> tell;
};

// What a pass over the sheet learnt: its digest, first rows (the first
// kCaptionSearchRows, where its caption row is sought) and row count, and
// the sheet row numbers (1 for the first) of the rows it hides that hold
// something, which the run names in its counts (hiddenRows). Only a pass
// over the file tells hidden rows (the import screen's); summarizeSheet()
// knows none. Digest and first rows are of the sheet as it shows, its
// number cells unmarked.
struct SheetSummary {
  QString digest;
  QList<QStringList> headRows;
  int rows = 0;
  QList<int> hiddenRows;
};
SheetSummary summarizeSheet(const SheetRows& sheet);

// The sheet row (0 for the first) of the first row a run of import hands
// over, of a sheet whose first rows are headRows (SheetSummary::headRows):
// the one after the caption row, found as the run finds it
// (firstRowIsCaptions, ownCaptions). Throws what firstRowIsCaptions throws.
int firstDataRowOf(const SheetImport& import, const QList<QStringList>& headRows);

struct SheetImportResult {
  bool ran = false;  // false: nothing was changed (declined, refused, put back)
  ImportCounts counts;
};

// The import of sheet in mode ("skip", "over", "init") into dataFolder's
// books; summary, when given, spares a pass over the sheet. emptied is
// called once mode "init" has emptied the target.
SheetImportResult runSheetImport(const QString& dataFolder, const SheetImport& import, const SheetRows& sheet,
                                 const QString& mode, const ImportDialogue& dialogue,
                                 const std::optional<SheetSummary>& summary = std::nullopt,
                                 const ImportProgress& progress = {}, const std::function<void()>& emptied = {});

// The scope of a batch into target (its table name names the book or the
// month) with what the import adds (its layout).
QString importScope(const dbf::Table* target, const QString& extra);

// "DOC/PNERR.TXT" in the program folder: the refused rows of the last import.
QString importErrorListPath();

// cell with every control character but CR and LF turned into a blank, and
// the won sign "₩" into the full-width "￦" CP949 holds.
QString blankControls(const QString& cell);

// Points a test build can stop the process at: a run calls the hook with
// "import.<sheet row>.starting" once the batch holds that the row is being
// written, before the importer has it,
// "import.<sheet row>.written" once the importer has answered a row,
// "import.<sheet row>.done" once the batch holds it as applied and
// "import.<n>.whole" once an importer writing whole has written n entries. No hook is
// installed in the programs.
using ImportPointHook = void (*)(const QString& point);
void setImportPointHook(ImportPointHook hook);
