/*
 * Shows the label printer and its page, and lets the user change printer and orientation. m_choice
 * holds what was chosen and m_page what was measured from it; apply() brings the printer, both
 * members and the fields into step, and runs after each change. The stored choice is read on the
 * first show and written back in done(), which accepting and rejecting both pass through. The
 * caller reads page() after the dialog has closed.
 */
#include "messaging/labels/label_page_setup.h"

#include "foundation/forms/form_memory.h"
#include "foundation/print/page_setup_dialog.h"
#include "foundation/print/print_settings.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/print/printer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* shownValue(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setMaximumWidth(90);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

}  // namespace

TFormSLDMPageSetUp::TFormSLDMPageSetUp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint),
      m_dpiY(shownValue("xEditV", this)),
      m_dpiX(shownValue("xEditH", this)),
      m_pixelY(shownValue("xEditPixelY", this)),
      m_pixelX(shownValue("xEditPixelX", this)),
      m_inchY(shownValue("xEditInchY", this)),
      m_inchX(shownValue("xEditInchX", this)),
      m_mmY(shownValue("xEditMMY", this)),
      m_mmX(shownValue("xEditMMX", this)),
      m_landscape(new QCheckBox(QStringLiteral("넓은방향"), this)),
      m_name(shownValue("xEditName", this)) {
  setObjectName(QStringLiteral("TFormSLDMPageSetUp"));
  setWindowTitle(QStringLiteral(" 인쇄작업"));
  m_landscape->setObjectName(QStringLiteral("CheckBoxLandScape"));
  m_landscape->setToolTip(QStringLiteral("역방향(Landscape)으로 인쇄합니다."));
  // Lifts the 90 pixel limit that shownValue sets for the numbers, as a printer's name needs more
  // room.
  m_name->setMaximumWidth(QWIDGETSIZE_MAX);
  m_name->setAlignment(Qt::AlignLeft);
  m_name->setMinimumWidth(260);

  // The printer's dots per inch under the resolution's caption; the page's
  // pixels beside its inches and millimetres under the size's.
  auto* resolution = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"), this);
  auto* resolutionForm = new QFormLayout(resolution);
  resolutionForm->addRow(QStringLiteral("수직"), m_dpiY);
  resolutionForm->addRow(QStringLiteral("수평"), m_dpiX);
  auto* size = new QGroupBox(QStringLiteral("용지크기"), this);
  auto* sizeGrid = new QGridLayout(size);
  const QString units[] = {QStringLiteral("픽셀"), QStringLiteral("인치"), QStringLiteral("밀리미터")};
  for (int column = 0; column < 3; ++column) sizeGrid->addWidget(new QLabel(units[column], size), 0, column + 1);
  const auto sizeRow = [size, sizeGrid](int row, const QString& caption, std::initializer_list<QLineEdit*> edits) {
    sizeGrid->addWidget(new QLabel(caption, size), row, 0);
    int column = 1;
    for (QLineEdit* edit : edits) sizeGrid->addWidget(edit, row, column++);
  };
  sizeRow(1, QStringLiteral("높이(Y)"), {m_pixelY, m_inchY, m_mmY});
  sizeRow(2, QStringLiteral("넓이(X)"), {m_pixelX, m_inchX, m_mmX});
  sizeGrid->addWidget(m_landscape, 3, 1, 1, 3);
  auto* printer = new QGroupBox(QStringLiteral("프린터"), this);
  auto* printerForm = new QFormLayout(printer);
  printerForm->addRow(QStringLiteral("이름(&N)"), m_name);

  auto* setup = commandButton(QStringLiteral("BitBtnPrtSetting"), QStringLiteral("프린터설정[F3]"), this);
  auto* print = commandButton(QStringLiteral("BitBtnPrtAll"), QStringLiteral("인쇄시작[F5]"), this);
  auto* cancel = commandButton(QStringLiteral("BitBtnCancel"), QStringLiteral("인쇄취소[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(setup);
  buttons->addStretch(1);
  buttons->addWidget(print);
  buttons->addWidget(cancel);

  auto* top = new QHBoxLayout;
  top->addWidget(resolution);
  top->addWidget(size, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(printer);
  layout->addLayout(buttons);

  connect(setup, &QPushButton::clicked, this, &TFormSLDMPageSetUp::pressPrinterSetup);
  connect(print, &QPushButton::clicked, this, &TFormSLDMPageSetUp::pressPrint);
  connect(cancel, &QPushButton::clicked, this, &TFormSLDMPageSetUp::reject);
  // A toggle selects and measures the printer again at once, so the sizes shown follow the
  // orientation.
  connect(m_landscape, &QCheckBox::toggled, this, [this](bool on) {
    m_choice.Orientation = on ? 0 : 1;
    apply();
  });
}

void TFormSLDMPageSetUp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once; reading the stored choice again would discard what the
  // user has changed since. done() also relies on this flag.
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    m_choice = readLabelPrinterChoice();
    apply();
  });
}

// Resolves m_choice against the printers present now, writes the result back into it, then
// measures the page and refills the fields. It is safe to repeat, as it starts from m_choice each
// time.
void TFormSLDMPageSetUp::apply() {
  if (hasPrinters()) {
    Printer& printer = systemPrinter();
    // The index select() returns replaces the stored one, and the name is then taken from the
    // printer actually selected, so the two stay a pair even when the stored printer is gone.
    m_choice.PrinterIndex =
        printer.select(resolvePrinterIndex(m_choice.PrinterName, m_choice.PrinterIndex, printerNames()));
    m_choice.PrinterName = m_choice.PrinterIndex >= 0 ? printer.name() : QString();
    // The orientation must be set before measuring, so that width and height are those of the page
    // as it will be printed.
    printer.setLandscape(m_choice.landscape());
    m_page = measureLabelPage(printer.pageWidthPx(), printer.pageHeightPx(), printer.dpiX(), printer.dpiY());
    m_name->setText(printer.name());
  } else {
    const PrinterPage none = noPrinterPage();
    const bool landscape = m_choice.landscape();
    m_page = measureLabelPage(landscape ? none.heightPx : none.widthPx, landscape ? none.widthPx : none.heightPx,
                              none.dpiX, none.dpiY);
    m_name->clear();
  }
  // Without the blocker, setChecked() could fire the toggled handler, which overwrites Orientation
  // and calls apply() again from inside itself.
  const QSignalBlocker quiet(m_landscape);
  m_landscape->setChecked(m_choice.landscape());
  m_dpiY->setText(QString::number(m_page.dpiY));
  m_dpiX->setText(QString::number(m_page.dpiX));
  m_pixelY->setText(QString::number(m_page.heightPx));
  m_pixelX->setText(QString::number(m_page.widthPx));
  // Dividing as double keeps the fraction: 3508 px at 300 dpi show as 11.69.
  m_inchY->setText(QString::number(double(m_page.heightPx) / m_page.dpiY, 'f', 2));
  m_inchX->setText(QString::number(double(m_page.widthPx) / m_page.dpiX, 'f', 2));
  m_mmY->setText(QString::number(m_page.heightMm));
  m_mmX->setText(QString::number(m_page.widthMm));
}

void TFormSLDMPageSetUp::pressPrinterSetup() {
  if (!hasPrinters()) {
    xShowMsg(noPrinterMessage());
    return;
  }
  Printer& printer = systemPrinter();
  printer.select(-1);
  if (printer.setupDialog(this)) {
    // The dialog's result is copied into m_choice first, because the apply() below selects from
    // m_choice and would otherwise undo it.
    m_choice.Orientation = printer.landscape() ? 2 : 1;
    m_choice.PrinterIndex = printer.index();
    m_choice.PrinterName = printer.index() >= 0 ? printer.name() : QString();
  }
  // Runs after a cancelled dialog too: select(-1) above has already changed the selection, and
  // this puts back the printer held in m_choice.
  apply();
}

void TFormSLDMPageSetUp::pressPrint() {
  if (!hasPrinters()) {
    xShowMsg(noPrinterMessage());
    // Closing with Rejected keeps the label dialog from going on to print.
    reject();
    return;
  }
  accept();
}

void TFormSLDMPageSetUp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3) {
    pressPrinterSetup();
    return;
  }
  if (event->key() == Qt::Key_F5) {
    pressPrint();
    return;
  }
  // Other keys go to QDialog, whose Esc handling rejects the dialog as the cancel button does.
  QDialog::keyPressEvent(event);
}

void TFormSLDMPageSetUp::done(int result) {
  // A dialog that was never shown has not read the stored choice, so writing would replace it with
  // defaults. When applying or writing fails, an accepted dialog turns into a rejected one, and
  // the label dialog prints nothing.
  if (m_shown && !runShowingFailure([this] {
        apply();
        writeLabelPrinterChoice(m_choice);
      }))
    result = Rejected;
  QDialog::done(result);
}
