#pragma once

#include "organiser/cash_book/cash_book_month.h"
#include "organiser/cash_book/cash_period_options.h"
#include "foundation/print/template_lines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TxDBReport;

namespace dbf {
class Table;
}

// The three reports of the cash book, each fed band by band to the list
// engine TxDBReport from its template in the data folder's "sys" folder;
// every detail line also goes to the spreadsheet target. The caller sets
// the inputs, calls Print (false, after the loader's message, when the
// template is missing) and frees the object. Amounts are laid into their
// masks, "#" over a mask a number does not fit. Failures of the engine, the
// printer or I/O throw Failure. User-interface thread only.

// One subtotal of the period list: entries of one item (or remark), in the
// order the keys first appear.
struct CashSubtotal {
  QString key;
  qint64 count = 0;
  qint64 income = 0;
  qint64 expense = 0;
};

// Adds an entry's amounts to the subtotal of key in totals, appending one
// for a key not seen before.
void addCashSubtotal(QList<CashSubtotal>& totals, const QString& key, qint64 income, qint64 expense);

// TSLPrt91, "기간별 세부내역서": the entries of every month file from the
// first to the last month of Options' dates that exist (walked in a table
// of its own), kept when their date lies in the period and they pass the
// item, remark and VAT choices; then the summary: item and remark
// subtotals when wanted, the totals and the VAT sums. A period without any
// month file prints the page header and an empty summary. Template
// SLPRT#91, 20 lines.
class TSLPrt91 {
 public:
  TSLPrt91();
  ~TSLPrt91();

  CashPeriodOptions Options;
  QDate Today;  // the date of ".DATE"; invalid: the clock's

  bool Print(const QString& title);

 private:
  void firstMonth();
  bool nextMonth();
  bool openWalkMonth();
  void pageHeader();
  void detail();
  void printSummary();
  void line(int number, const TemplateEntries& entries = {});
  QString title() const;

  QStringList m_lines;
  TxDBReport* m_engine = nullptr;
  dbf::Table* m_table = nullptr;
  QString m_dataFolder;
  CoinMonth m_walk;
  CoinMonth m_last;
  int m_page = 0;
  int m_seq = 0;
  bool m_firstRow = false;
  qint64 m_vatIncome = 0;
  qint64 m_vatExpense = 0;
  QList<CashSubtotal> m_items;
  QList<CashSubtotal> m_remarks;
};

// TSLPrt92, "적요별 집계현황표": one line per item of the month (DataSet,
// the screen's open month, walked in the order of tag SLB02) with its
// count and sums, and the totals. Template SLPRT#92, 12 lines. The data
// set gets its order and row back.
class TSLPrt92 {
 public:
  dbf::Table* DataSet = nullptr;
  QDate Today;

  bool Print(const QString& title);

 private:
  void pageHeader(const QString& title);
  void detail();
  void pageFooter();
  void printGroup();
  void line(int number, const TemplateEntries& entries = {});

  QStringList m_lines;
  TxDBReport* m_engine = nullptr;
  int m_page = 0;
  int m_seq = 0;
  bool m_firstRow = false;
  bool m_started = false;  // a group is open
  QString m_item;
  CashSubtotal m_group;
  CashSubtotal m_total;
};

// TSLPrt97, "적요별 세부내역서": the month's entries grouped by item (tag
// SLB02), the item shown on a group's first line only, each group closed
// by its subtotal, then the grand totals. Template SLPRT#97, 14 of its
// 22 lines used. The data set gets its order and row back.
class TSLPrt97 {
 public:
  dbf::Table* DataSet = nullptr;
  QDate Today;

  bool Print(const QString& title);

 private:
  void pageHeader(const QString& title);
  void detail();
  void pageFooter();
  void line(int number, const TemplateEntries& entries = {});
  TemplateEntries sums() const;

  QStringList m_lines;
  TxDBReport* m_engine = nullptr;
  int m_page = 0;
  bool m_groupStart = false;
  bool m_started = false;
  QString m_item;
  qint64 m_groupIncome = 0;
  qint64 m_groupExpense = 0;
  qint64 m_totalIncome = 0;
  qint64 m_totalExpense = 0;
};
