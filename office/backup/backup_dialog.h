#pragma once

#include "office/backup/backup_run.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"

#include <QDialog>

class GridModelAdapter;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

// " 자료보관(백업)": the history of earlier backups (SLBACK.DBF, newest
// first), the options "마지막 저장위치에 백업을 합니다" and "웹서버에 백업을
// 합니다" (kept in SLSTRING.INI section uBackDiskette), and "작업진행[F12]",
// which runs a backup (TFormSLBackDone) and closes the dialog accepted.
// "백업 암호" sets the office's own archive password (backup_password_dialog.h);
// while the built-in one is in force a warning says that anyone with the
// program can open the archive.
// While a backup runs, Esc (or "작업완료[Esc]", or the close box) stops it
// instead of closing the dialog, and no second run starts.
// The main window shows it modally to the administrator. A failure of the
// history table is shown in the OK box and ends the command. User-interface
// thread only.
class TFormSLBackDisk : public QDialog, private BackupView {
  Q_OBJECT

 public:
  explicit TFormSLBackDisk(QWidget* parent = nullptr);
  ~TFormSLBackDisk() override;

  // Runs the backup with the options as ticked, then accepts the dialog.
  void runBackup();
  // Deletes the current history row after the question (pop-up item 1).
  void deleteHistoryRow();

  QCheckBox* skipDialogOption() const { return m_skip; }
  QCheckBox* webBackupOption() const { return m_web; }
  QLabel* statusLabel() const { return m_status; }
  QLabel* passwordWarning() const { return m_passwordWarning; }
  // Opens the password dialog, then shows or hides the warning.
  void setPassword();
  QTableView* historyGrid() const { return m_grid; }

  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void openHistory();
  void closeHistory();
  void showPopup(const QPoint& position);
  void showPasswordWarning();

  // BackupView
  void showProgress(const QString& format, int value, int maximum) override;
  void hideProgress() override;
  void showStatus(const QString& text) override;
  void hideStatus() override;
  QString chooseTarget(const QString& proposedPath) override;
  void showMessage(const QString& text) override;
  bool stopAsked() override { return m_stopAsked; }

  dbf::Table m_history;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
  QLabel* m_status;
  QLabel* m_passwordWarning;
  QProgressBar* m_progress;
  QCheckBox* m_skip;
  QCheckBox* m_web;
  QPushButton* m_ok;
  bool m_closed = false;
  bool m_toldDuringRun = false;  // the run of the backup showed a message
  bool m_running = false;
  bool m_stopAsked = false;  // Esc during the run
};
