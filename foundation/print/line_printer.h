#pragma once

#include "foundation/print/report_work_file.h"

#include <QFile>
#include <QList>
#include <QString>

class PrintCanvas;

// One entry of a filled template line: the token, the value that replaced
// it and the column caption. The spreadsheet target turns a list of them
// into one row.
struct ExcelRowEntry {
  QString Token;
  QString Value;
  QString Caption;
};

// TxPrtOn: the character-cell line printer. A report places lines of text at
// (row, column) cells of a page whose grid is fixed by lines per inch and
// characters per inch; the same calls go, by Target, to the printer ("PRT"),
// to the preview work file ("SCR"), to a plain text file ("TXT") or to
// spreadsheet rows in the work file ("EXC"). Rows and columns start at 1.
//
// Created by a report engine, set up with Setup (the print-job dialog), used
// by the report's bands, freed by the engine. User-interface thread only.
//
// Errors: writes to the work file or the text file throw Failure(IoError);
// a printer job that cannot begin throws Failure (OpenTarget) and nothing is
// drawn. Drawing on "PRT" without a running job throws Failure.
class TxPrtOn {
 public:
  TxPrtOn();
  ~TxPrtOn();
  TxPrtOn(const TxPrtOn&) = delete;
  TxPrtOn& operator=(const TxPrtOn&) = delete;

  // --- Fields, named and ordered as the engines know them -------------------
  int Row = 0;               // row of the last printed line (0 after NewPage)
  QString PrinterName;       // chosen printer (from the dialog)
  bool AutoPrint = false;    // the dialog prints at once
  QString FontName;          // forced font; blank: not forced
  int FontSize = 0;          // forced size; 0: not forced
  int LPI = 0;               // forced lines per inch; 0: not forced
  QString CPI;               // forced chars per inch; "0" or blank: not forced
  int TopMargin = 0;         // lines; forced when non-zero, -1 forces 0
  int LeftMargin = 0;        // character cells, same convention
  int BottomMargin = 0;      // lines, same convention
  QString Target;            // "PRT", "SCR", "TXT", "EXC", "LOOP" or "EXIT"
  QString ScopeMode;         // "ALL" (list engine) or "ONE" (card engine)
  QString Scope;             // "처음부터", "현재위치" or "현재이하"
  QString TextFileName;      // file of the text target
  int Copies = 0;
  int LeftFine = 0;          // extra left offset, printer pixels
  int TopFine = 0;           // extra top offset, printer pixels
  int PageHeightPx = 0;      // printable page height, printer pixels
  int PageWidthPx = 0;       // printable page width, printer pixels
  int CharsPerLine = 0;
  int LinesPerPage = 0;
  int UsableLines = 0;       // LinesPerPage - BottomMargin
  ReportWorkFileWriter WorkFile;  // the preview / spreadsheet work file
  QFile TextFile;                 // the text target
  QString LoopMenu;          // "Y": the dialog comes back after each run
  bool Landscape = false;    // landscape forced by the report
  bool ScopeChoosable = false;
  bool Bold = false;         // bold printing chosen
  int PageNo = 0;
  bool FromStartOnly = false;
  bool NoPreview = false;
  bool ExcelAllowed = false;
  bool NoAutoBreak = false;

  // The printer the "PRT" target draws on; set by Setup, not owned. Null
  // when the system has no printer.
  PrintCanvas* Printer = nullptr;

  // --- Operations ------------------------------------------------------------

  // Shows the print-job dialog for the report key and takes over its
  // choices (Target, Scope, page, margins, printer ...); Row := 0. Returns 1.
  // Defined with the dialog (page_setup_dialog.cpp, foundation_widgets).
  int Setup(const QString& key);

  // Opens the chosen target for a run: "PRT" sets the job title and begins
  // the job (Failure "프린터를 사용할 수 없습니다" when there is no printer or
  // the job cannot begin); "SCR" rewrites workFileName and writes ".TopPage";
  // "TXT" rewrites TextFileName; "EXC" rewrites workFileName. PageNo := 1.
  void OpenTarget(const QString& title, const QString& workFileName);
  // Closes the target: "PRT" ends the job, "SCR" writes ".EndPage" and closes
  // the work file, "TXT" and "EXC" close their file.
  void CloseTarget();

  // Prints one line at (row, column); a row beyond UsableLines first starts
  // a new page (unless NoAutoBreak) and the line goes to row 0 of it.
  void PrintLine(int row, int column, const QString& text);
  // As PrintLine, printed at the requested row even after a break, with
  // pixel offsets added on the printer; inline codes are not interpreted.
  void PrintLineAt(int row, int column, const QString& text, int offsetY, int offsetX);
  // As PrintLineAt, with offsets in fractions of a row and a cell; inline
  // codes are honoured.
  void PrintLineAtScaled(int row, int column, const QString& text, double rowFraction,
                         double columnFraction);
  // Spreadsheet target only: one row from a filled template line's entries
  // (a caption row first when the work file is still empty).
  void ExcelRow(const QList<ExcelRowEntry>& entries);
  // PageNo + 1, Row := 0; a new page on the printer, ".NewPage" in the preview.
  void NewPage();
  int CurrentRow() const { return Row; }

  // --- Inline style codes: "#" kind size text "#L" ---------------------------
  // Kinds F (size), B (bold), U (size), J (bold italic), W (bold underline);
  // size is two digits of points or "OC" (font "OCR-Bold" at 12 points).
  static bool HasCodes(const QString& text);
  // The kind letter of the line's codes ('W' wins, then F, B, U, J), or
  // the null character when there is none.
  static QChar CodeKind(const QString& text);
  // Each opener becomes four blanks and each "#L" two, so columns stay put.
  static QString BlankCodes(const QString& text);
  // Draws a coded line at (y, x) on the printer, piece by piece.
  void DrawCodedLine(int y, int x, const QString& text);

  int RowToY(int row) const;
  int ColToX(int column) const;

 private:
  void breakPageIfDue(int row);
  void drawOnPrinter(int x, int y, const QString& text, bool withCodes);
  void writeLineOut(const QString& text, bool blankCodes);
  PrintCanvas& printer();

  // The margins the report forced, kept from the first Setup: Setup takes
  // the dialog's margins over into the fields above, which must not turn
  // into forced values at the next Setup of a repeated menu.
  bool m_forcedKept = false;
  int m_forcedTop = 0, m_forcedLeft = 0, m_forcedBottom = 0;
  // Auto-print presses "인쇄시작[F5]" at the first Setup only, so a repeated
  // menu waits for the user instead of printing without end.
  bool m_autoPrintDone = false;
};
