/*
 * Lets the user pick a workbook and keeps its rows for the caller. Button and F12 both lead
 * through OpenFile to LoadFile, which closes the dialog on success and leaves it open on failure.
 * Loaded tells the caller whether ExcelRows may be used, so each path that gives no rows sets it
 * to false.
 */
#include "messaging/sms/spreadsheet_list_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kSpreadsheetListDialogPositionKey = QStringLiteral("SMSExcel");

}  // namespace

TFormSLSMSExcel::TFormSLSMSExcel(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      m_open(new QPushButton(QStringLiteral("엑셀불러오기[F12]"), this)),
      m_exit(new QPushButton(QStringLiteral("취소[Esc]"), this)) {
  setObjectName(QStringLiteral("TFormSLSMSExcel"));
  setWindowTitle(QStringLiteral(" 문자메시지"));
  m_open->setObjectName(QStringLiteral("SpeedButtonOpen"));
  m_exit->setObjectName(QStringLiteral("SpeedButtonExit"));
  // Qt makes buttons in a dialog auto-default, so Enter would press one; with this off, Enter
  // neither opens a file nor cancels.
  m_open->setAutoDefault(false);
  m_exit->setAutoDefault(false);
  connect(m_open, &QPushButton::clicked, this, &TFormSLSMSExcel::OpenFile);
  // The shortcut calls OpenFile itself and not through the button, so it has to test the enabled
  // state that LoadFile switches off while reading.
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, m_open, [this] {
    if (m_open->isEnabled()) OpenFile();
  });
  connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  for (const QString& note : {QStringLiteral("엑셀에 저장되어 있는 휴대폰번호를 불러와서 단체 문자를 보낼 수 있습니다"),
                              QStringLiteral("엑셀형식은 셀 A에 휴대폰번호, 셀 B에 고객명이 있어야 합니다."),
                              QStringLiteral("휴대폰번호는 반드시 있어야 하며 고객명은 생략해도 됩니다."),
                              QStringLiteral("최대 69,999개의 자료로 한정됩니다.")})
    layout->addWidget(new QLabel(note, this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_open);
  buttons->addWidget(m_exit);
  layout->addLayout(buttons);
  // A window of fixed size, which keeps no size of its own in the settings.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormSLSMSExcel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again when the window is hidden and shown; the stored position is applied
  // only the first time, so a window the user has moved stays put.
  if (m_shown) return;
  m_shown = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kSpreadsheetListDialogPositionKey, 200, 200);
  });
}

void TFormSLSMSExcel::OpenFile() {
  Loaded = false;
  const QString path = QFileDialog::getOpenFileName(this, windowTitle(), QString(),
                                                    QStringLiteral("Excel Files (*.xls *.xlsx *.XLS *.XLSX)"));
  if (!path.isEmpty()) LoadFile(path);
}

bool TFormSLSMSExcel::LoadFile(const QString& path) {
  Loaded = false;
  // Both buttons are off during the read, so neither a second load nor a cancel can start from
  // them.
  m_open->setEnabled(false);
  m_exit->setEnabled(false);
  const bool read = runShowingFailure([&] {
    const WaitCursor wait;
    ExcelRows = readExcelRows(path);
  });
  if (!read) {
    m_open->setEnabled(true);
    m_exit->setEnabled(true);
    // A failed read may leave the rows of an earlier file here, since the assignment never took
    // place.
    ExcelRows.clear();
    return false;
  }
  // Set before accept(), which runs done(): there Loaded survives only with the result Accepted.
  Loaded = true;
  accept();
  return true;
}

// Accept, cancel, Esc and the window's close box all end here, which makes it the one place to
// save the position and to withdraw Loaded.
void TFormSLSMSExcel::done(int result) {
  if (result != QDialog::Accepted) Loaded = false;
  runShowingFailure([this] { xWritePosition(this, kSpreadsheetListDialogPositionKey); });
  QDialog::done(result);
}
