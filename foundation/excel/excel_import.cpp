/*
 * Loads a spreadsheet, shows its first rows and imports the sheet through callbacks supplied by
 * the caller. LoadFile() reads the sheet and enables saving, SaveData() asks for a mode, and
 * SaveWithMode() runs the import. Replacing all records takes a path of its own, which closes a
 * linked data set around the run and explains a busy table. Progress updates turn the event loop
 * in the middle of an import, so m_importing blocks closing the form or starting a second run. A
 * finished import closes the form; a failed one leaves it open.
 */
#include "foundation/excel/excel_import.h"

#include "foundation/excel/import_batch.h"

#include "foundation/excel/loaded_sheet.h"
#include "foundation/settings/session_rights.h"
#include "foundation/tables/catalogue_open.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/screens/data_screen.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// --- TFormExcel2Stat -----------------------------------------------------------

namespace {
// The name under which this dialog's window position is read and written; both calls must use the
// same one.
const QString kStatPositionKey = QStringLiteral("Excel2Stat");
// The modes of the choices 1 to 3, in their order (import_rows.h).
const QStringList kModes = {QStringLiteral("skip"), QStringLiteral("over"), QStringLiteral("init")};
}  // namespace

TFormExcel2Stat::TFormExcel2Stat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 엑셀자료저장"));
  auto* layout = new QVBoxLayout(this);
  // The buttons must be added in the order of kModes, because Choose() uses one index for both
  // lists. Sharing a parent makes the radio buttons exclusive.
  for (const QString& text : {QStringLiteral("1. 중복된 자료가 있으면 건너 뜁니다"),
                              QStringLiteral("2. 중복된 자료가 있으면 덮어씁니다"),
                              QStringLiteral("3. 기존 자료를 모두 삭제하고 새로 저장합니다")}) {
    auto* button = new QRadioButton(text, this);
    layout->addWidget(button);
    m_modes.append(button);
  }
  m_modes.first()->setChecked(true);
  auto* choose = new QPushButton(QStringLiteral("선택[F12]"), this);
  choose->setShortcut(Qt::Key_F12);
  choose->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // As large as its three choices need, no larger.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(choose, &QPushButton::clicked, this, &TFormExcel2Stat::Choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns the checked button into its mode word: the second button, index 1, gives "over". This is
// the only place that replaces the "stop" set when the dialog is shown.
void TFormExcel2Stat::Choose() {
  for (qsizetype i = 0; i < m_modes.size(); ++i)
    if (m_modes[i]->isChecked()) ImportMode = kModes[i];
  accept();
}

void TFormExcel2Stat::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Reset at every show, so leaving by Esc or the cancel button yields "stop", which
  // SaveWithMode() takes as nothing to do.
  ImportMode = QStringLiteral("stop");
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kStatPositionKey, 200, 200);
  });
}

// Saving the position may fail without keeping the dialog open, because the base call stands
// outside the guarded part.
void TFormExcel2Stat::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kStatPositionKey); });
  QDialog::done(result);
}

// --- TFormExcel2DBF --------------------------------------------------------------

// The loaded sheet as the grid shows it; the rows are the form's.
class TFormExcel2DBF::SheetModel : public QAbstractTableModel {
 public:
  // Keeps a reference to the form's rows, not a copy. The list must outlive the model's use, and
  // each change to it must be followed by reload(), or the view works with stale counts.
  SheetModel(const QList<QStringList>& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}

  void reload() {
    beginResetModel();
    // Rows may differ in length, so the widest one sets the column count: rows of 3 and 5 cells
    // give 5 columns.
    m_columns = 0;
    for (const QStringList& row : m_rows) m_columns = qMax(m_columns, static_cast<int>(row.size()));
    endResetModel();
  }
  // A table model has no children, so a valid parent gets 0 here and in columnCount().
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole) return {};
    // value() gives an empty text past the end of a short row, where plain indexing would run out
    // of range.
    return m_rows[index.row()].value(index.column());
  }

 private:
  const QList<QStringList>& m_rows;
  int m_columns = 0;
};

TFormExcel2DBF::TFormExcel2DBF(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" XLS 관리"));
  auto* layout = new QVBoxLayout(this);
  m_title = new QLabel(QStringLiteral("표준 엑셀포맷을 지원합니다."), this);
  layout->addWidget(m_title);
  // The model is bound to m_rows once; later loads refill that same list instead of handing over a
  // new one.
  m_model = new SheetModel(m_rows, this);
  m_grid = new QTableView(this);
  m_grid->setModel(m_model);
  m_grid->verticalHeader()->setDefaultSectionSize(16);
  m_grid->setWordWrap(true);
  layout->addWidget(m_grid);
  m_shownNote = new QLabel(this);
  m_shownNote->hide();
  layout->addWidget(m_shownNote);
  m_progress = new QProgressBar(this);
  m_progress->hide();
  layout->addWidget(m_progress);

  auto* open = new QPushButton(QStringLiteral("XLS열기[F2]"), this);
  open->setShortcut(Qt::Key_F2);
  m_saveButton = new QPushButton(QStringLiteral("자료저장[F12]"), this);
  m_saveButton->setShortcut(Qt::Key_F12);
  // Stays off until LoadFile() succeeds. The save commands test this button's state, so it doubles
  // as the sign that a sheet is loaded.
  m_saveButton->setEnabled(false);
  auto* help = new QPushButton(QStringLiteral("도움말[F1]"), this);
  auto* close = new QPushButton(QStringLiteral("닫기[Esc]"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {open, m_saveButton, help, close}) buttons->addWidget(button);
  layout->addLayout(buttons);

  // Room for a sheet's columns, not three of them.
  resize(900, 600);
  connect(open, &QPushButton::clicked, this, &TFormExcel2DBF::OpenFile);
  connect(m_saveButton, &QPushButton::clicked, this, &TFormExcel2DBF::SaveData);
  connect(help, &QPushButton::clicked, this,
          [] { xOpenHelpPage(QStringLiteral("u_cow135"), QStringLiteral("u")); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TFormExcel2DBF::~TFormExcel2DBF() = default;

bool TFormExcel2DBF::saveEnabled() const { return m_saveButton->isEnabled(); }

void TFormExcel2DBF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The form may be shown again after being hidden; without this test the file dialog or the
  // initial file would open each time.
  if (m_shown) return;
  m_shown = true;
  if (!Title.isEmpty()) m_title->setText(Title);
  runShowingFailure([this] { setFormColor(this, xColor()); });
  // Once the window stands, as if the user had pressed F2.
  QTimer::singleShot(0, this, [this] {
    if (InitialFile.isEmpty())
      OpenFile();
    else
      LoadFile(InitialFile);
  });
}

void TFormExcel2DBF::OpenFile() {
  const QString path = QFileDialog::getOpenFileName(this, windowTitle(), QString(),
                                                    QStringLiteral("Excel Files (*.xls *.xlsx)"));
  if (!path.isEmpty()) LoadFile(path);
}

// Clears the old sheet first, so a failed load cannot leave earlier rows ready to be saved. It
// clears again after a failure, as the members may have been partly set by then.
bool TFormExcel2DBF::LoadFile(const QString& path) {
  clearSheet();
  const bool loaded = runShowingFailure([&] {
    // Lives inside the guarded function, so the normal cursor is back before a failure message is
    // shown.
    WaitCursor wait;
    // The whole sheet is read now, so a sheet that cannot be read is refused
    // before a row of it is imported; the import reads the rows kept.
    m_sheet = std::make_unique<LoadedSheet>(path, kShownRows, m_import.ownCaptions);
    // These rows are only the preview for the grid. The row count beside them is that of the whole
    // sheet, which the progress range and the check for an empty sheet need.
    m_rows = m_sheet->shownRows();
    m_sheetRowCount = m_sheet->summary().rows;
    m_model->reload();
    m_grid->resizeColumnsToContents();
    m_shownNote->setText(QStringLiteral("전체 %1행 중 처음 %2행을 보여줍니다.").arg(m_sheetRowCount).arg(kShownRows));
    // The note appears only when rows are left out: a sheet of exactly kShownRows rows is shown in
    // full and gets none.
    m_shownNote->setVisible(m_sheetRowCount > kShownRows);
    m_saveButton->setEnabled(true);
  });
  if (!loaded) clearSheet();
  return loaded;
}

// The order matters for the grid: the rows are emptied before reload(), which makes the view drop
// its old cells.
void TFormExcel2DBF::clearSheet() {
  m_sheet.reset();
  m_rows.clear();
  m_sheetRowCount = 0;
  m_model->reload();
  m_shownNote->hide();
  m_saveButton->setEnabled(false);
}

// Call this before a sheet is loaded, because LoadFile() passes ownCaptions from the stored import
// to the reader. The parts are also copied to the public fields, which may be changed afterwards;
// sheetImport() lets those fields win.
void TFormExcel2DBF::setImport(const SheetImport& import) {
  m_import = import;
  OnImportRow = import.importRow;
  OnImportNumberedRow = import.importNumberedRow;
  FirstRowIsCaptions = import.firstRowIsCaptions;
  TargetTable = import.target;
  InitAllowed = import.initAllowed;
  BatchName = import.name;
  BatchScope = import.scope;
  ListsRefusals = import.listsRefusals;
  OnBatchBegin = import.begin;
  OnReplacing = import.replacing;
  OnFinish = import.finish;
}

// Replacing needs three things at once: the import permits it, there is a target table, and the
// user has the right to delete.
bool TFormExcel2DBF::initAllowed() const { return InitAllowed && TargetTable && xCanDelete(); }

// The name falls back to the trimmed title when no batch name is set. The initAllowed part carries
// the combined answer of initAllowed(), not the bare field.
SheetImport TFormExcel2DBF::sheetImport() const {
  // The import as given, with what the screen's fields hold over it: a part
  // the screen has no field for (the rows applied before) reaches the run.
  SheetImport import = m_import;
  import.name = BatchName.isEmpty() ? Title.trimmed() : BatchName;
  import.scope = BatchScope;
  import.importRow = OnImportRow;
  import.importNumberedRow = OnImportNumberedRow;
  import.firstRowIsCaptions = FirstRowIsCaptions;
  import.target = TargetTable;
  import.initAllowed = initAllowed();
  import.listsRefusals = ListsRefusals;
  import.begin = OnBatchBegin;
  import.replacing = OnReplacing;
  import.finish = OnFinish;
  return import;
}

// Needs a loaded sheet, as m_sheet is used without a test. It passes the whole sheet's rows, not
// the preview, and lets failures through to the caller. An empty DataFolder means the opener's
// folder.
SheetImportResult TFormExcel2DBF::runImport(const QString& mode, const std::function<void()>& emptied) {
  const ImportDialogue dialogue{[](const QString& question) { return xAsk(question); },
                                [](const QString& message) { xShowMsg(message); }};
  return runSheetImport(DataFolder.isEmpty() ? openerDataFolder() : DataFolder, sheetImport(), m_sheet->rows(),
                        mode, dialogue, m_sheet->summary(), [this](int row) { showProgress(row); }, emptied);
}

// Esc, the close button and the window's own close all arrive here. They are ignored during an
// import, which would otherwise go on behind a closed form.
void TFormExcel2DBF::reject() {
  if (!m_importing) QDialog::reject();
}

void TFormExcel2DBF::SaveData() {
  // The second test matters because F12 can be pressed again while showProgress() is handling
  // events.
  if (!saveEnabled() || m_importing) return;
  TFormExcel2Stat stat(this);
  // Index 2 is the choice that deletes the existing records, the "init" entry of kModes.
  stat.modeButton(2)->setEnabled(initAllowed());
  stat.exec();
  // Lets the area under the closed dialog be repainted before the import takes over the thread.
  QCoreApplication::processEvents();
  SaveWithMode(stat.ImportMode);
}

// Also serves as the number of rows above the data; without a sheet it is 0.
int TFormExcel2DBF::firstDataRow() const {
  return m_sheet ? firstDataRowOf(sheetImport(), m_sheet->summary().headRows) : 0;
}

void TFormExcel2DBF::showProgress(int row) {
  // Set for each row, ahead of the early return, so it is right even when nothing is drawn. It
  // counts from 1: row 0 is stored as 1, and 0 is put back when the run ends.
  m_importingSheetRow = row + 1;
  // Drawn every kProgressMs, not for each row: a row takes microseconds,
  // a turn of the event loop and a repaint far longer.
  if (m_progressShown.isValid() && m_progressShown.elapsed() < kProgressMs) return;
  m_progressShown.start();
  m_progress->setValue(row);
  // Keeps the window alive during the run, but also delivers the user's keys and clicks, which is
  // why reject() and SaveData() test m_importing.
  QCoreApplication::processEvents();
}

// A sheet with nothing below its captions must not empty the table. With one caption row
// firstDataRow() is 1, and a sheet of 1 row is refused before the question is asked.
bool TFormExcel2DBF::confirmInit() {
  if (m_sheetRowCount <= firstDataRow()) {
    xShowMsg(QStringLiteral("저장할 자료가 없어서 기존 자료를 삭제하지 않았습니다."));
    return false;
  }
  return xAsk(QStringLiteral("기존 자료를 모두 삭제하고 초기화합니다.\r\r확실히 진행하겠습니까 ?"));
}

namespace {

// The titles of this program's open screens whose cursor holds the table
// of path open: a table they hold cannot be replaced.
QStringList screensHolding(const QString& path) {
  QStringList titles;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // The cast gives null for windows of other kinds. Hidden screens and screens with a closed
    // table are passed over, and paths are compared without regard to case.
    const auto* screen = qobject_cast<const DataScreen*>(window);
    if (screen && screen->isVisible() && screen->table().isOpen() &&
        screen->table().path().compare(path, Qt::CaseInsensitive) == 0)
      titles.append(screen->windowTitle().trimmed());
  }
  return titles;
}

}  // namespace

// Explains a busy table that no screen of this program accounts for. If the batch log knows of an
// import running into the same table, the text describes that run; otherwise it gives general
// advice on what to close.
QString TFormExcel2DBF::heldElsewhereText() const {
  const QString table = TargetTable ? TargetTable->tableName() : QString();
  QString text = QStringLiteral("%1 자료를 다른 PC나 다른 창의 프로그램이 쓰고 있어 기존 자료를 바꿀 수 없습니다.\r").arg(table);
  const QString folder = DataFolder.isEmpty() ? openerDataFolder() : DataFolder;
  if (const std::optional<ImportBatchEntry> running = ImportBatchLog(folder).runningInto(table))
    text += importRunningText(*running) + QStringLiteral("\r그 가져오기가 끝난 뒤 다시 실행하십시오.");
  else
    text += QStringLiteral("그 PC에서 이 자료의 화면을 닫거나 하던 작업(가져오기, 인쇄, 내보내기)을 마친 뒤 다시 실행하십시오.");
  return text + QStringLiteral("\r\r기존 자료는 바뀌지 않았습니다.");
}

SheetImportResult TFormExcel2DBF::importReplacing() {
  // Remembers whether the data set was open, so that one the caller had closed is not opened by
  // the import.
  const bool linkedOpen = LinkedDataSet && LinkedDataSet->isOpen();
  if (linkedOpen) LinkedDataSet->close();
  // Turns true once the run reports that the old records are gone. The failure handling below uses
  // it to tell a refusal at the start from trouble later on.
  bool emptied = false;
  try {
    const SheetImportResult result = runImport(QStringLiteral("init"), [&emptied] {
      emptied = true;
      xShowMsg(QStringLiteral("관련 자료를 삭제하였습니다"));
    });
    if (linkedOpen) LinkedDataSet->open();
    return result;
  } catch (const Failure& failure) {
    // Reopened before anything is thrown on, so the caller's data set is open again after a
    // failure just as after a success.
    if (linkedOpen) LinkedDataSet->open();
    // A busy table is explained by the nearest cause first: open screens of this program are named
    // by their titles, and only when there are none does heldElsewhereText() speak. Both apply
    // only while the old records had not been reported as removed.
    if (const QStringList holding = TargetTable ? screensHolding(TargetTable->path()) : QStringList();
        !emptied && failure.kind() == Failure::Kind::Busy && !holding.isEmpty())
      throw Failure(Failure::Kind::Busy, QStringLiteral("[%1] 화면이 같은 자료를 열고 있어 기존 자료를 바꿀 수 없습니다.\r"
                                                        "그 화면을 닫고 다시 실행하십시오.\r\r기존 자료는 바뀌지 않았습니다.")
                                             .arg(holding.join(QStringLiteral("], ["))));
    if (!emptied && failure.kind() == Failure::Kind::Busy) throw Failure(Failure::Kind::Busy, heldElsewhereText());
    throw Failure(failure.kind(), failure.text() + QStringLiteral("\r\r기존 자료는 바뀌지 않았습니다."));
  }
}

void TFormExcel2DBF::SaveWithMode(const QString& mode) {
  // Returns without a message when no sheet is loaded, when neither row callback is set or when
  // the mode dialog was cancelled.
  if (!saveEnabled() || (!OnImportRow && !OnImportNumberedRow) || mode == QLatin1StringView("stop")) return;
  const bool init = mode == QLatin1StringView("init");
  // The right to replace is tested again here, since a mode can reach this method without passing
  // through the dialog that disables the choice.
  if (init && (!initAllowed() || !confirmInit())) return;
  // Restores the flag on every way out, including a failure. accept() below still runs with the
  // flag set, which works because only reject() is blocked.
  const QScopedValueRollback<bool> importing(m_importing, true);
  try {
    SheetImportResult result;
    {
      // The inner block ends the wait cursor before the report is shown.
      WaitCursor wait;
      m_progress->setRange(0, m_sheetRowCount);
      m_progress->show();
      // An invalid timer makes showProgress() draw the first row at once instead of waiting out
      // the time left from an earlier run.
      m_progressShown.invalidate();
      result = init ? importReplacing() : runImport(mode, {});
      m_importingSheetRow = 0;
      m_progress->hide();
    }
    // A run that did not take place brings no report, and the form stays open with its sheet for
    // another try.
    if (!result.ran) return;
    xShowMsg(importReport(result.counts));
    accept();
  } catch (const Failure& failure) {
    // A failure skips the same two steps at the end of the inner block, so they are repeated here
    // before the message.
    m_importingSheetRow = 0;
    m_progress->hide();
    xShowMsg(failure.text());
  }
}
