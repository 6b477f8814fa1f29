#pragma once

#include <QString>
#include <memory>

#include "print/report_engine_run.h"

class TxPrtOn;
class ReportStatusWindow;

namespace dbf {
class Table;
}

// TxDBReport2: the card report engine. One card per record, each on its own
// page, or one card of the current record. A report class fills the fields
// (at least Title, ReportKey, Table, ScopeChoosable and OnCard), calls Run
// and frees the engine. The targets are the printer, the preview and a text
// file; the spreadsheet is not offered.
//
// Failures of the engine, of the printer (a job that cannot begin: "프린터를
// 사용할 수 없습니다") or of I/O throw Failure out of Run; nothing is drawn
// after a failed begin. User-interface thread only.
class TxDBReport2 {
 public:
  TxDBReport2();
  ~TxDBReport2();
  TxDBReport2(const TxDBReport2&) = delete;
  TxDBReport2& operator=(const TxDBReport2&) = delete;

  QString Title;
  QString ReportKey;
  dbf::Table* Table = nullptr;  // not owned
  bool Landscape = false;
  bool ScopeChoosable = false;
  bool FromStartOnly = false;
  bool NoPreview = false;
  bool OwnOutput = false;    // the card writes its output itself
  TxPrtOn* PrtOn = nullptr;  // set by the engine while it runs
  QString FontName;
  int FontSize = 0;
  int LPI = 0;
  QString CPI;
  int LeftMargin = 0;
  int TopMargin = 0;
  int BottomMargin = 0;
  bool AutoPrint = false;    // the dialog prints at once
  bool NoAutoBreak = false;  // no page break by row count
  QString WorkFileName;      // set by the engine

  ReportBand OnCard;    // prints one card; always called
  ReportBand OnStart;   // before each card
  ReportTest OnFilter;  // when set, a record is printed only when true

  // Runs the report: scope "처음부터" prints the cards of every record,
  // "현재위치" the card of the current record, "현재이하" the current
  // record and every one after it. REQUIRES: Table set. Throws Failure as
  // above.
  void Run();

 private:
  void runBody(bool overRecords);
  void runCards(int copies);
  void runOneCard(int copies);
  void markBoldPrinting();
  bool stopped() const;
  bool wanted() const;

  std::unique_ptr<TxPrtOn> m_prtOn;
  std::unique_ptr<ReportStatusWindow> m_status;
};
