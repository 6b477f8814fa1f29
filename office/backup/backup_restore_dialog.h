#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// " 자료복구": choose a backup archive ("백업파일 열기[F5]"), see its entries,
// and restore it into the data folder ("복구하기[F12]", enabled only for the
// administrator). The OK box tells how the restore ended (backup_restore.h):
// the dialog is accepted only when the archive was restored whole; a
// refused or undone restore rejects it, so the caller deletes no index
// files. While a restore runs, Esc (or "작업완료[Esc]", or the close box)
// stops it before the data folder is touched, and the dialog stays open;
// no other archive is chosen and no second restore starts meanwhile. The
// main window shows it modally. User-interface thread only.
class TFormSLBackHard : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLBackHard(QWidget* parent = nullptr);

  // Takes path as the chosen archive: shows it, lists its entries and
  // enables the restore for the administrator. An archive that cannot be
  // read is told in the OK box.
  void openArchive(const QString& path);
  // Asks (xAsk) whether to replace the data folder's data with the chosen
  // archive's, naming its date; on Yes restores it and closes the dialog,
  // on No leaves everything as it is and the dialog open. When neither the
  // PC's archive password nor the built-in one opens the archive, the
  // password is asked for until one opens it or none is given.
  void restoreArchive();
  // Replaces the question for the password (a box to type it in); tests
  // answer it. nullopt: none given.
  void setPasswordAsker(std::function<std::optional<QString>()> asker) { m_askPassword = std::move(asker); }

  QListWidget* entryList() const { return m_entries; }
  QPushButton* restoreButton() const { return m_ok; }
  QLabel* statusLabel() const { return m_status; }

  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* notice();
  void chooseArchive();
  // Asks for the password of an archive that the PC's passwords do not
  // open; nullopt when the user gives none.
  std::optional<QString> askPassword();

  std::function<std::optional<QString>()> m_askPassword;

  QString m_startFolder;
  QString m_archive;
  QListWidget* m_entries;
  QLabel* m_status;
  QProgressBar* m_progress;
  QPushButton* m_ok;
  bool m_running = false;
  bool m_stopAsked = false;  // Esc during the restore
};
