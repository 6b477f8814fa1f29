/*
 * Shows the first two columns of a spreadsheet's first sheet and, on request, imports them into
 * the lookup table set by the caller. The caller sets ExcelFile and TargetTable before showing the
 * dialog, as the first show event loads the sheet. Saving reads the rows back from the grid, so
 * what is imported is what is on the screen, and hands them to the shared import routine, which
 * reports progress and asks its questions through callbacks.
 */
#include "office/lookup_tables/lookup_table_import.h"

#include "foundation/excel/sheet_import.h"
#include "foundation/forms/form_memory.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include "office/lookup_tables/lookup_table_imports.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_reader.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFormKey = QStringLiteral("ILTableImport");
constexpr int kEmptyRows = 20;
constexpr int kRowHeight = 21;

}  // namespace

TFormILTableImport::TFormILTableImport(const LookupTableMember& member, QWidget* parent)
    : QDialog(parent), m_member(member), m_grid(new QTableWidget(kEmptyRows, 2, this)), m_gauge(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral(" 엑셀(EXCEL)에서 불러오기"));
  m_grid->horizontalHeader()->hide();
  m_grid->verticalHeader()->hide();
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_gauge->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addWidget(m_gauge);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // Each command has one action that serves both its button and its key, so the two cannot drift
  // apart.
  const struct {
    QString caption;
    QString hint;
    Qt::Key key;
    std::function<void()> action;
  } commands[] = {
      {QStringLiteral("엑셀열기[F2]"), QStringLiteral("외부의 엑셀파일을 화면으로 불러들입니다."), Qt::Key_F2,
       [this] { openAnother(); }},
      {QStringLiteral("자료저장[F12]"), QStringLiteral("화면의 엑셀내용을 데이타베이스로 저장합니다."), Qt::Key_F12,
       [this] { save(); }},
      {QStringLiteral("닫기[Esc]"), QString(), Qt::Key_Escape, [this] { reject(); }},
  };
  for (const auto& command : commands) {
    auto* button = new QPushButton(command.caption, this);
    button->setToolTip(command.hint);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, command.action);
    buttons->addWidget(button);
    // Esc is the dialog's own (reject).
    if (command.key == Qt::Key_Escape) continue;
    auto* shortcut = new QShortcut(QKeySequence(command.key), this);
    connect(shortcut, &QShortcut::activated, this, command.action);
  }
}

void TFormILTableImport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can receive further show events; a second load would replace a sheet opened since
  // with ExcelFile again and move the window.
  if (m_shown) return;
  m_shown = true;
  const WaitCursor hourglass;
  const bool loaded = runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kFormKey, 200, 200);
    loadSheet(ExcelFile);
  });
  // If the first sheet cannot be loaded there is nothing to import, so the dialog closes. A
  // failure in openAnother() leaves it open instead.
  if (!loaded) rejectOnceShown(this);
}

void TFormILTableImport::loadSheet(const QString& path) {
  // Read before the grid is cleared: a file that fails to load leaves the rows shown before
  // untouched.
  const QList<QStringList> rows = sheet::readFirstSheet(path);
  m_grid->clearContents();
  m_grid->setRowCount(int(rows.size()));
  // A row with fewer than two cells is filled up with empty text, and cells beyond the second are
  // ignored.
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < 2; ++c) m_grid->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
  m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  m_grid->setWordWrap(true);
  m_grid->resizeColumnsToContents();
}

QList<QStringList> TFormILTableImport::gridRows() const {
  QList<QStringList> rows;
  for (int r = 0; r < m_grid->rowCount(); ++r) {
    QStringList cells;
    // Cells without an item count as empty text; the blank rows the grid starts with have none.
    for (int c = 0; c < 2; ++c) cells.append(m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString());
    rows.append(cells);
  }
  return rows;
}

void TFormILTableImport::openAnother() {
  const QString file =
      chooseFile ? chooseFile() : QFileDialog::getOpenFileName(this, QString(), QString(), kFileFilter);
  if (file.isEmpty()) return;
  const WaitCursor hourglass;
  runShowingFailure([&] {
    loadSheet(file);
    // Set only after the load has succeeded, so the name keeps matching the rows on the screen.
    ExcelFile = file;
  });
}

void TFormILTableImport::save() {
  if (!TargetTable) return;
  const QList<QStringList> rows = gridRows();
  {
    // The inner block ends the wait cursor before the dialog is accepted.
    const WaitCursor hourglass;
    m_gauge->setRange(0, int(rows.size()));
    m_gauge->show();
    runShowingFailure([&] {
      LookupTableRows lookup(*TargetTable, m_member);
      const ImportDialogue dialogue{[](const QString& question) { return xAsk(question); },
                                    [](const QString& message) { xShowMsg(message); }};
      // The row conversion is called with a leading :: because the member function of the same
      // name would otherwise hide it.
      const SheetImportResult result =
          runSheetImport(openerDataFolder(), lookup.sheetImport(), ::gridRows(rows), QStringLiteral("over"), dialogue,
                         std::nullopt, [this](int row) {
                           m_gauge->setValue(row);
                           // The import runs without returning to the event loop, so the bar is
                           // repainted directly to show each step.
                           m_gauge->repaint();
                         });
      // The report appears only if the import ran and some rows were refused or invalid; with 50
      // rows taken over and none left out, no report is shown.
      if (result.ran && (!result.counts.refusedRows.isEmpty() || !result.counts.invalidRows.isEmpty()))
        xShowMsg(importReport(result.counts));
    });
    m_gauge->hide();
  }
  accept();
}

void TFormILTableImport::done(int result) {
  // A failure to store the position is shown but does not keep the dialog from closing.
  runShowingFailure([this] { xWritePosition(this, kFormKey); });
  QDialog::done(result);
}
