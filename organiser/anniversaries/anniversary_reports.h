#pragma once

#include "foundation/print/print_templates.h"

#include <QDate>
#include <QString>

namespace dbf {
class Table;
}

// The two printed forms of the anniversary list, filled from templates of
// the data folder's "sys" folder (or the program's own) through the list
// engine TxDBReport, which asks for the target and the scope:
// - TSLPrt04, the long form "SLPRT#04" (12 lines): lines 1 to 7 the page
//   head, 8 the separator, 9 and 10 one anniversary, 11 and 12 the page
//   foot;
// - TSLPrt05, the short form "SLPRT#05" (10 lines): lines 1 to 6 the page
//   head, 7 the separator, 8 one anniversary, 9 and 10 the page foot.
// Page head tokens: ".TITLE" the title centred in the width of line 4,
// ".DATE" today "yyyy.mm.dd", ".PG" the page number right-aligned in 3.
// Row tokens (anniversaryRowTokens) also make the spreadsheet's columns.
// The separator stands between rows, never above the first row of a page,
// and not at all with NoLine "Y"; rows are numbered from 1 in every copy,
// across pages. Six rows are kept free at the foot of each page.
//
// The caller sets DataSet (the rows to print: its filter and order) and
// the options, calls Print and frees the object; the data set's cursor is
// back on its row afterwards. Print returns false, after the template
// loader's message, when the template is missing. Failures of the engine,
// the printer or I/O throw Failure. User-interface thread only.
class AnniversaryReport {
 public:
  dbf::Table* DataSet = nullptr;  // not owned
  bool ScopeFlag = true;          // the print-job dialog offers a scope
  QString NoLine = QStringLiteral("N");
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  bool Print(const QString& title);

  QString reportKey() const;

 protected:
  enum class Form { Long, Short };
  explicit AnniversaryReport(Form form) : m_form(form) {}

 private:
  Form m_form;
};

class TSLPrt04 : public AnniversaryReport {
 public:
  TSLPrt04() : AnniversaryReport(Form::Long) {}
};

class TSLPrt05 : public AnniversaryReport {
 public:
  TSLPrt05() : AnniversaryReport(Form::Short) {}
};

// The tokens of the current row of table, numbered rowNumber: ".SEQ"
// ("%3d"), ".D01" name, ".D02" sex, ".D03" content, ".D04" age, ".D05" solar
// date "/" lunar date " " calendar, ".D08" and ".D09" the phones, and for
// the long form ".D11" mobile, ".D12" class and ".ADDR" (the trimmed work
// address when SLDM39 is "1", else the trimmed home address), each with
// its spreadsheet caption.
TemplateEntries anniversaryRowTokens(const dbf::Table& table, int rowNumber, bool longForm);
