#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The four tabs of the member register, one per collection method
// (SLCMS51 "1" to "4"): their headings, state buttons with their filters,
// the cells of a member row and the columns the search looks in. Without
// a window; the screen shows what these give. Stateless and thread-safe.

// A tab holds at most this many member rows.
inline constexpr int kRegisterTabRows = 5000;

struct RegisterStateButton {
  QString word;    // "승인완료"
  QString filter;  // its list filter (also its count filter, but for 전체회원)
};

struct RegisterTabDef {
  QString caption;
  QStringList headings;  // column 0 (the row number) first
  // The state buttons in the order shown; the first is 전체회원, whose count
  // is the sum of the others and whose list filter may take rows no count
  // covers. None on the virtual-account tab, which lists under listFilter.
  QList<RegisterStateButton> states;
  int downAtDesign = 0;   // the state button down when the screen is made
  QString listFilter;     // the virtual-account tab's fixed filter
  QList<int> searchColumns;  // tested in this order
  QString searchHint;
};

// tab 0 to 3.
const RegisterTabDef& registerTab(int tab);
inline constexpr int kRegisterTabCount = 4;

// The cells of the member row the table stands on, column 0 (the running
// number, right-aligned in 4) to the last (SLCMS91).
QStringList registerRowCells(int tab, const dbf::Table& members, int number);

struct RegisterLoad {
  QList<int> counts;  // per state button (index 0 the sum of the others); empty without buttons
  QList<QStringList> rows;  // in customer-number order, at most kRegisterTabRows
};

// Counts each state of the tab through the engine's filtered count (natural
// order), then lists the rows of the state button downState (ignored on a
// tab without buttons) in SLCMS01 order. members: SLCMS.DBF opened through
// xOpenSLCMS; its filter is left cleared. Engine failures throw Failure.
RegisterLoad loadRegisterTab(dbf::Table& members, int tab, int downState);

// Whether captions (a sheet's first row) is the caption row of a register
// tab saved as a spreadsheet, of any of its columns in any order: "고객번호"
// among them and every caption that is not blank a heading of a tab.
bool isRegisterExportCaptionRow(const QStringList& captions);

// "승인완료 ( 12 )".
QString registerStateCaption(const QString& word, int count);

// The text the search looks for: the typed text trimmed; "/12" becomes a
// customer number as stored ("12" right-aligned in 10).
QString registerSearchText(const QString& typed);

// The first row from start (0-based) on with one of the tab's search
// columns holding text; -1 when none does (an empty text finds nothing).
int findRegisterRow(int tab, const QList<QStringList>& rows, const QString& text, int start);

// The auto-transfer tab's highlight: a withdrawal-end month ("YYYY.MM",
// blanks for none) before the current month.
bool registerRowEnded(const QString& endMonth, const QString& currentMonth);
// The column of the auto-transfer tab holding the end month.
inline constexpr int kRegisterEndMonthColumn = 19;

// The filter of the report by withdrawal-end month: approved members only
// when stateText is "승인완료", else every member with a state, end month
// from fromMonth to toMonth. The months come from the range dialog; they
// reach the filter only as quoted literals.
QString registerEndMonthFilter(const QString& stateText, const QString& fromMonth, const QString& toMonth);
