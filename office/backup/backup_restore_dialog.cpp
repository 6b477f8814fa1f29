/*
 * Lists a chosen backup archive and restores it into the data folder. openArchive() keeps the path
 * and decides whether the restore button is on; restoreArchive() then asks, runs the restore
 * through a set of callbacks and turns its outcome into a message and a dialog result. The
 * progress callback lets events run during the restore, so Esc can reach reject(). There m_running
 * decides between closing the dialog and raising m_stopAsked, which the restore polls.
 */
#include "office/backup/backup_restore_dialog.h"

#include "platform/archive/zip_archive.h"
#include "office/backup/backup_contents.h"
#include "office/backup/backup_settings.h"
#include "office/backup/restore_messages.h"
#include "office/backup/restore_question.h"
#include "office/admin/system_check.h"
#include "platform/failure.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// showEvent() and done() must use the same key, or the position saved at closing is not found at
// the next opening.
const QString kBackupRestoreDialogFormKey = QStringLiteral("uBackHard");

}  // namespace

TFormSLBackHard::TFormSLBackHard(QWidget* parent)
    : QDialog(parent),
      m_entries(new QListWidget),
      m_status(new QLabel),
      m_progress(new QProgressBar),
      m_ok(new QPushButton(QStringLiteral("복구하기[F12]"))) {
  setWindowTitle(QStringLiteral(" 자료복구"));
  // Above the windows that stay on top, those of other programs too (the
  // call window callmark keeps on top): the administrator's keyboard is here.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The heading is one string spaced with blanks, so the list and the heading share a fixed-width
  // font to keep the columns in line.
  m_entries->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_ok->setEnabled(false);

  auto* open = new QPushButton(QStringLiteral("백업파일 열기[F5]"));
  auto* cancel = new QPushButton(QStringLiteral("작업완료[Esc]"));
  connect(open, &QPushButton::clicked, this, &TFormSLBackHard::chooseArchive);
  connect(m_ok, &QPushButton::clicked, this, &TFormSLBackHard::restoreArchive);
  // The call is virtual and lands in the override below. QDialog sends Esc and the close box there
  // too, so these ways out obey the same rule during a restore.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(new QShortcut(Qt::Key_F5, this), &QShortcut::activated, open, &QPushButton::click);
  connect(new QShortcut(Qt::Key_F12, this), &QShortcut::activated, this, [this] {
    if (m_ok->isEnabled()) m_ok->click();
  });

  auto* heading = new QLabel(QStringLiteral("화일명            작성일자    시간       화일크기  경로"));
  heading->setFont(m_entries->font());
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice());
  layout->addWidget(heading);
  layout->addWidget(m_entries, 1);
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  layout->addLayout(buttons);
  resize(640, 520);
}

// The box starts without a parent; the dialog owns it once the constructor adds it to the layout.
// The sample file name comes from localArchiveName() with a fixed time, 3 March 2024 09:05, so the
// notice follows the real naming.
QWidget* TFormSLBackHard::notice() {
  auto* box = new QGroupBox(QStringLiteral(" 주의사항 "));
  auto* lines = new QVBoxLayout(box);
  for (const QString& line :
       {QStringLiteral("1. 고객자료와 관련된 데이타베이스를 백업파일로부터 복구합니다."),
        QStringLiteral("2. 손실된 자료만 복구되는것이 아니라 백업된 자료전체가 복구되므로"),
        QStringLiteral("작업시 유의하셔야 합니다."),
        QStringLiteral("3. 네트워크버전 사용자는 서버(Server)에서만 복구 작업이 가능합니다."),
        QStringLiteral("4. 이 작업을 하려면 모든 창이 닫혀있어야만 하며 네트워크(LAN)상의 "),
        QStringLiteral("다른 사용자가 있어서는 안됩니다."),
        QStringLiteral("5. 복구작업이  정상적으로 완료되면 시스템점검을 반드시 실행하십시요."),
        QStringLiteral("6. 백업파일의 이름에는 만든 날짜와 시각이 붙어 있습니다(예: %1).")
            .arg(localArchiveName(QDateTime(QDate(2024, 3, 3), QTime(9, 5)))),
        QStringLiteral("되돌리려는 때의 백업파일을 골라 여십시오.")})
    lines->addWidget(new QLabel(line));
  return box;
}

void TFormSLBackHard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  runShowingFailure([this] {
    setFormColor(this, xColor());
    // Read again at each showing, so the file dialog starts in the folder of the latest local
    // backup.
    m_startFolder = folderPart(backupDirectory());
    xReadPosition(this, kBackupRestoreDialogFormKey, 200, 200);
  });
}

// accept() and QDialog::reject() both end here, so the position is saved whichever way the dialog
// closes.
void TFormSLBackHard::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kBackupRestoreDialogFormKey); });
  QDialog::done(result);
}

// During a restore this only records the wish. Closing at once would end the dialog while
// restoreArchive() is still running and using its widgets.
void TFormSLBackHard::reject() {
  if (m_running)
    m_stopAsked = true;
  else
    QDialog::reject();
}

void TFormSLBackHard::chooseArchive() {
  // F5 can arrive while the restore lets events run. Another archive chosen then would change
  // m_archive, which the closing messages still read.
  if (m_running) return;
  const QString path =
      QFileDialog::getOpenFileName(this, windowTitle(), m_startFolder, QStringLiteral("백업화일 (*.ZIP *.zip)"));
  if (!path.isEmpty()) openArchive(path);
}

void TFormSLBackHard::openArchive(const QString& path) {
  m_archive = path;
  m_status->setText(path);
  m_entries->clear();
  try {
    // The right is checked before the archive is listed, and the handler below takes the button
    // back, so an unreadable archive cannot be restored although its path stays in m_archive.
    m_ok->setEnabled(xCanSUP());
    for (const archive::ZipEntry& entry : archive::listZip(path)) m_entries->addItem(backupEntryLine(entry));
  } catch (const Failure& failure) {
    m_ok->setEnabled(false);
    xShowMsg(failure.text());
  }
}

std::optional<QString> TFormSLBackHard::askPassword() {
  bool given = false;
  const QString password = QInputDialog::getText(
      this, windowTitle(),
      QStringLiteral("이 백업파일은 이 PC의 백업 암호로 열리지 않습니다.\n"
                     "백업파일을 만든 사무실의 백업 암호를 입력하십시오."),
      QLineEdit::Password, {}, &given);
  // OK on an empty box counts as giving no password, the same as Cancel.
  if (!given || password.isEmpty()) return std::nullopt;
  return password;
}

void TFormSLBackHard::restoreArchive() {
  // The progress bar lets events run: a second press waits for the first.
  if (m_running) return;
  const QString dataFolder = openerDataFolder();
  // Nothing is replaced on a client (the restore refuses at once); anywhere
  // else the user confirms first, as before every deletion.
  if (!isNetworkDataFolder(dataFolder)) {
    QDateTime dataTime;
    // The archive is listed afresh to find the time of its data for the question. If that fails,
    // the restore ends here with nothing changed and the dialog still open.
    if (!runShowingFailure([&] { dataTime = archiveDataTime(archive::listZip(m_archive)); })) return;
    if (!xAsk(restoreQuestion(m_archive, dataTime, dataFolder))) return;
  }
  RestoreResult result;
  m_running = true;
  // Cleared for each run, or an Esc that stopped an earlier restore would stop this one as well.
  m_stopAsked = false;
  const bool ran = runShowingFailure([&] {
    WaitCursor hourglass;
    m_progress->setValue(0);
    // The PC's own password comes first, then the built-in one, which opens archives made before
    // the office set its own. When both are the same the list holds one entry, so no password is
    // tried twice.
    QStringList passwords{backupArchivePassword()};
    if (passwords.first() != kBuiltInBackupPassword) passwords.append(kBuiltInBackupPassword);
    const auto ask = [this] { return m_askPassword ? m_askPassword() : askPassword(); };
    RestoreOptions options;
    options.progress = [this](int percent) {
      // Letting events run here repaints the bar and delivers Esc. It also lets in F5 and F12,
      // which is why chooseArchive() and restoreArchive() test m_running.
      m_progress->setValue(percent);
      QCoreApplication::processEvents();
    };
    options.stopped = [this] { return m_stopAsked; };
    options.takeBack = [](const QString& question) { return xAsk(question); };
    options.waiting = [this] {
      m_status->setText(QStringLiteral("다른 창이나 다른 PC의 프로그램이 자료를 닫기를 기다립니다... (%1초까지)")
                            .arg(kLetGoWait.count() / 1000));
    };
    result = restoreBackupAsking(m_archive, dataFolder, passwords, ask, options);
  });
  // This must come before the reject() calls below: while m_running is set, reject() would only
  // raise m_stopAsked and the dialog would stay open.
  m_running = false;
  if (ran && result.outcome == RestoreOutcome::Stopped) {
    m_progress->setValue(0);
    xShowMsg(restoreResultText(result, m_archive, dataFolder));
    return;
  }
  // The failure has already been shown and result holds no outcome to tell, so the dialog closes
  // without a second message.
  if (!ran) {
    reject();
    return;
  }
  if (result.outcome != RestoreOutcome::Restored) {
    xShowMsg(restoreResultText(result, m_archive, dataFolder));
    reject();
    return;
  }
  m_status->setText(m_archive + QStringLiteral("  파일복구 갯수:  ") + QString::number(result.fileCount) +
                    QStringLiteral("개"));
  xShowMsg(restoreResultText(result, m_archive, dataFolder));
  m_entries->setFocus();
  accept();
}
