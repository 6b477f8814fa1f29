#pragma once

#include "callmark/calls/call_statistics.h"

// TSLPrt32: the print of one year's call statistics, the page of the text
// template "SLPRT#32.txt" (statistics_page.h) filled with the counts. The
// page is not a record's: it goes out once per copy whatever scope the
// print-job dialog offers, on the printer, the preview or a text file.
//
// User-interface thread only.
class TSLPrt32 {
 public:
  TSLPrt32(const CallCounts& counts, int year);

  // Loads the template, shows the print-job dialog and prints the page.
  // Returns false, after the template loader's message, when the template
  // is missing. Failures of the engine, the printer or I/O throw Failure.
  bool Run();

 private:
  CallCounts m_counts;
  int m_year;
};
