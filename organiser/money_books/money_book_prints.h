#pragma once

#include "foundation/print/template_lines.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TxDBReport;

namespace dbf {
class Table;
}

// The four list reports of the bank, loan and card books. Each opens its
// own cursor over the book's table in the data folder (shared, without
// the screen's commit level), keeps the rows of Filter (money_print_scope.h)
// in the order Order (the book's, except the bank summary's: item and
// date), and feeds them band by band to the list engine TxDBReport from
// its template of the "sys" folder ("SLPRT#93" to "SLPRT#96"); every
// printed line of rows also goes to the spreadsheet target. ScopeChoosable
// is handed to the engine's print-job dialog. A report with no row in the
// scope prints one page with its header and footer. The header fills
// ".DATE" (Today, or the clock's), ".HEAD" (the title) and ".PG" (the page
// in 3). Amounts are read whole (ten digits, the bank balance twelve) and
// laid into masks as wide, "#" over a mask a number does not fit. Print returns false, after the
// loader's message, when the template is missing; failures of the engine,
// the printer or I/O throw Failure. User-interface thread only.

struct MoneyListPrint {
  bool ScopeChoosable = false;
  QString Filter;
  int Order = 1;
  QDate Today;
};

// TSLPrt93: the bank book's rows, one line each (".SEQ", ".SLB01" to
// ".SLB03", ".SLB11" to ".SLB13"), the separator between rows, the footer
// as it stands; 8 rows kept free.
class TSLPrt93 : public MoneyListPrint {
 public:
  bool Print(const QString& title);
};

// TSLPrt95: the loan book's rows (".SEQ", ".SLB01" to ".SLB03", ".SLB11",
// ".SLB12"), as TSLPrt93; 6 rows kept free.
class TSLPrt95 : public MoneyListPrint {
 public:
  bool Print(const QString& title);
};

// TSLPrt96: the card book's rows (".SEQ", ".SLB01" to ".SLB05", ".SLB11"
// to ".SLB14"), the totals of the four amounts over the printed rows
// (".SUM11" to ".SUM14", lines 9 and 10) once after the last row, and the
// closing lines 11 and 12 under every page; 6 rows kept free.
class TSLPrt96 : public MoneyListPrint {
 public:
  bool Print(const QString& title);
};

// TSLPrt94: the bank book by item (tag SLB02, whatever Order says): one
// group line per run of rows of one item on a page (".SEQ", ".CNT",
// ".T01", ".T11", ".T12"), so an item whose rows run over a page end
// prints a group line on each page; every page's footer (lines 9 to 12)
// sums the group lines of that page (".SCNT", ".S11", ".S12"). 6 rows
// kept free.
class TSLPrt94 : public MoneyListPrint {
 public:
  bool Print(const QString& title);

 private:
  struct Group {
    qint64 count = 0;
    qint64 deposits = 0;
    qint64 withdrawals = 0;
  };

  void pageHeader(const QString& title);
  void detail();
  void printGroup();
  void pageFooter();
  void line(int number, const TemplateEntries& entries = {});

  QStringList m_lines;
  TxDBReport* m_engine = nullptr;
  dbf::Table* m_table = nullptr;
  int m_page = 0;
  int m_groupNumber = 0;
  bool m_firstOnPage = false;
  bool m_open = false;  // a group has rows on this page
  QString m_item;
  Group m_group;
  Group m_pageTotals;
};
