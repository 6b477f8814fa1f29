#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class ReportStatusWindow;
class TFormPrtStat;
class TxPrtOn;

namespace dbf {
class Table;
}

// What the two template report engines share: the band types, the windows a
// run shows the user, and the pieces of a run that both engines take alike.
// User-interface thread only.

// A band: prints its part of the report through the engine's PrtOn.
using ReportBand = std::function<void()>;
// A test a report answers before the engine goes on.
using ReportTest = std::function<bool()>;

// The fields a report class fills alike on both engines, and the print job
// a run hands its bands through PrtOn. Each engine derives from it and adds
// its own fields and bands.
class ReportJob {
 public:
  ReportJob(const ReportJob&) = delete;
  ReportJob& operator=(const ReportJob&) = delete;

  QString Title;                // print-job title
  QString ReportKey;            // SLPRINT.INI section, template name, export name
  dbf::Table* Table = nullptr;  // the records to print; not owned
  bool Landscape = false;
  bool ScopeChoosable = false;
  bool FromStartOnly = false;
  bool NoPreview = false;
  bool OwnOutput = false;    // the bands produce their own output
  TxPrtOn* PrtOn = nullptr;  // set by the engine while it runs
  QString FontName;
  int FontSize = 0;
  int LPI = 0;
  QString CPI;
  QString WorkFileName;  // set by the engine: this process's work file
  int LeftMargin = 0;    // 0: not forced, -1: forced 0
  int TopMargin = 0;
  int BottomMargin = 0;

 protected:
  ReportJob();
  ~ReportJob();

  // Starts a run: WorkFileName names this process's work file and PrtOn a
  // new print job that carries the page and scope fields above. The job
  // lives until closePrintJob, which clears PrtOn.
  void openPrintJob();
  void closePrintJob();

  // One body run: the page number restarted, the print target opened
  // unless ownOutput, the status window up while body runs, the target
  // finished afterwards (printed, previewed, saved or exported); the work
  // file it opened is removed then, and when the run fails.
  void runWithStatus(bool ownOutput, const std::function<void()>& body);
  // Whether the status window's stop was pressed during the body run.
  bool stopped() const;
  // Shows the page being printed in the status window.
  void showStatusPage();
  // The status window during the body run, else null.
  TFormPrtStat* statusForm() const;

 private:
  std::unique_ptr<TxPrtOn> m_prtOn;
  std::unique_ptr<ReportStatusWindow> m_status;
};

// The windows of a report run. The engines reach them only through this
// table, so a host (or a test) can answer them without a person. A member
// left empty stands for the system's own window.
struct ReportScreens {
  // The print-job dialog: fills prtOn's choices (Target, Scope, Copies, page,
  // LoopMenu ...) for the report key. Default: TxPrtOn::Setup.
  std::function<void(TxPrtOn& prtOn, const QString& key)> setup;
  // The preview of a finished run's work file. Default: TFormPrtBoard, modal.
  std::function<void(int pageCount, const QString& workFileName)> preview;
  // The spreadsheet export of a run's work file under the report key.
  // Default: TFormDBF2Excel, modal.
  std::function<void(const QString& exportName, const QString& workFileName)> excel;
};

// Installs screens for the whole process and returns those it replaces.
ReportScreens installReportScreens(ReportScreens screens);
// The installed screens with the system's windows in the empty members.
ReportScreens reportScreens();

// Lets pending window messages run (the stop button, repaints).
void letReportMessagesRun();

// A target the engines send a body to: "PRT", "SCR", "TXT" or "EXC".
bool isReportTarget(const QString& target, bool excelAllowed);

// The status window of one body run: created and shown on construction,
// hidden and freed on destruction, when the window that was active before
// it is activated again.
class ReportStatusWindow {
 public:
  explicit ReportStatusWindow(const QString& jobTitle);
  ~ReportStatusWindow();
  ReportStatusWindow(const ReportStatusWindow&) = delete;
  ReportStatusWindow& operator=(const ReportStatusWindow&) = delete;

  TFormPrtStat* form() const { return m_form.get(); }
  bool stopped() const;
  // "현재 인쇄중인 페이지 : " + pageNo.
  void showPage(int pageNo);

 private:
  std::unique_ptr<TFormPrtStat> m_form;
  QPointer<QWidget> m_printing;
};

// At the start of a body run on the printer: on a printer of the two impact
// families (its name holds "ADP" or "WTP") the bold option makes the
// printer's face bold. The emphasis is a face, never a control sequence
// drawn as text.
void markBoldPrinting(TxPrtOn& prtOn);

// Ends a body run on prtOn's target: closes it, then shows the preview
// ("SCR"), the text-file notice ("TXT") or the spreadsheet export ("EXC").
void finishReportTarget(TxPrtOn& prtOn, const QString& exportName, const QString& workFileName);
