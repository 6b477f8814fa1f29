/*
 * Shows the history of past backups in a grid and runs a new backup on request. Showing the dialog
 * loads its settings and opens the history; done() saves and closes them again. runBackup passes
 * the dialog itself to the job, and the methods for progress, status, target and messages give
 * that job its user interface. Progress and status updates let events run, so keys and buttons
 * stay live during a run; m_running and m_stopAsked decide what they do then.
 */
#include "office/backup/backup_dialog.h"

#include "office/backup/backup_password_dialog.h"
#include "office/backup/backup_settings.h"

#include "foundation/forms/form_memory.h"
#include "foundation/grids/grid_menu.h"
#include "foundation/grids/grid_model_adapter.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The one key for the check boxes, the window position and the grid layout; changing it loses what
// users have saved under it.
const QString kBackupDialogFormKey = QStringLiteral("uBackDiskette");
const QString kIdleStatus = QStringLiteral("자료를 ZIP 파일로 압축하여 보관합니다. 작업진행을 누르세요.");

QList<dbf::GridColumn> historyColumns() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  return {{QStringLiteral("SLBACK01"), QStringLiteral("보관일자")},
          {QStringLiteral("SLBACK02"), QStringLiteral("시간")},
          {QStringLiteral("SLBACK03"), QStringLiteral("컴퓨터이름")},
          {QStringLiteral("SLBACK04"), QStringLiteral("저장위치")},
          {QStringLiteral("SLBACK05"), QStringLiteral("용량(MB)"), right},
          {QStringLiteral("SLBACK11"), QStringLiteral(" 고객자료"), right,
           [](const QString& value) { return xFormatMask(value.trimmed(), u"#,###,##0"); }}};
}

}  // namespace

// The model and the adapter are children of the dialog from the start. The widgets are made
// without a parent and become its children when the layouts below take them.
TFormSLBackDisk::TFormSLBackDisk(QWidget* parent)
    : QDialog(parent),
      m_model(new dbf::TableModel(this)),
      m_adapter(new GridModelAdapter(m_model, this)),
      m_grid(new QTableView),
      m_status(new QLabel(kIdleStatus)),
      m_passwordWarning(new QLabel(QStringLiteral(
          "기본 암호로 백업합니다. 이 프로그램을 가진 사람은 누구나 이 백업파일을 열 수 있습니다.\n"
          "[백업 암호]에서 사무실의 암호를 정하십시오."))),
      m_progress(new QProgressBar),
      m_skip(new QCheckBox(QStringLiteral("마지막 저장위치에 백업을 합니다"))),
      m_web(new QCheckBox(QStringLiteral("웹서버에 백업을 합니다"))),
      m_ok(new QPushButton(QStringLiteral("작업진행[F12]"))) {
  setWindowTitle(QStringLiteral(" 자료보관(백업)"));
  // Above the windows that stay on top, those of other programs too (the
  // call window callmark keeps on top): the administrator's keyboard is here.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  m_model->setColumns(historyColumns());
  m_grid->setModel(m_adapter);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Without this policy the grid would not emit customContextMenuRequested, and showPopup would
  // not run.
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_grid, &QWidget::customContextMenuRequested, this, &TFormSLBackDisk::showPopup);
  m_progress->hide();
  m_progress->setRange(0, 100);

  m_passwordWarning->setStyleSheet(QStringLiteral("color: #c00000"));
  auto* password = new QPushButton(QStringLiteral("백업 암호"));
  connect(password, &QPushButton::clicked, this, &TFormSLBackDisk::setPassword);
  auto* cancel = new QPushButton(QStringLiteral("작업완료[Esc]"));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &TFormSLBackDisk::runBackup);
  // The call is virtual, so it reaches the override below: during a run this button asks for a
  // stop instead of closing.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, [this] {
    if (m_ok->isEnabled()) m_ok->click();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_skip);
  buttons->addWidget(m_web);
  buttons->addStretch();
  buttons->addWidget(password);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("수시로 자료를 안전하게 보관하세요.")));
  layout->addWidget(m_grid, 1);
  layout->addWidget(m_status);
  layout->addWidget(m_passwordWarning);
  layout->addWidget(m_progress);
  layout->addLayout(buttons);
  resize(720, 420);
}

TFormSLBackDisk::~TFormSLBackDisk() = default;

void TFormSLBackDisk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // A missing entry reads as "N", so both boxes start unticked.
    m_skip->setChecked(xIniRead(kBackupDialogFormKey, QStringLiteral("SKIP"), QStringLiteral("N")) == QLatin1String("Y"));
    m_web->setChecked(xIniRead(kBackupDialogFormKey, QStringLiteral("WEB"), QStringLiteral("N")) == QLatin1String("Y"));
    xReadPosition(this, kBackupDialogFormKey, 200, 200);
    showPasswordWarning();
    openHistory();
    // The layout is applied once the history is open; closeHistory mirrors this by saving it
    // before closing the model.
    xLoadGridLayout(kBackupDialogFormKey, m_grid);
  });
}

// The table is opened twice: m_history moves to and deletes records, while m_model feeds the grid.
// Both use the same order.
void TFormSLBackDisk::openHistory() {
  xOpenSLBACK(openerDataFolder(), m_history, false, false);
  m_history.setOrder(m_history.orderOf(u"SLBACK01"));
  m_history.goTop();
  m_model->open(openerDataFolder(), QStringLiteral("SLBACK.DBF"), m_history.order());
}

void TFormSLBackDisk::closeHistory() {
  // When the history did not open, the saved grid layout is left as it was.
  if (!m_history.isOpen()) return;
  xSaveGridLayout(kBackupDialogFormKey, m_grid);
  m_model->close();
  m_history.close();
}

void TFormSLBackDisk::done(int result) {
  if (!m_closed) {
    // Set before the saving starts, so that a second call does not repeat it, even after a
    // failure.
    m_closed = true;
    runShowingFailure([this] {
      closeHistory();
      xWritePosition(this, kBackupDialogFormKey);
      xIniWrite(kBackupDialogFormKey, QStringLiteral("SKIP"), m_skip->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
      xIniWrite(kBackupDialogFormKey, QStringLiteral("WEB"), m_web->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    });
  }
  QDialog::done(result);
}

// Esc and the window's close button end up here as well. During a run only the wish to stop is
// noted, and closing is left to runBackup.
void TFormSLBackDisk::reject() {
  if (m_running)
    m_stopAsked = true;
  else
    QDialog::reject();
}

void TFormSLBackDisk::runBackup() {
  // The progress bar lets events run: a second press waits for the first.
  if (m_running) return;
  m_running = true;
  m_stopAsked = false;
  m_ok->setEnabled(false);
  // Any value but Stopped will do here: a run that fails before returning a result leaves it
  // unchanged, and the dialog then closes at the end.
  BackupOutcome outcome = BackupOutcome::NoTarget;
  runShowingFailure([this, &outcome] {
    TFormSLBackDone work(*this);
    work.SkipDialog = m_skip->isChecked();
    work.WebBackup = m_web->isChecked();
    work.IncludeImages = true;
    // Cleared just before the run; showMessage sets it, which keeps the closing message below from
    // appearing on top of one already shown.
    m_toldDuringRun = false;
    const BackupResult result = work.RunBackup();
    outcome = result.outcome;
    // A stopped run says so on the dialog, which stays open.
    if (outcome == BackupOutcome::Stopped) return;
    m_status->setText(result.statusText);
    // The dialog closes now: what became of the backup is said before it
    // goes, unless the run has said it already.
    if (m_toldDuringRun) return;
    // Other outcomes, NoTarget among them, close the dialog without a message box.
    if (result.outcome == BackupOutcome::Done)
      xShowMsg(result.statusText.trimmed());
    else if (result.outcome == BackupOutcome::ZipFailed)
      xShowMsg(QStringLiteral("파일압축에 실패하였습니다"));
  });
  // Reset outside the guarded block, so that a failure inside it does not leave the dialog locked
  // in its running state.
  m_running = false;
  m_ok->setEnabled(true);
  if (outcome != BackupOutcome::Stopped) accept();
}

void TFormSLBackDisk::showPasswordWarning() { m_passwordWarning->setVisible(backupPasswordIsBuiltIn()); }

void TFormSLBackDisk::setPassword() {
  BackupPasswordDialog dialog(this);
  dialog.exec();
  // Checked again whatever the password dialog returned, since the warning depends on the stored
  // state and not on the button pressed.
  runShowingFailure([this] { showPasswordWarning(); });
}

void TFormSLBackDisk::deleteHistoryRow() {
  runShowingFailure([this] {
    const QModelIndex current = m_grid->currentIndex();
    if (!m_history.isOpen() || m_model->rowCount() == 0) {
      xShowMsg(QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다."));
      return;
    }
    if (!xAsk(QStringLiteral("확실히 삭제하겠습니까 ?"))) return;
    // With no current cell the first row is taken. The row number comes from the adapter and is
    // used unchanged in m_model, so the adapter must keep rows one to one.
    const int row = current.isValid() ? current.row() : 0;
    // A grid row is not a record number: row 0 may well show record 57 under the date order. The
    // role supplies the record number that go() needs.
    m_history.go(m_model->data(m_model->index(row, 0), dbf::TableModel::kRecNoRole).toLongLong());
    m_history.lockRecord();
    m_history.deleteRecord();
    m_history.unlockRecord();
    m_history.commit();
    // The deletion went through m_history, so the grid's own model has to be told to read again.
    m_model->refresh();
  });
}

void TFormSLBackDisk::showPopup(const QPoint& position) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("&1. 자료삭제 - 현재위치의 자료를 삭제합니다"), this,
                 &TFormSLBackDisk::deleteHistoryRow);
  addGridMenuEntries(&menu, m_grid, kBackupDialogFormKey);
  // A scroll area reports the position in viewport coordinates, hence the mapping through the
  // viewport and not the grid.
  menu.exec(m_grid->viewport()->mapToGlobal(position));
}

void TFormSLBackDisk::showProgress(const QString& format, int value, int maximum) {
  // Callers pass a printf-style format; QProgressBar fills in %p itself. With value 30 and maximum
  // 120 the text shows 25%.
  m_progress->setFormat(QString(format).replace(QStringLiteral("%.0f%%"), QStringLiteral("%p%")));
  // A range of 0 to 0 would turn the bar into a busy indicator, so a maximum of 0 becomes 1.
  m_progress->setRange(0, qMax(maximum, 1));
  m_progress->setValue(value);
  m_progress->show();
  // Repaints the bar during the run and also delivers input, which is how Esc can reach reject()
  // before the run ends.
  QCoreApplication::processEvents();
}

void TFormSLBackDisk::hideProgress() { m_progress->hide(); }

void TFormSLBackDisk::showStatus(const QString& text) {
  m_status->setText(text);
  // Undoes an earlier hideStatus, so new text is visible again.
  m_status->show();
  QCoreApplication::processEvents();
}

void TFormSLBackDisk::hideStatus() { m_status->hide(); }

// Returns an empty string when the user cancels. A name typed without an ending gets the default
// suffix: "monthly" becomes "monthly.zip".
QString TFormSLBackDisk::chooseTarget(const QString& proposedPath) {
  QFileDialog dialog(this, windowTitle(), proposedPath, QStringLiteral("백업화일(*.zip)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("zip"));
  dialog.selectFile(proposedPath);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

void TFormSLBackDisk::showMessage(const QString& text) {
  m_toldDuringRun = true;
  xShowMsg(text);
}
