#pragma once

#include <memory>

#include "foundation/print/report_engine_run.h"

// TxGridReport2: the grid report engine. Walks a range of a grid's rows and
// calls the page routine, each time on a page of its own, for every row the
// row filter accepts; the page routine may move Row on to print further
// rows on the same page. The caller sets the fields, calls Run and frees the
// engine; the page routine and the filter read the grid themselves.
//
// The print-job dialog chooses the target (printer, preview or text file;
// the spreadsheet is not offered), the copies and the range: "처음부터"
// walks FirstRow to LastRow, "현재위치" prints CurrentRow alone, "현재이하"
// walks CurrentRow to LastRow. The work file is this process's
// <program>/DOC/PELNOR file of the report engines.
//
// Failures of the engine, of the page routine or of the printer (a job that
// cannot begin: "프린터를 사용할 수 없습니다") throw Failure out of Run.
// User-interface thread only.
class TxGridReport2 : public ReportJob {
 public:
  TxGridReport2();
  ~TxGridReport2();

  int FirstRow = 0;      // grid rows, 0-based
  int LastRow = -1;
  int CurrentRow = 0;    // the grid's selected row
  int Row = 0;           // the row cursor the page routine reads
  bool NoAutoBreak = false;
  // The range is walked without the engine's output handling (no target
  // opened, no page break, no row filter): the routines print by themselves.
  bool PlainMode = false;

  ReportBand OnPage;     // prints the page of the cursor row
  ReportBand OnHeader;   // optional: before each page
  ReportTest OnFilter;   // optional: a row is printed only when true

  void Run();

 private:
  void runRange(int start, bool walk);
  void walkRows(int start, int copies);
  void printOneRow(int start, int copies);
  bool wanted() const;
};
