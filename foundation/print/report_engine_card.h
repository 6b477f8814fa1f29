#pragma once

#include <QString>
#include <memory>

#include "foundation/print/report_engine_run.h"


// TxDBReport2: the card report engine. One card per record, each on its own
// page, or one card of the current record. A report class fills the fields
// (at least Title, ReportKey, Table, ScopeChoosable and OnCard), calls Run
// and frees the engine. The targets are the printer, the preview and a text
// file; the spreadsheet is not offered.
//
// Failures of the engine, of the printer (a job that cannot begin: "프린터를
// 사용할 수 없습니다") or of I/O throw Failure out of Run; nothing is drawn
// after a failed begin. User-interface thread only.
//
// The fields both engines share (Title, ReportKey, Table, the page and scope
// choices, PrtOn, WorkFileName) are those of ReportJob; with OwnOutput the
// card writes its output itself.
class TxDBReport2 : public ReportJob {
 public:
  TxDBReport2();
  ~TxDBReport2();

  bool AutoPrint = false;    // the dialog prints at once
  bool NoAutoBreak = false;  // no page break by row count
  // The card is not a record's (a summary page): it prints once per copy
  // whatever scope the dialog offered, and Table may be null.
  bool SingleCard = false;

  ReportBand OnCard;    // prints one card; always called
  ReportBand OnStart;   // before each card
  ReportTest OnFilter;  // when set, a record is printed only when true

  // Runs the report: scope "처음부터" prints the cards of every record,
  // "현재위치" the card of the current record, "현재이하" the current
  // record and every one after it; with SingleCard every scope prints the
  // one card. REQUIRES: Table set unless SingleCard. Throws Failure as
  // above.
  void Run();

 private:
  void runBody(bool overRecords);
  void runCards(int copies);
  void runOneCard(int copies);
  bool wanted() const;
};
