/*
 * Carries out one backup from choosing the target to the closing report. RunBackup() drives the
 * other methods in a fixed order: target, file list, archive, upload for a web backup, history
 * row, report. It returns early when a step does not succeed, so a history row stands only for an
 * archive that was written and, for a web backup, also uploaded whole. A single time and a single
 * job seeker count serve the whole run, and everything the user sees goes through the BackupView.
 */
#include "office/backup/backup_run.h"

#include "office/admin/server_settings.h"
#include "platform/archive/zip_archive.h"
#include "office/backup/backup_contents.h"
#include "office/backup/backup_report.h"
#include "office/backup/backup_settings.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/net/ftp_client.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "platform/text/cp949.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

// A longer location is cut to this before it goes into the history row and the report.
const qsizetype kLocationWidth = 50;  // SLBACK04

QString computerName() { return QSysInfo::machineHostName().left(256); }

// The name is joined straight on, so programFolder() has to end in a separator. This folder hangs
// on the program folder, while defaultBackupDirectory() hangs on the data folder.
QString backUpFolder() { return programFolder() + QStringLiteral("BackUp"); }

// A web backup leaves the office: the archive must not open with the
// password every copy of the program holds.
const QString kOwnPasswordFirstText =
    QStringLiteral("웹서버 백업은 사무실의 백업 암호를 정한 뒤에 할 수 있습니다.\r\r"
                   "지금은 기본 암호로 백업하게 되어 있어, 이 프로그램을 가진 사람은 누구나\r"
                   "웹서버에 보낸 백업파일을 열 수 있습니다. [백업 암호]에서 암호를 정하십시오.");

// The backup itself is done: the message says where it went before it says
// that only the report to the server did not.
QString reportNotSentText(const QString& keptText, const QString& site, const QString& failure) {
  // keptText ends in a line break, so the failure starts on its own line. Both values go in with
  // one arg() call, so a "%1" or "%2" inside the site is not taken for a placeholder.
  return keptText + QStringLiteral("백업내역을 백업서버(%1)에 알리지 못했습니다: %2").arg(site, failure);
}

}  // namespace

// Only a reference is kept, so the view must outlive this object.
TFormSLBackDone::TFormSLBackDone(BackupView& view) : m_view(view) {}

QString TFormSLBackDone::BackupTarget(const QDateTime& now) {
  const QString folder = folderPart(backupDirectory());
  // The first backup's dialog opens in BackUp, made for it, never among the
  // tables.
  if (folder == defaultBackupDirectory()) QDir().mkpath(folder);
  // folderPart() leaves the final separator on, so the name can follow directly.
  const QString proposed = folder + localArchiveName(now);
  if (SkipDialog) return proposed;
  const QString chosen = m_view.chooseTarget(proposed);
  // A path such as "D:\Save\a.zip" is stored as "D:/Save/" on Windows. A cancelled dialog keeps
  // the folder remembered before.
  if (!chosen.isEmpty()) setBackupDirectory(folderPart(QDir::fromNativeSeparators(chosen)));
  return chosen;
}

QList<archive::ZipSource> TFormSLBackDone::CollectFiles() {
  return backupSources(openerDataFolder(), IncludeImages, [this](int done, int total) {
    m_view.showProgress(QStringLiteral("%.0f%% Ready"), done, total);
  });
}

BackupOutcome TFormSLBackDone::ZipFiles(const QString& target, const QList<archive::ZipSource>& sources) {
  m_view.showProgress(QStringLiteral("%.0f%% Compress"), 0, 100);
  // A web archive is written into this folder, so it must exist before writeZip() runs.
  QDir().mkpath(backUpFolder());
  const QString workFile = QDir(backUpFolder()).filePath(QStringLiteral("PELNOR.ZIP"));
  if (QFile::exists(workFile)) QFile::remove(workFile);
  try {
    // The password is read inside the try block as well, so a Failure from the secret store also
    // ends as ZipFailed. A stop by the user is no Failure: writeZip() returns false for it.
    const bool written = archive::writeZip(
        target, sources, backupArchivePassword(),
        [this](int percent) { m_view.showProgress(QStringLiteral("%.0f%% Compress"), percent, 100); },
        [this] { return m_view.stopAsked(); });
    return written ? BackupOutcome::Done : BackupOutcome::Stopped;
  } catch (const Failure&) {
    // The outcome tells the user; the earlier archive at target is untouched.
    return BackupOutcome::ZipFailed;
  }
}

QString TFormSLBackDone::UploadWebBackup(const QString& archiveName, const QString& localPath,
                                         const QDateTime& runTime) {
  m_view.hideProgress();
  m_view.showStatus(QStringLiteral("전송작업"));
  const WebBackupAccount account = webBackupAccount();
  net::FtpAccount ftp;
  ftp.host = account.host;
  ftp.port = account.port;
  ftp.user = account.user;
  ftp.password = account.password;
  ftp.settingName = QStringLiteral("비밀정보 %1").arg(kWebBackupHostKey);
  // A run on 3 March 2024 goes to "/WEB-BACK/2024-03-03", so the uploads of one day share a
  // folder.
  const QString folder = QStringLiteral("/WEB-BACK/") + runTime.toString(QStringLiteral("yyyy-MM-dd"));
  try {
    if (ftp.host.trimmed().isEmpty()) return QStringLiteral("0");
    // The size held by the server is compared with the local one: 5000 bytes held of an 8000-byte
    // archive give "0", and so does an empty file.
    const qint64 held = net::ftpUpload(ftp, localPath, folder, archiveName.trimmed());
    // Only a copy of the whole archive counts: the local one is deleted after.
    if (held <= 0 || held != QFileInfo(localPath).size()) return QStringLiteral("0");
  } catch (const Failure& failure) {
    return QStringLiteral("0 ") + failure.text();
  }
  // RunBackup() tests the first character and cuts date and time out by position, so this layout
  // and those offsets must change together.
  return QStringLiteral("1|") + runTime.toString(QStringLiteral("yyyy.MM.dd HH:mm"));
}

// A Failure from the table is not caught here and leaves RunBackup() too. By then the archive is
// already written or uploaded, but no report has gone out.
void TFormSLBackDone::appendHistoryRow(const QString& date, const QString& time, const QString& computer,
                                       const QString& location, const QString& sizeText, qint64 jobSeekers) {
  dbf::Table history;
  xOpenSLBACK(openerDataFolder(), history, true, false);
  history.append();
  history.setText(u"SLBACK01", date);
  history.setText(u"SLBACK02", time);
  history.setText(u"SLBACK03", computer);
  history.setText(u"SLBACK04", location);
  history.setText(u"SLBACK05", sizeText);
  history.setNumber(u"SLBACK11", static_cast<double>(jobSeekers));
  // The filled row is committed before its record lock is released.
  history.commit();
  history.unlockRecord();
  history.close();
}

BackupResult TFormSLBackDone::RunBackup(const QDateTime& now) {
  BackupResult result;
  m_view.hideStatus();
  m_view.showProgress(QStringLiteral("%.0f%% Ready"), 0, 100);
  if (WebBackup && backupPasswordIsBuiltIn()) {
    result.outcome = BackupOutcome::OwnPasswordFirst;
    m_view.hideProgress();
    m_view.showMessage(kOwnPasswordFirstText);
    return result;
  }
  // Counted once, so the web archive's name, the history row and the report carry the same number.
  const qint64 jobSeekers = jobSeekerCount(openerDataFolder());
  const QString webName = webArchiveName(xSiteCode(), now, jobSeekers);
  // Only one branch runs: a web backup gets a fixed place in BackUp, and the save dialog and the
  // remembered folder play no part in it.
  const QString target =
      (WebBackup ? QDir(backUpFolder()).filePath(webName) : BackupTarget(now)).trimmed();
  // The outcome is still NoTarget, its initial value.
  if (target.isEmpty()) return result;

  // The file list is an argument, so it is complete before ZipFiles() starts and switches the
  // progress text to compressing.
  const BackupOutcome zipped = ZipFiles(target, CollectFiles());
  if (zipped != BackupOutcome::Done) {
    result.outcome = zipped;
    m_view.hideProgress();
    m_view.showStatus(zipped == BackupOutcome::Stopped ? QStringLiteral("작업을 중단하였습니다")
                                                       : QStringLiteral("파일압축에 실패하였습니다"));
    return result;
  }
  result.archivePath = target;
  const QString computer = computerName();
  // The size is taken now because a web backup deletes the local file further down.
  const QString sizeText = megabyteText(QFileInfo(target).size());

  QString date = now.toString(QStringLiteral("yyyy.MM.dd"));
  QString time = now.toString(QStringLiteral("HH:mm"));
  QString location = QString(target).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (WebBackup) {
    const QString uploaded = UploadWebBackup(webName, target, now);
    if (!uploaded.startsWith(QLatin1Char('1'))) {
      result.outcome = BackupOutcome::UploadFailed;
      result.statusText = QStringLiteral("웹서버에 연결이 되지 않습니다. 고객지원실로 문의하세요");
      result.reply = uploaded;
      m_view.showMessage(QStringLiteral("백업서버 접속오류 : ") + uploaded);
      m_view.hideProgress();
      return result;
    }
    // From "1|2024.03.03 09:05" position 2 gives the ten characters "2024.03.03" and position 13
    // the five characters "09:05".
    date = uploaded.mid(2, 10);
    time = uploaded.mid(13, 5);
    location = QStringLiteral("웹") + webName;
    result.statusText = QStringLiteral("웹서버에 [") + webName + QStringLiteral("] 보관하였습니다.\r");
    QFile::remove(target);
  } else {
    result.statusText = QStringLiteral("저장위치 [ ") + target + QStringLiteral(" ] 파일을 보관하였습니다.\r");
  }
  // The report names the location as the history row holds it.
  location = cp949::cutToWidth(location, kLocationWidth);
  // Placed after the upload, so a failed web backup, which has returned above, leaves no row.
  appendHistoryRow(date, time, computer, location, sizeText, jobSeekers);
  result.outcome = BackupOutcome::Done;

  result.statusText.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The web backup tells the office's backup server, where it set one; a
  // backup kept on this PC tells nobody.
  const QString site = backupReportSite();
  if (WebBackup && !site.isEmpty()) {
    result.reply = sendBackupReport(site, {xSiteCode(), date, time, computer, location, sizeText, jobSeekers});
    // An empty failure text means the report was taken. Otherwise the user is told, but the
    // outcome stays Done.
    if (const QString failure = backupReportFailure(result.reply); !failure.isEmpty())
      m_view.showMessage(reportNotSentText(result.statusText, site, failure));
  }
  m_view.hideProgress();
  return result;
}
