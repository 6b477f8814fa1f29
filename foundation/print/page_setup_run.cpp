// TxPrtOn::Setup lives with the dialog it shows (foundation_widgets), with
// the seam that lets tests answer the dialog.
#include "foundation/print/line_printer.h"
#include "foundation/print/page_setup_dialog.h"

#include "platform/print/printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The static is created on first use, so an answerer can be installed at any time, even during
// static initialisation. An empty function means the real window is shown.
PageSetupAnswerer& answerer() {
  static PageSetupAnswerer installed;
  return installed;
}

}  // namespace

// Returning the previous answerer lets the caller put it back later, so installations can be
// nested.
PageSetupAnswerer installPageSetupAnswerer(PageSetupAnswerer next) {
  PageSetupAnswerer previous = std::move(answerer());
  answerer() = std::move(next);
  return previous;
}

// Builds the request from the fields, runs the dialog, then overwrites the fields with its
// outcome. If the report forces no top margin and the user enters 3, TopMargin becomes 3, but the
// next request still carries the kept 0 and the field stays editable.
int TxPrtOn::Setup(const QString& key) {
  Row = 0;
  if (!m_forcedKept) {
    m_forcedKept = true;
    m_forcedTop = TopMargin;
    m_forcedLeft = LeftMargin;
    m_forcedBottom = BottomMargin;
  }
  PageSetupRequest request;
  request.FontName = FontName;
  request.FontSize = FontSize;
  request.LPI = LPI;
  request.CPI = CPI;
  request.TopMargin = m_forcedTop;
  request.LeftMargin = m_forcedLeft;
  request.BottomMargin = m_forcedBottom;
  request.Landscape = Landscape;
  request.AutoPrint = AutoPrint && !m_autoPrintDone;
  request.NoPreview = NoPreview;
  request.ExcelAllowed = ExcelAllowed;
  const QString preselected = ScopeMode == QStringLiteral("ALL") ? QStringLiteral("처음부터")
                                                                  : QStringLiteral("현재위치");
  // With a choosable scope the request stays blank and the saved scope is offered; FromStartOnly
  // overrides both cases.
  if (!ScopeChoosable)
    request.Scope = preselected;
  if (FromStartOnly)
    request.Scope = QStringLiteral("처음부터");
  // Set only after the request has taken its value; the other way round, even the first Setup
  // would not print automatically.
  m_autoPrintDone = m_autoPrintDone || AutoPrint;

  PageSetupResult result;
  {
    TFormPrtPageSetUp dialog(key, request, QApplication::activeWindow());
    if (answerer()) {
      // exec would do this through showEvent; without a window it has to be called before the
      // answerer touches the controls.
      dialog.prepare();
      answerer()(dialog);
      if (!dialog.closed())
        dialog.reject();
    } else {
      dialog.exec();
    }
    result = dialog.outcome();
  }
  PrinterName = result.PrinterName;
  Target = result.Target;
  Scope = result.Scope;
  TextFileName = result.TextFileName;
  Copies = result.Copies;
  LeftMargin = result.LeftMargin;
  LeftFine = result.LeftFine;
  TopMargin = result.TopMargin;
  TopFine = result.TopFine;
  BottomMargin = result.BottomMargin;
  PageHeightPx = result.PageHeightPx;
  PageWidthPx = result.PageWidthPx;
  // Halves go to the even neighbour: 62.5 lines become 62, 63.5 become 64. With 64 lines and a
  // bottom margin of 3, UsableLines is 61.
  LinesPerPage = roundHalfEven(result.LinesPerPage);
  UsableLines = LinesPerPage - BottomMargin;
  CharsPerLine = roundHalfEven(result.CharsPerLine);
  LoopMenu = result.LoopMenu ? QStringLiteral("Y") : QStringLiteral("N");
  Bold = result.Bold;
  Printer = result.HasPrinter ? &systemPrinter() : nullptr;
  QCoreApplication::processEvents();
  return 1;
}

// The installed function holds this object's address, so the object must outlive its installation;
// nested ones have to be destroyed in reverse order.
ScriptedPageSetup::ScriptedPageSetup()
    : m_previous(installPageSetupAnswerer([this](TFormPrtPageSetUp& d) { answer(d); })) {}

ScriptedPageSetup::~ScriptedPageSetup() { installPageSetupAnswerer(std::move(m_previous)); }

void ScriptedPageSetup::answer(TFormPrtPageSetUp& dialog) {
  m_shown << dialog.windowTitle();
  // An exhausted queue answers "EXIT" with the loop box off, so a repeated menu comes to an end.
  const PageSetupChoice choice = m_choices.isEmpty() ? PageSetupChoice{QStringLiteral("EXIT"), {}, {}, 0, false}
                                                     : m_choices.takeFirst();
  if (!choice.Scope.trimmed().isEmpty())
    dialog.scopeBox()->setCurrentText(choice.Scope);
  if (choice.Copies > 0)
    dialog.copiesEdit()->setText(QString::number(choice.Copies));
  dialog.loopBox()->setChecked(choice.LoopMenu);
  // Everything is entered before the click, because the click closes the dialog and done reads the
  // controls. An empty file name acts as a cancelled save dialog and gives "LOOP".
  dialog.setTextFileAsker([file = choice.TextFileName] { return file; });
  static const QList<std::pair<QString, QString>> kButtons = {
      {QStringLiteral("PRT"), QStringLiteral("인쇄시작[F5]")},
      {QStringLiteral("SCR"), QStringLiteral("미리보기[F6]")},
      {QStringLiteral("TXT"), QStringLiteral("문서파일[F7]")},
      {QStringLiteral("EDIT"), QStringLiteral("양식변경[F8]")},
      {QStringLiteral("EXC"), QStringLiteral("엑셀저장[F9]")},
      {QStringLiteral("EXIT"), QStringLiteral("인쇄취소[Esc]")}};
  // A disabled button does nothing, as for a person.
  for (const auto& [target, caption] : kButtons)
    if (choice.Target == target && dialog.button(caption)->isEnabled())
      dialog.button(caption)->click();
}
