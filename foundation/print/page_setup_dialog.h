#pragma once

#include "foundation/print/print_settings.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The message of a print command on a PC without a printer.
QString noPrinterMessage();

// What a report forces on the print-job dialog (0, blank or false: not
// forced; a margin of -1 forces 0) and which commands it offers.
struct PageSetupRequest {
  QString FontName;
  int FontSize = 0;
  int LPI = 0;
  QString CPI;
  int TopMargin = 0;
  int LeftMargin = 0;
  int BottomMargin = 0;
  bool Landscape = false;
  QString Scope;             // preselected scope; blank: TARGETMODE of the settings
  bool AutoPrint = false;
  bool NoPreview = false;
  bool ExcelAllowed = false;
};

// What the dialog hands back when it has closed.
struct PageSetupResult {
  QString Target;            // "PRT", "SCR", "TXT", "EXC", "LOOP", "EXIT"; empty: window closed
  QString Scope;
  QString TextFileName;
  QString PrinterName;
  int Copies = 1;
  int LeftMargin = 0, LeftFine = 0, TopMargin = 0, TopFine = 0, BottomMargin = 0;
  int PageHeightPx = 0, PageWidthPx = 0;
  double LinesPerPage = 0;
  double CharsPerLine = 0;
  bool LoopMenu = false;
  bool Bold = false;
  bool HasPrinter = false;
};

// TFormPrtPageSetUp " 인쇄작업 <KEY>": the print-job dialog in which the user
// picks target, scope, copies, margins, printer, font and spacing. Its
// settings are read from and, on every close, written to SLPRINT.INI under
// the report key. Values the report forces are shown greyed and locked.
//
// Created by TxPrtOn::Setup, shown modally and freed. Settings I/O failures
// throw Failure(IoError). User-interface thread only.
class TFormPrtPageSetUp : public QDialog {
  Q_OBJECT

 public:
  TFormPrtPageSetUp(const QString& key, const PageSetupRequest& request, QWidget* parent = nullptr);
  ~TFormPrtPageSetUp() override;

  // Reads the settings, locks forced values, fills the controls and
  // computes the page; done once, when first shown.
  void prepare();

  // The commands (buttons and function keys F5 to F9, Esc).
  void pressPrint();      // "인쇄시작[F5]"
  void pressPreview();    // "미리보기[F6]"
  void pressTextFile();   // "문서파일[F7]"
  void pressTemplate();   // "양식변경[F8]"
  void pressExcel();      // "엑셀저장[F9]"
  void pressCancel();     // "인쇄취소[Esc]"
  void pressPrinterSetup();  // "프린터설정"

  // Asks for the text file of "문서파일[F7]"; empty when cancelled. The
  // default shows the save dialog; tests replace it.
  void setTextFileAsker(std::function<QString()> asker) { m_askTextFile = std::move(asker); }

  PageSetupResult outcome() const { return m_result; }
  // True once the dialog has closed (by a command or its window button).
  bool closed() const { return m_closed; }
  const PrintSettings& settings() const { return m_settings; }

  // Controls, for the commands' wiring and for tests.
  QComboBox* scopeBox() const { return m_scope; }
  QComboBox* lpiBox() const { return m_lpi; }
  QComboBox* cpiBox() const { return m_cpi; }
  QComboBox* fontBox() const { return m_font; }
  QLineEdit* fontSizeEdit() const { return m_fontSize; }
  QLineEdit* marginEdit(int which) const;  // 0 top, 1 left, 2 bottom
  QLineEdit* copiesEdit() const { return m_copies; }
  QCheckBox* loopBox() const { return m_loop; }
  QCheckBox* landscapeBox() const { return m_landscape; }
  QCheckBox* boldBox() const { return m_bold; }
  QPushButton* button(const QString& caption) const;
  QString pageInfo() const;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void LoadSettings();
  void lockForced();
  void fillControls();
  void ComputePage();
  void ReadControls();
  void SaveSettings();
  void finish(const QString& target);

  QString m_key;
  PageSetupRequest m_request;
  PrintSettings m_settings;
  PageSetupResult m_result;
  PageGrid m_grid;
  PrinterPage m_page;
  QString m_templateFile;  // the template's file name in a "sys" folder
  bool m_prepared = false;
  bool m_closed = false;
  std::function<QString()> m_askTextFile;

  QComboBox* m_scope = nullptr;
  QComboBox* m_lpi = nullptr;
  QComboBox* m_cpi = nullptr;
  QComboBox* m_font = nullptr;
  QLabel* m_fontSample = nullptr;
  QLineEdit* m_fontSize = nullptr;
  QLineEdit* m_copies = nullptr;
  QLineEdit* m_margins[3] = {};
  QLineEdit* m_leftFine = nullptr;
  QLineEdit* m_topFine = nullptr;
  QLineEdit* m_printerName = nullptr;
  QLabel* m_info = nullptr;
  QCheckBox* m_loop = nullptr;
  QCheckBox* m_landscape = nullptr;
  QCheckBox* m_bold = nullptr;
  QList<QPushButton*> m_buttons;
  QTimer* m_autoPrint = nullptr;
};

// --- Answering the dialog without a person (tests) ----------------------------
//
// While an answerer is installed, TxPrtOn::Setup shows no window: it
// prepares the dialog as it would be shown, passes it to the answerer, which
// presses its buttons, and closes it (as by the window's close button when
// the answerer pressed none).

using PageSetupAnswerer = std::function<void(TFormPrtPageSetUp& dialog)>;

// Installs answerer for the whole process (an empty one brings the window
// back) and returns the one it replaces.
PageSetupAnswerer installPageSetupAnswerer(PageSetupAnswerer answerer);

// One scripted answer: the target's button to press, and what to type first.
struct PageSetupChoice {
  QString Target;            // "PRT", "SCR", "TXT", "EXC", "EXIT" (Esc), "EDIT" (F8); empty: close
  QString TextFileName;      // for "TXT"; empty cancels the save dialog
  QString Scope;             // blank: as the dialog shows it
  int Copies = 0;            // 0: as the dialog shows it
  bool LoopMenu = false;
};

// Answers the dialogs of a scope from a queue, then with "EXIT". Installed
// by the constructor, the previous answerer put back by the destructor.
class ScriptedPageSetup {
 public:
  ScriptedPageSetup();
  ~ScriptedPageSetup();
  ScriptedPageSetup(const ScriptedPageSetup&) = delete;
  ScriptedPageSetup& operator=(const ScriptedPageSetup&) = delete;

  void queue(const PageSetupChoice& choice) { m_choices << choice; }
  // Captions of the dialogs shown so far, oldest first.
  const QStringList& shown() const { return m_shown; }

 private:
  void answer(TFormPrtPageSetUp& dialog);

  QList<PageSetupChoice> m_choices;
  QStringList m_shown;
  PageSetupAnswerer m_previous;
};
