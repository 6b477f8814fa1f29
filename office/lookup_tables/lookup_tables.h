#pragma once

#include "foundation/tables/table_openers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dbf {
class Table;
}

// The seventeen lookup tables ILTABLEnn.DBF (nn = 01 to 19, without 04 and
// 11): short value lists of the job-agency screens, one row per value, SEQ
// the display order (digits, zero-padded) and DATA the value. Tables 15 and
// 16 also keep the colours a list paints each value in, COLOR (background)
// and FCOLOR (text), as 0x00BBGGRR integers. A chosen value is copied into
// ledger records as text: nothing refers to a lookup row by number.
//
// This file holds what differs between the seventeen, as data, and the
// writes the editors and the import share. The writes lock their row
// first: a lock that cannot be had within the engine's lock time-out stops
// the write with Failure(Busy), and nothing of that row is written. Every
// failure of the engine throws Failure. User-interface thread only.

struct LookupTableMember {
  int number;          // 1 to 19
  QString label;       // the value's title, such as "국적"
  QString menuEntry;   // the main window's data menu entry
  int dataWidth;       // width of DATA
  int seqWidth;        // width of SEQ: 3, or 4 in tables 18 and 19
  TableOpener open;    // xOpenILTABLEnn

  // " 테이블:" + label: the caption of the editor and of the picker.
  QString caption() const;
  // "ILTABLE01.DBF".
  QString fileName() const;
  // The editor's window key and export name, "ILTable01".
  QString editorKey() const;
  // The picker's window and grid-layout key: "ILItem01"; "IKItem18" and
  // "IKItem19" for the last two.
  QString pickerKey() const;
  // Tables 15 and 16 (placement states) carry COLOR and FCOLOR.
  bool hasColors() const { return number == 15 || number == 16; }
  // Tables 18 and 19 (consultation method and field) are the consultation
  // screen's: wider SEQ, pickers that trim their value, no editor from the
  // picker.
  bool isConsultationList() const { return number == 18 || number == 19; }
  // Whether the editor opens its table asking for full commits (all but 18).
  bool editorCommits() const { return number != 18; }
  // The editor's "new" button: "신규[F2]" in tables 02 and 13, else "입력[F2]".
  QString newCaption() const;
};

// The seventeen, in table-number order.
const QList<LookupTableMember>& lookupTableMembers();
// The member of table number; nullptr for a number that is not one.
const LookupTableMember* lookupTableMember(int number);

// The stored form of a display order: typed trimmed and right-justified
// with "0" to the member's SEQ width; a longer text keeps its first
// characters ("7" -> "007", "12345" -> "123").
QString lookupSeqText(const LookupTableMember& member, QStringView typed);

// The colours of a value of tables 15 and 16, as stored (0x00BBGGRR). A
// value whose colours were never chosen has the normal ones, black on
// white, which other readers of the table also take for "no colours".
struct LookupColors {
  static constexpr quint32 kNormalBackground = 0xFFFFFF;
  static constexpr quint32 kNormalText = 0x000000;

  quint32 background = kNormalBackground;  // COLOR
  quint32 text = kNormalText;              // FCOLOR

  // Whether lists draw the value in these colours. The normal pair is drawn
  // in the list's own normal colours, and so is a pair whose text has the
  // colour of its ground: it could not be read (blank fields, read as 0
  // and 0, among them).
  bool drawnOwn() const {
    return background != text && !(background == kNormalBackground && text == kNormalText);
  }
};

// The colours of the current row; blanks read as 0 (black).
LookupColors readLookupColors(const dbf::Table& table);

// Writes seq, data (and, for tables 15 and 16, colors) into the current row
// of table (a lookup table of member): locks it, sets the fields, commits
// and unlocks. Failure(Busy) when the lock cannot be had, and as
// Table::setText() for a text CP949 cannot hold; nothing is written then.
void writeLookupRow(dbf::Table& table, const QString& seq, const QString& data,
                    const std::optional<LookupColors>& colors = std::nullopt);

// Why value may not be stored as the entry of row ownRecNo of table, a
// lookup table of member (ownRecNo 0 for a new row): it is blank, or
// another row holds it already (compared without leading and trailing
// blanks, whole, as the field would hold it). Empty when it may. The
// table's order and current row stay as they were.
QString lookupEntryRefusal(dbf::Table& table, const LookupTableMember& member, const QString& value, qint64 ownRecNo);

// Renumbers the rows of table in value order (tag DATA): the first gets
// "001" ("0001" in tables 18 and 19), the next "002", and so on; a number
// wider than SEQ keeps its first digits, so the 1000th row gets "100".
// Each row is locked, written, committed and unlocked on its own. The
// cursor then stands again on the row it stood on, in the order it had.
// A failure ends the run at that row; the rows before stay renumbered.
void renumberLookupTable(dbf::Table& table, const LookupTableMember& member);

// The captions of the editors' spreadsheet export: the order's and the
// value's column.
inline const QString kLookupOrderCaption = QStringLiteral("순번");
inline const QString kLookupValueCaption = QStringLiteral("테이블내용");

// The rows of a lookup spreadsheet as importLookupRows() takes them (order,
// value). A sheet whose first row is the caption row of the editors' own
// export (its cells, blanks aside, among kLookupOrderCaption and
// kLookupValueCaption) is read by those captions, in whatever columns they
// stand, without that row; a caption it lacks gives blank cells. Any other
// sheet is read as it stands: column 1 the order, column 2 the value.
QList<QStringList> lookupSheetRows(const QList<QStringList>& sheet);
// The columns (order, value; -1 for a caption it lacks) a sheet whose first
// row is firstRow is read by, when that row is the editors' caption row as
// lookupSheetRows() tells it; none for any other first row.
std::optional<std::pair<qsizetype, qsizetype>> lookupCaptionColumns(const QStringList& firstRow);

// One row of a lookup spreadsheet: column 1 the order, column 2 the value.
// What importLookupRows() did with it.
enum class LookupImportOutcome { Added, Updated, Skipped };

// Imports rows of a spreadsheet (rows[r][0] the order text, rows[r][1] the
// value) into table, a lookup table of member, in the order given. Each
// value is looked up in value order (tag DATA) by its text without leading
// and trailing blanks, matched whole as the field holds it (a value too
// long for the field as cut to its width); a row holding it is updated,
// else a row is appended. SEQ takes the order text zero-filled as lookupSeqText()
// does when it is a number, as it stands when it is any other text, and the
// row's record number zero-filled to the SEQ width when it is blank; DATA
// the value trimmed. The colours of tables 15 and 16 are not written. A row
// whose value is blank is skipped. progress(r) is called before row r.
// The table's order is restored after. A failure ends the import at that
// row; the rows before stay written. Returns the outcome of each row.
QList<LookupImportOutcome> importLookupRows(dbf::Table& table, const LookupTableMember& member,
                                            const QList<QStringList>& rows,
                                            const std::function<void(int row)>& progress = {});
