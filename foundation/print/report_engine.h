#pragma once

#include <QString>
#include <memory>

#include "foundation/print/report_engine_run.h"

class TFormPrtStat;

// TxDBReport: the list report engine. A report class loads its template,
// fills the fields below (at least Title, ReportKey, FooterLines, Table,
// ScopeChoosable and its bands), calls Run and frees the engine. The engine
// shows the print-job dialog, walks Table record by record calling the
// bands, breaks pages by row count and sends the output to the target the
// user chose: the printer, the preview, a text file or a spreadsheet.
//
// Bands print through PrtOn, valid while they run. Unassigned bands and
// tests are skipped. Failures of the engine, of the printer (a job that
// cannot begin) or of I/O throw Failure out of Run; the engine's windows
// and files are closed on the way out. User-interface thread only.
//
// The fields both engines share (Title, ReportKey, Table, the page and scope
// choices, PrtOn, WorkFileName) are those of ReportJob.
class TxDBReport : public ReportJob {
 public:
  TxDBReport();
  ~TxDBReport();

  int FooterLines = 0;                 // rows kept free at the bottom for the page footer
  dbf::Table* DetailTable = nullptr;   // walked by OnSubDetail; not owned
  QString Mode;                        // empty: list; "ONE": only the current record
  TFormPrtStat* StatusForm = nullptr;  // set by the engine during a body run

  ReportBand OnPageHeader;
  ReportBand OnDetail;
  ReportBand OnPageFooter;
  ReportBand OnSummary;         // when set, replaces the page footer at breaks and at the end
  ReportBand OnStart;           // before the first record of each copy
  ReportTest OnGroupBreak;      // true: close the page and start a new one
  ReportTest OnSummaryNewPage;  // true: the summary goes on a new page
  ReportTest OnNextTable;       // at the end of Table: true after switching Table
  ReportBand OnSubDetail;       // one record of DetailTable, after each detail
  ReportBand OnSubFooter;       // end of DetailTable, and before a break inside it

  // Runs the report: the dialog, then the body from the first record (scope
  // "처음부터"), from the record current when Run began ("현재이하") or for
  // that record alone ("현재위치"); again after each run while the user
  // keeps "반복표시" checked. REQUIRES: Table set, and DetailTable when
  // OnSubDetail is. Throws Failure as above.
  void Run();

 private:
  void runBody(qint64 start, bool single);
  void runCopy(qint64 start, bool single);
  void runSubList();
  void breakPage();
  void showStatus();
  void band(const ReportBand& b) const;
  bool test(const ReportTest& t) const;
  bool rowsFull() const;
};
