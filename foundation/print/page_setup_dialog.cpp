/*
 * Lets the user choose how and where a report is printed, and hands the choice back as a result
 * while keeping it as saved settings for the report key. Saved values go into m_settings, are
 * overridden by what the report forces, fill the controls and determine the page grid. A command
 * names its target and accepts the dialog; that, like the window's close button, ends in done,
 * which reads the controls back, recomputes the page, saves and completes the result. Typed values
 * reach the grid and the saved settings only through ReadControls, so it has to run before both.
 */
#include "foundation/print/page_setup_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/print/template_editor.h"
#include "foundation/routines/number_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/print/printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPageSetupDialogDefaultTop = 100;
constexpr int kPageSetupDialogDefaultLeft = 120;

// These texts are both what the box shows and what the settings store. fillControls finds the
// saved text by its position here, so a changed spelling would no longer match settings already
// saved.
const QStringList& scopes() {
  static const QStringList kScopes = {QStringLiteral("처음부터"), QStringLiteral("현재위치"),
                                      QStringLiteral("현재이하")};
  return kScopes;
}

// Returns an empty string when the dialog is cancelled, which pressTextFile relies on. A name
// typed without an extension gets TXT.
QString askTextFileByDialog(QWidget* parent) {
  const QString folder = programFolder() + QStringLiteral("DOC");
  QFileDialog dialog(parent, QString(), folder + QStringLiteral("/PELNOR.TXT"),
                     QStringLiteral("텍스트화일(*.txt);;노트패드화일(*.txt);;워드패드화일(*.doc);;"
                                    "한글워드프로세서(*.hwp)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// A locked control shows the value the report forces: greyed and disabled.
void lock(QWidget* control) {
  // A disabled control keeps its text, so ReadControls still picks up the forced value from it.
  control->setEnabled(false);
  control->setStyleSheet(QStringLiteral("background-color: palette(button);"));
}

}  // namespace

QString noPrinterMessage() {
  return QStringLiteral("현재 설치되어있는 프린터가 없으므로 프린터로의 인쇄는 불가능합니다");
}

// The template name must be settled before buildControls, which enables "양식변경[F8]" by looking for
// that file. A key with a dot is taken as a complete file name; a key such as SLIP becomes
// SLIP.TXT.
TFormPrtPageSetUp::TFormPrtPageSetUp(const QString& key, const PageSetupRequest& request,
                                     QWidget* parent)
    : QDialog(parent), m_key(key), m_request(request), m_autoPrint(new QTimer(this)) {
  setWindowTitle(QStringLiteral(" 인쇄작업 ") + key.toUpper());
  m_askTextFile = [this] { return askTextFileByDialog(this); };
  m_templateFile = key.contains(u'.') ? key : key + QStringLiteral(".TXT");
  buildControls();
  m_autoPrint->setSingleShot(true);
  // The timeout is delivered by the event loop, so automatic printing presses the command after
  // showEvent has returned, not in the middle of it.
  m_autoPrint->setInterval(1);
  connect(m_autoPrint, &QTimer::timeout, this, &TFormPrtPageSetUp::pressPrint);
}

TFormPrtPageSetUp::~TFormPrtPageSetUp() = default;

// Creates the controls with neutral contents and wires the commands; saved and forced values come
// later, in prepare. The request and the template name must already be set, because they decide
// which buttons are enabled.
void TFormPrtPageSetUp::buildControls() {
  const auto edit = [this](const QString& text) {
    auto* line = new QLineEdit(text, this);
    line->setMaximumWidth(80);
    return line;
  };
  m_scope = new QComboBox(this);
  m_scope->addItems(scopes());
  // Adding items selected the first scope; this clears it, so that no scope appears chosen before
  // the settings are loaded.
  m_scope->setCurrentIndex(-1);
  m_lpi = new QComboBox(this);
  m_lpi->setEditable(true);
  m_lpi->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("7"),
                   QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")});
  m_cpi = new QComboBox(this);
  m_cpi->setEditable(true);
  m_cpi->addItems({QStringLiteral("12"), QStringLiteral("15")});
  m_font = new QComboBox(this);
  m_font->setEditable(true);
  m_fontSample = new QLabel(this);
  m_fontSize = edit(QString());
  m_copies = edit(QStringLiteral("1"));
  // The loop variable is a reference to the pointer, so each new edit is stored in m_margins
  // itself. The order is top, left, bottom, as in marginEdit.
  for (QLineEdit*& margin : m_margins)
    margin = edit(QString());
  m_topFine = edit(QStringLiteral("0"));
  m_leftFine = edit(QStringLiteral("0"));
  m_printerName = new QLineEdit(this);
  m_printerName->setReadOnly(true);
  m_info = new QLabel(this);
  m_loop = new QCheckBox(QStringLiteral("반복표시"), this);
  m_landscape = new QCheckBox(QStringLiteral("넓은방향"), this);
  m_bold = new QCheckBox(QStringLiteral("굵은문자"), this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("인쇄범위"), m_scope);
  form->addRow(QStringLiteral("인쇄매수"), m_copies);
  form->addRow(QStringLiteral("줄간격(LPI)"), m_lpi);
  form->addRow(QStringLiteral("문자간격(CPI)"), m_cpi);
  form->addRow(QStringLiteral("글꼴"), m_font);
  form->addRow(QString(), m_fontSample);
  form->addRow(QStringLiteral("글자크기"), m_fontSize);
  form->addRow(QStringLiteral("상단여백"), m_margins[0]);
  form->addRow(QStringLiteral("좌측여백"), m_margins[1]);
  form->addRow(QStringLiteral("하단여백"), m_margins[2]);
  form->addRow(QStringLiteral("상단여백 미세조정( DOT )"), m_topFine);
  form->addRow(QStringLiteral("좌측여백 미세조정( DOT )"), m_leftFine);
  form->addRow(QStringLiteral("프린터"), m_printerName);
  form->addRow(m_loop, m_landscape);
  form->addRow(m_bold, m_info);

  auto* commands = new QGridLayout;
  // The captions double as lookup keys for button, here, in keyPressEvent and in
  // ScriptedPageSetup::answer. Changing one means changing it in all these places, since the
  // lookup result is used without a null check.
  const std::pair<QString, void (TFormPrtPageSetUp::*)()> kCommands[] = {
      {QStringLiteral("인쇄시작[F5]"), &TFormPrtPageSetUp::pressPrint},
      {QStringLiteral("미리보기[F6]"), &TFormPrtPageSetUp::pressPreview},
      {QStringLiteral("문서파일[F7]"), &TFormPrtPageSetUp::pressTextFile},
      {QStringLiteral("양식변경[F8]"), &TFormPrtPageSetUp::pressTemplate},
      {QStringLiteral("엑셀저장[F9]"), &TFormPrtPageSetUp::pressExcel},
      {QStringLiteral("인쇄취소[Esc]"), &TFormPrtPageSetUp::pressCancel},
      {QStringLiteral("프린터설정"), &TFormPrtPageSetUp::pressPrinterSetup}};
  for (const auto& [caption, command] : kCommands) {
    auto* button = new QPushButton(caption, this);
    // Without this, Enter in an edit field would press one of the buttons, because push buttons in
    // a QDialog are auto-default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, command);
    // The list size before the append is the grid row: the first button goes to row 0, the seventh
    // to row 6.
    commands->addWidget(button, int(m_buttons.size()), 0);
    m_buttons << button;
  }
  button(QStringLiteral("미리보기[F6]"))->setEnabled(!m_request.NoPreview);
  button(QStringLiteral("엑셀저장[F9]"))->setEnabled(m_request.ExcelAllowed);
  button(QStringLiteral("양식변경[F8]"))->setEnabled(QFileInfo::exists(xPrintFormFile(m_templateFile)));

  auto* layout = new QGridLayout(this);
  layout->addLayout(form, 0, 0);
  layout->addLayout(commands, 0, 1, Qt::AlignTop);

  connect(m_font, &QComboBox::currentTextChanged, this, [this](const QString& face) {
    m_fontSample->setText(face);
    m_fontSample->setFont(QFont(printerFamily(face)));
  });
  // Orientation follows the user's tick at once, which is why ReadControls does not read this box.
  // Code that sets the box from m_settings has to block this signal.
  connect(m_landscape, &QCheckBox::toggled, this,
          [this](bool on) { m_settings.Orientation = on ? 0 : 1; });
}

QLineEdit* TFormPrtPageSetUp::marginEdit(int which) const { return m_margins[which]; }

// Finds a button by its exact caption; an unknown caption gives null.
QPushButton* TFormPrtPageSetUp::button(const QString& caption) const {
  for (QPushButton* b : m_buttons)
    if (b->text() == caption)
      return b;
  return nullptr;
}

QString TFormPrtPageSetUp::pageInfo() const { return m_info->text(); }

void TFormPrtPageSetUp::showEvent(QShowEvent* event) {
  prepare();
  QDialog::showEvent(event);
}

// Reached from showEvent, from TxPrtOn::Setup when an answerer is installed, and from done; the
// flag keeps a later call from overwriting what the user has entered.
void TFormPrtPageSetUp::prepare() {
  if (m_prepared)
    return;
  m_prepared = true;
  setFormColor(this, xColor());
  LoadSettings();
  // The font list goes in before fillControls: filling an empty combo box selects its first item,
  // which would otherwise replace the font name from the settings.
  m_font->addItems(hasPrinters() ? systemPrinter().fonts() : QStringList());
  fillControls();
  lockForced();
  ComputePage();
  xReadPosition(this, m_key, kPageSetupDialogDefaultTop, kPageSetupDialogDefaultLeft);
  if (m_request.AutoPrint)
    m_autoPrint->start();
}

// Forced values replace the loaded ones in m_settings itself, so they also go into the grid and
// are written back on closing. A saved top margin of 5 stays 5 for a request of 0, becomes 3 for 3
// and becomes 0 for -1.
void TFormPrtPageSetUp::LoadSettings() {
  m_settings = loadPrintSettings(m_key);
  const PageSetupRequest& r = m_request;
  const auto forcedMargin = [](int value) { return value == -1 ? 0 : value; };
  if (r.LPI > 0) m_settings.LPI = r.LPI;
  // This is a text comparison: blank and "0" are not greater than "0" and leave the saved value
  // alone, while "12" is greater and replaces it.
  if (r.CPI > QStringLiteral("0")) m_settings.CPI = r.CPI;
  if (!r.FontName.trimmed().isEmpty()) m_settings.FontName = r.FontName;
  if (r.FontSize > 0) m_settings.FontSize = r.FontSize;
  if (r.TopMargin != 0) m_settings.TopMargin = forcedMargin(r.TopMargin);
  if (r.LeftMargin != 0) m_settings.LeftMargin = forcedMargin(r.LeftMargin);
  if (r.BottomMargin != 0) m_settings.BottomMargin = forcedMargin(r.BottomMargin);
  if (r.Landscape) m_settings.Orientation = 0;
  if (r.Scope > QStringLiteral(" ")) m_settings.TargetMode = r.Scope;
}

// Each condition repeats the one in LoadSettings and must stay in step with it; otherwise a forced
// value could be edited, or a free one locked.
void TFormPrtPageSetUp::lockForced() {
  const PageSetupRequest& r = m_request;
  if (r.LPI > 0) lock(m_lpi);
  if (r.CPI > QStringLiteral("0")) lock(m_cpi);
  if (!r.FontName.trimmed().isEmpty()) lock(m_font);
  if (r.FontSize > 0) {
    // Read-only instead of disabled, so the size can still be selected and copied but not changed.
    m_fontSize->setReadOnly(true);
    m_fontSize->setStyleSheet(QStringLiteral("background-color: palette(button);"));
  }
  if (r.TopMargin != 0) lock(m_margins[0]);
  if (r.LeftMargin != 0) lock(m_margins[1]);
  if (r.BottomMargin != 0) lock(m_margins[2]);
  if (r.Landscape) lock(m_landscape);
  if (r.Scope > QStringLiteral(" ")) lock(m_scope);
}

void TFormPrtPageSetUp::fillControls() {
  const PrintSettings& s = m_settings;
  m_lpi->setCurrentText(QString::number(s.LPI));
  m_cpi->setCurrentText(s.CPI);
  m_font->setCurrentText(s.FontName);
  m_fontSample->setText(s.FontName);
  m_fontSize->setText(QString::number(s.FontSize));
  m_copies->setText(QString::number(s.Copies));
  m_margins[0]->setText(QString::number(s.TopMargin));
  m_margins[1]->setText(QString::number(s.LeftMargin));
  m_margins[2]->setText(QString::number(s.BottomMargin));
  m_topFine->setText(QString::number(s.TopFine));
  m_leftFine->setText(QString::number(s.LeftFine));
  // A saved scope that is not in the list gives index -1, which shows an empty box and is read
  // back as an empty scope.
  m_scope->setCurrentIndex(int(scopes().indexOf(s.TargetMode)));
  m_loop->setChecked(s.LoopMenu == QStringLiteral("Y"));
  m_bold->setChecked(s.FontBold == QStringLiteral("Y"));
  // A changed tick would otherwise run the toggled handler and rewrite Orientation as 0 or 1,
  // losing the 2 that pressPrinterSetup may have stored.
  const QSignalBlocker quiet(m_landscape);
  m_landscape->setChecked(s.landscape());
}

// Works from m_settings, not from the controls, so a newly typed LPI or CPI counts only after
// ReadControls. Without a printer a substitute page is used, so there is still a grid for the
// other targets.
void TFormPrtPageSetUp::ComputePage() {
  const bool printer = hasPrinters();
  if (!printer) {
    m_page = noPrinterPage();
  } else {
    Printer& p = systemPrinter();
    // The index that select returns is kept in place of the requested one, and a negative index
    // clears the stored printer name.
    m_settings.PrinterIndex = p.select(resolvePrinterIndex(m_settings, printerNames()));
    m_settings.PrinterName = m_settings.PrinterIndex >= 0 ? p.name() : QString();
    p.setLandscape(m_settings.landscape());
    const QSignalBlocker quiet(m_landscape);
    m_landscape->setChecked(m_settings.landscape());
    // Resolution and page size are read after the printer and the orientation have been set,
    // because they depend on both.
    m_page = PrinterPage{p.dpiX(), p.dpiY(), p.pageWidthPx(), p.pageHeightPx()};
    m_printerName->setText(p.name());
    p.setFont(PrintFont{m_settings.FontName.trimmed(), m_settings.FontSize,
                        m_settings.FontBold == QStringLiteral("Y")});
  }
  m_grid = computePageGrid(m_page, m_settings.LPI, m_settings.CPI);
  // Lines and characters are rounded for display only; m_grid keeps the fractions, and
  // TxPrtOn::Setup does the rounding that counts. Millimetres come from inches: 8.27 inches give
  // 210.058, shown as 210.
  m_info->setText(QStringLiteral("%1 x %2 DPI, %3 x %4 Pixel\n%5 Line, %6 Char\n"
                                 "%7 x %8 Inch, %9 x %10 mm")
                      .arg(m_page.dpiX)
                      .arg(m_page.dpiY)
                      .arg(m_page.widthPx)
                      .arg(m_page.heightPx)
                      .arg(m_grid.linesPerPage, 4, 'f', 0)
                      .arg(m_grid.charsPerLine, 4, 'f', 0)
                      .arg(m_grid.widthInches, 0, 'f', 2)
                      .arg(m_grid.heightInches, 0, 'f', 2)
                      .arg(std::lround(m_grid.widthInches * 25.4))
                      .arg(std::lround(m_grid.heightInches * 25.4)));
  m_fontSample->setText(m_settings.FontName);
  m_result.HasPrinter = printer;
}

// Printer and orientation are missing here on purpose of the data flow: they enter m_settings
// directly, through the toggled handler, pressPrinterSetup and ComputePage.
void TFormPrtPageSetUp::ReadControls() {
  PrintSettings& s = m_settings;
  s.TargetMode = m_scope->currentText();
  s.LPI = xToInt(m_lpi->currentText());
  s.CPI = m_cpi->currentText().trimmed();
  s.FontName = m_font->currentText();
  s.FontSize = xToInt(m_fontSize->text());
  s.Copies = xToInt(m_copies->text());
  s.TopMargin = xToInt(m_margins[0]->text());
  s.LeftMargin = xToInt(m_margins[1]->text());
  s.BottomMargin = xToInt(m_margins[2]->text());
  s.TopFine = xToInt(m_topFine->text());
  s.LeftFine = xToInt(m_leftFine->text());
  s.LoopMenu = m_loop->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
  s.FontBold = m_bold->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TFormPrtPageSetUp::SaveSettings() { savePrintSettings(m_key, m_settings); }

// The target is stored before accept, because accept runs done and ends the modal loop. Closing by
// the window button skips this method and leaves Target empty.
void TFormPrtPageSetUp::finish(const QString& target) {
  m_result.Target = target;
  accept();
}

// Without a printer the user gets the message and the dialog still closes, with "EXIT" instead of
// "PRT".
void TFormPrtPageSetUp::pressPrint() {
  if (!hasPrinters()) {
    xShowMsg(noPrinterMessage());
    finish(QStringLiteral("EXIT"));
    return;
  }
  finish(QStringLiteral("PRT"));
}

void TFormPrtPageSetUp::pressPreview() { finish(QStringLiteral("SCR")); }

void TFormPrtPageSetUp::pressTextFile() {
  ReadControls();
  const QString file = m_askTextFile();
  if (file.isEmpty()) {
    // Cancelling the file choice also closes the dialog, but "LOOP" lets the caller tell it from
    // "EXIT".
    finish(QStringLiteral("LOOP"));
    return;
  }
  m_result.TextFileName = file;
  finish(QStringLiteral("TXT"));
}

void TFormPrtPageSetUp::pressTemplate() {
  // The office changes its own copy, never the program's template.
  runShowingFailure([this] {
    // An empty path opens no editor; the dialog then closes with "EXIT" just the same, so this
    // command never starts a print run.
    if (const QString path = xEditablePrintFormFile(m_templateFile); !path.isEmpty()) xOpenTemplateEditor(path);
  });
  finish(QStringLiteral("EXIT"));
}

void TFormPrtPageSetUp::pressExcel() { finish(QStringLiteral("EXC")); }
void TFormPrtPageSetUp::pressCancel() { finish(QStringLiteral("EXIT")); }

// The only command that leaves the dialog open. After a cancelled printer dialog m_settings is
// unchanged, and ComputePage selects the printer from it again, replacing select(-1).
void TFormPrtPageSetUp::pressPrinterSetup() {
  if (!hasPrinters()) {
    xShowMsg(noPrinterMessage() +
             QStringLiteral("\r미리보기 기능은 가능하므로 출력상태를 확인하려면 미리보기를 하세요"));
    return;
  }
  Printer& p = systemPrinter();
  p.select(-1);
  if (p.setupDialog(this)) {
    m_settings.Orientation = p.landscape() ? 2 : 1;
    m_settings.PrinterIndex = p.index();
    m_settings.PrinterName = p.index() >= 0 ? p.name() : QString();
  }
  ComputePage();
}

// Keys go through the button's click, so a disabled command is also unavailable by key; its key is
// swallowed. Esc is caught here because QDialog's own handling would reject the dialog and leave
// Target empty instead of "EXIT".
void TFormPrtPageSetUp::keyPressEvent(QKeyEvent* event) {
  static const QList<std::pair<int, QString>> kKeys = {
      {Qt::Key_F5, QStringLiteral("인쇄시작[F5]")}, {Qt::Key_F6, QStringLiteral("미리보기[F6]")},
      {Qt::Key_F7, QStringLiteral("문서파일[F7]")}, {Qt::Key_F8, QStringLiteral("양식변경[F8]")},
      {Qt::Key_F9, QStringLiteral("엑셀저장[F9]")}, {Qt::Key_Escape, QStringLiteral("인쇄취소[Esc]")}};
  for (const auto& [key, caption] : kKeys) {
    if (event->key() == key) {
      if (QPushButton* b = button(caption); b->isEnabled())
        b->click();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// Common end of accept and reject. The guard makes reading, saving and filling the result happen
// once, even if done is called again.
void TFormPrtPageSetUp::done(int result) {
  if (!m_closed) {
    m_closed = true;
    // A pending automatic print must not press its command on a dialog that is already closing.
    m_autoPrint->stop();
    // For a dialog closed before it was ever shown, this loads the settings first; otherwise the
    // initial control contents would be saved over them.
    prepare();
    ReadControls();
    // Runs between reading and saving: it needs the LPI and CPI just read, and it settles the
    // printer index and name that are saved next.
    ComputePage();
    SaveSettings();
    xWritePosition(this, m_key);
    const PrintSettings& s = m_settings;
    m_result.Scope = s.TargetMode;
    m_result.PrinterName = m_printerName->text();
    m_result.Copies = s.Copies;
    m_result.LeftMargin = s.LeftMargin;
    m_result.LeftFine = s.LeftFine;
    m_result.TopMargin = s.TopMargin;
    m_result.TopFine = s.TopFine;
    m_result.BottomMargin = s.BottomMargin;
    m_result.PageHeightPx = m_page.heightPx;
    m_result.PageWidthPx = m_page.widthPx;
    m_result.LinesPerPage = m_grid.linesPerPage;
    m_result.CharsPerLine = m_grid.charsPerLine;
    m_result.LoopMenu = s.LoopMenu == QStringLiteral("Y");
    m_result.Bold = s.FontBold == QStringLiteral("Y");
  }
  // Comes last because it ends exec, after which the caller fetches the outcome.
  QDialog::done(result);
}
