// TFormSLTableImport: fills a lookup list from the first sheet of a
// spreadsheet, as one import batch (lookup_list_rows.h).

#include "foundation/lookup_lists/lookup_list_dialogs.h"

#include "foundation/forms/form_memory.h"
#include "foundation/lookup_lists/lookup_list_grid.h"
#include "foundation/lookup_lists/lookup_list_rows.h"
#include "platform/sheet/sheet_reader.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kLookupListImportFormKey = QStringLiteral("TableImport");
constexpr int kRowHeight = 21;
constexpr int kLookupListImportDefaultTop = 100;
constexpr int kLookupListImportDefaultLeft = 100;

}  // namespace

TFormSLTableImport::TFormSLTableImport(QWidget* parent)
    : QDialog(parent),
      m_cells(new QStandardItemModel(this)),
      m_grid(new QTableView),
      m_progress(new QProgressBar),
      m_save(commandButton(QStringLiteral("BitBtnSave"), QStringLiteral("자료저장[F12]"), nullptr)) {
  setWindowTitle(QStringLiteral(" 엑셀(EXCEL)에서 불러오기"));
  m_grid->setObjectName(QStringLiteral("StringGrid1"));
  m_grid->setModel(m_cells);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setWordWrap(true);
  m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Saving stays disabled until showRows() has put a sheet in the grid; no other place enables it.
  m_save->setEnabled(false);
  auto* open = commandButton(QStringLiteral("BitBtnOpen"), QStringLiteral("엑셀열기[F2]"), nullptr);
  auto* close = commandButton(QStringLiteral("BitBtnClose"), QStringLiteral("닫기[Esc]"), nullptr);
  connect(open, &QPushButton::clicked, this, &TFormSLTableImport::openAnother);
  connect(m_save, &QPushButton::clicked, this, &TFormSLTableImport::saveToTable);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_progress, 1);
  buttons->addWidget(open);
  buttons->addWidget(m_save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
}

bool TFormSLTableImport::saveEnabled() const { return m_save->isEnabled(); }

void TFormSLTableImport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_progress->hide();
  // A window can be shown more than once, for instance after being minimised. The flag keeps
  // FileName from being read again over the rows already there.
  if (m_loadedOnShow) return;
  m_loadedOnShow = true;
  // Kept apart from the reading below, so that a failure over colour or position is shown without
  // stopping the sheet from loading.
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kLookupListImportFormKey, kLookupListImportDefaultTop, kLookupListImportDefaultLeft);
  });
  const bool read = runShowingFailure([this] {
    WaitCursor wait;
    m_rows = sheet::readFirstSheet(FileName);
  });
  if (!read) {
    // The form is still inside its show event here, so it is closed through rejectOnceShown() and
    // not by calling reject() directly.
    rejectOnceShown(this);
    return;
  }
  showRows();
}

bool TFormSLTableImport::loadFile(const QString& fileName) {
  // Saving is disabled and the grid emptied before the read, so a file that fails to load cannot
  // leave the previous sheet ready to be saved. FileName changes only after a successful read.
  m_save->setEnabled(false);
  m_cells->clear();
  const bool read = runShowingFailure([&] {
    WaitCursor wait;
    m_rows = sheet::readFirstSheet(fileName);
  });
  if (!read) {
    m_rows.clear();
    return false;
  }
  FileName = fileName;
  showRows();
  return true;
}

void TFormSLTableImport::showRows() {
  m_cells->clear();
  int columns = 0;
  // Rows of a sheet may differ in length, and the longest sets the column count: rows of 2, 5 and
  // 3 cells give 5 columns. Shorter rows simply have no items in the remaining cells.
  for (const QStringList& row : m_rows) columns = std::max(columns, static_cast<int>(row.size()));
  m_cells->setRowCount(static_cast<int>(m_rows.size()));
  m_cells->setColumnCount(columns);
  for (int r = 0; r < m_rows.size(); ++r)
    for (int c = 0; c < m_rows[r].size(); ++c) m_cells->setItem(r, c, new QStandardItem(m_rows[r][c]));
  m_grid->resizeColumnsToContents();
  m_save->setEnabled(true);
}

void TFormSLTableImport::openAnother() {
  const QString fileName = QFileDialog::getOpenFileName(this, windowTitle(), QDir::homePath(), kLookupSheetFilter);
  // Cancelling the file chooser gives an empty name and leaves the present sheet as it is.
  if (!fileName.isEmpty()) loadFile(fileName);
}

bool TFormSLTableImport::saveToTable() {
  // F12 calls this method without going through the button, so the button's state is tested here
  // as well. The table belongs to the caller and must have been set before the form is run.
  if (!m_save->isEnabled() || !Table) return false;
  LookupListRows list(*Table, TwoColumn ? QStringList{FieldName1, FieldName2} : QStringList{FieldName1});
  list.progress = [this](qint64 n) { m_progress->setValue(static_cast<int>(n)); };
  // The bar ends at the import cap when the sheet has more rows than that, since the rows past the
  // cap are not stored.
  m_progress->setRange(0, static_cast<int>(std::min<qint64>(m_rows.size(), kLookupImportCap)));
  m_progress->setValue(0);
  m_progress->show();
  // The import puts its questions and messages to the user through these two functions, so it
  // needs no window of its own.
  const ImportDialogue dialogue{[](const QString& question) { return xAsk(question); },
                                [](const QString& message) { xShowMsg(message); }};
  SheetImportResult result;
  const bool finished = runShowingFailure([&] {
    WaitCursor wait;
    result = runSheetImport(Table->folder(), list.sheetImport(), gridRows(m_rows), QStringLiteral("skip"), dialogue);
  });
  m_progress->hide();
  // A failure has already been shown when finished is false; ran is false when the import did not
  // take place. In both cases the form stays open with its rows, so the user can try again or load
  // another file.
  if (!finished || !result.ran) return false;
  const LookupImport& written = list.written();
  // With 500 rows written and 20 skipped the message speaks of 520 rows, of which the first 500
  // were saved. The second argument fills both places marked %2.
  if (written.skipped > 0)
    xShowMsg(QStringLiteral("엑셀의 %1줄 가운데 앞의 %2줄만 저장하였습니다.\r한 목록에는 %2줄까지 불러올 수 있습니다.")
                 .arg(written.written + written.skipped)
                 .arg(written.written));
  accept();
  return true;
}

// Runs for saving and closing alike. The position is written under its own guard, so a failure
// there does not keep the form open.
void TFormSLTableImport::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kLookupListImportFormKey); });
  QDialog::done(result);
}

void TFormSLTableImport::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F2:
      openAnother();
      return;
    case Qt::Key_F12:
      saveToTable();
      return;
    // Escape has no case here because QDialog itself turns it into a reject.
    default:
      QDialog::keyPressEvent(event);
  }
}
