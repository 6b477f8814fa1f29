#pragma once

#include "platform/archive/zip_archive.h"

#include <QDateTime>
#include <QString>

// Where a backup run shows what it does: the backup dialog's progress bar,
// status label, save dialog and message box. Tests record the calls.
class BackupView {
 public:
  virtual ~BackupView() = default;
  // Shows the progress bar with its text format ("%.0f%% Ready").
  virtual void showProgress(const QString& format, int value, int maximum) = 0;
  virtual void hideProgress() = 0;
  // Shows the status label with text; hideStatus() hides it.
  virtual void showStatus(const QString& text) = 0;
  virtual void hideStatus() = 0;
  // The save dialog, starting at proposedPath; the chosen path, or empty
  // when the user cancelled.
  virtual QString chooseTarget(const QString& proposedPath) = 0;
  // The program's OK box (xShowMsg).
  virtual void showMessage(const QString& text) = 0;
  // Whether the user has stopped the run (Esc); asked as the archive is
  // written.
  virtual bool stopAsked() = 0;
};

// How a run ended.
enum class BackupOutcome {
  NoTarget,      // the save dialog was cancelled: nothing written
  OwnPasswordFirst,  // a web backup while the built-in archive password is in force: nothing written or sent
  ZipFailed,     // the archive could not be written: no history row
  Stopped,       // the user stopped it while the archive was written: nothing written, no history row
  UploadFailed,  // the web server did not take the archive whole: it stays in BackUp
  Done,          // archive written (and uploaded), history row added; a report the
                 // server did not take is told as such, not as a failed backup
};

struct BackupResult {
  BackupOutcome outcome = BackupOutcome::NoTarget;
  QString archivePath;  // the local archive written ("" when none)
  QString statusText;   // the closing status text, "\" turned into "/"
  QString reply;        // the report server's reply (empty: no report; "0" after a failed upload)
};

// The work of a backup, for the backup dialog: collects the data folder's
// files, writes the password-protected archive, uploads it for a web
// backup, appends the history row to SLBACK.DBF and reports the backup to
// the web-backup server. The fields are set before RunBackup(). Lives for
// one run; user-interface thread only. Failures of the table engine
// (history row) throw Failure; the archive and the network end in the
// outcomes above.
class TFormSLBackDone {
 public:
  explicit TFormSLBackDone(BackupView& view);

  bool SkipDialog = false;    // back up to the last location without asking
  bool WebBackup = false;     // upload to the web-backup server
  bool IncludeImages = true;  // take the IMAGE folder

  // Runs the backup at the time now (the archive names, the history row and
  // the report take it).
  BackupResult RunBackup(const QDateTime& now = QDateTime::currentDateTime());

  // The local archive's path: the folder of the last local backup and the
  // name of now; unless SkipDialog, as chosen in the save dialog, whose
  // folder is then remembered. Empty when the dialog was cancelled.
  QString BackupTarget(const QDateTime& now);

  // Uploads localPath as "/WEB-BACK/YYYY-MM-DD/" + archiveName (over TLS:
  // ftp_client.h). "1|" and the run's time as "YYYY.MM.DD HH:MM" when the
  // server holds a file of the local size afterwards, else "0" followed,
  // after a blank, by why not when the upload failed.
  QString UploadWebBackup(const QString& archiveName, const QString& localPath, const QDateTime& runTime);

 private:
  // The files to take, the progress bar following the listing.
  QList<archive::ZipSource> CollectFiles();
  // Writes the archive at target: Done, ZipFailed when it could not be
  // written, Stopped when the user stopped it (nothing written).
  BackupOutcome ZipFiles(const QString& target, const QList<archive::ZipSource>& sources);
  void appendHistoryRow(const QString& date, const QString& time, const QString& computer,
                        const QString& location, const QString& sizeText, qint64 jobSeekers);

  BackupView& m_view;
};
