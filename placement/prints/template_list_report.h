#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TxDBReport;

namespace dbf {
class Table;
}

// The layout of a list template of the "sys" folder, by line numbers
// counted from 1: a page header printed at rows 1 to headerLines of every
// page, an optional separator printed before every row but the first on a
// page, the row's lines, the closing lines printed once under the last row
// of the report, and the footer lines printed under the last row of each
// page (after the closing lines on the last page).
struct ListTemplateLayout {
  // The template's name and the page setup's section; the template file is
  // "<reportKey>.txt", or reportKey itself when it has an extension.
  QString reportKey;
  int loadedLines = 0;     // the template's first lines that are loaded
  int headerLines = 0;
  QString titleToken;      // the header token of the title, centred (below)
  int titleLine = 4;       // the title is centred in this line's width ...
  int titleMargin = 0;     // ... less these bytes
  int separatorLine = 0;   // 0: none
  int rowFrom = 0;
  int rowTo = 0;
  QList<int> closingLines;
  QList<int> footerLines;
  int footerReserve = 0;   // rows the engine keeps free at the bottom of a page
  bool landscape = false;
  // A row's value is cut, never inside a character, to the room of its
  // column on the printed line: its token and the blanks after it, less
  // the blank kept before a column that follows; a token that ends its line
  // is not cut. The spreadsheet row keeps the whole value. Unset, a long
  // value pushes the columns after it.
  bool cutToColumns = false;
  // The separator is filled with the entries of the row it comes before;
  // unset, it is printed as it stands.
  bool fillSeparator = false;
};

// The registers' layout: the page header on lines 1 to 7 (title ".HEAD"),
// the separator on line 8, a row on lines 9 and 10 and the footer on lines
// 11 and 12.
ListTemplateLayout registerLayout(const QString& reportKey, int loadedLines, int footerReserve, bool landscape);

// What a list report fills its template with.
struct ListTemplateTokens {
  // The header's own tokens besides the title, ".DATE" and ".PG".
  TemplateEntries header;
  // The tokens of the table's current row, numbered from 1 in each copy;
  // the same entries are the row of the spreadsheet target.
  std::function<TemplateEntries(int rowNumber)> row;
  // The tokens of the closing and footer lines; atEnd is true under the
  // last row of the report. Without one, those lines are printed as they
  // stand.
  std::function<TemplateEntries(bool atEnd)> footer;
  // Lines printed under the row's own lines, as they stand (a long memo's
  // further lines); optional.
  std::function<QStringList(int rowNumber)> rowMore = {};
  // The template lines printed before the row and its separator, filled
  // with the entries it sets (the closing lines of the group the row ends),
  // asked before row(); when there are any, the row follows them without a
  // separator. Optional.
  std::function<QList<int>(int rowNumber, TemplateEntries& entries)> rowBefore = {};
  // Called as each copy starts, before its first page (running totals are
  // cleared here). Optional.
  std::function<void()> start = {};
  // Asked first for every row of the table: a row it refuses prints
  // nothing and takes no number. Optional: every row is printed.
  std::function<bool()> accept = {};
};

// Prints the rows of table, from the scope chosen in the print-job dialog,
// through the list engine TxDBReport: loads "sys/<reportKey>.txt" of the
// data folder (or the program's own, shipped_templates.h), then every copy
// starts at page 1 and row 1. The header's title is centred in the width
// of the layout's title line less its margin, ".DATE" is today
// ("YYYY.MM.DD") and ".PG" the page number right-justified in 3.
//
// The table's cursor is put back on its row afterwards, however the print
// ends. Returns false, after the template loader's message, when the
// template is missing, and when Confirm refuses. Failures of the engine, the printer or I/O throw
// Failure. User-interface thread only.
class TemplateListReport {
 public:
  TemplateListReport(ListTemplateLayout layout, ListTemplateTokens tokens);
  TemplateListReport(const TemplateListReport&) = delete;
  TemplateListReport& operator=(const TemplateListReport&) = delete;

  QDate Today;                 // the date of ".DATE"; invalid: the clock's
  bool FromStartOnly = false;  // the print-job dialog preselects "처음부터"
  QString JobTitle;            // the print job's title; empty: the title
  // Asked once the template has loaded, before the print-job dialog (a
  // range the user chooses); false ends the print there and Print returns
  // false. Optional.
  std::function<bool()> Confirm;

  bool Print(dbf::Table& table, const QString& title, bool scopeChoosable);

 private:
  void startCopy();
  void pageHeader();
  void detail();
  void pageFooter();
  void nextLine(const QString& text);

  ListTemplateLayout m_layout;
  ListTemplateTokens m_tokens;
  QStringList m_lines;
  QString m_title;
  TxDBReport* m_engine = nullptr;  // while Print runs
  dbf::Table* m_table = nullptr;   // while Print runs
  int m_page = 0;
  int m_row = 0;
  bool m_firstOnPage = false;
};
