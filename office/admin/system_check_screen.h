#pragma once

#include "office/admin/system_check.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// TFormSLSystem: the administrator's maintenance dialog of the data folder
// (" 시스템점검"): the general check, the operation history and the
// delete-all. The host creates it, sets the data folder, appends its own
// tables to the registry and shows it modally; the general check and the
// delete-all close it with result 1, "닫기[Esc]" with 2. Failures end the
// command with a message; none leaves the dialog.
class TFormSLSystem : public QDialog {
 public:
  explicit TFormSLSystem(QWidget* parent = nullptr);

  // The host's data folder.
  void setDataFolder(const QString& folder) { m_dataFolder = folder; }
  // True skips the period folders in the general check (the host sets false).
  void setSkipDatedFolders(bool skip) { m_skipDatedFolders = skip; }
  // Appends a table to the registry (made with the check's own 43 entries).
  void addTable(const QString& name, TableOpener open) { m_registry.append({name, open}); }
  const QList<SystemCheckEntry>& registry() const { return m_registry; }
  // Opens the audit log viewer with the host's restorer; without one the
  // button "작업이력 / 삭제자료복구" stays disabled.
  void setOperationHistory(std::function<void()> show);

  // The commands of the buttons "일반검사진행" and "모든자료삭제".
  void RunCheck();
  void ClearAll();

  // While the general check runs, Esc (or the close box) stops it after the
  // table at hand; while the delete-all runs, it waits for its end (a
  // data folder emptied in part is no state to leave).
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* makeCheckPage();
  QWidget* makeHistoryPage();
  QWidget* makeClearPage();
  void approvalTyped(const QString& text);
  void showElapsed();
  void setBusy(bool busy);

  QString m_dataFolder;
  bool m_skipDatedFolders = false;
  bool m_busy = false;
  bool m_stopAsked = false;  // Esc during the general check
  QList<SystemCheckEntry> m_registry = systemCheckRegistry();
  std::function<void()> m_showOperationHistory;
  QString m_approvalCode;
  QElapsedTimer m_started;
  QTimer m_elapsedTimer;

  QTabWidget* m_tabs = nullptr;
  QLabel* LabelTable = nullptr;
  QLabel* LabelShow = nullptr;
  QProgressBar* AdvSmoothProgressBarCheck = nullptr;
  QPushButton* BitBtnNormal = nullptr;
  QPushButton* BitBtnEvents = nullptr;
  QLineEdit* EditPassWord = nullptr;
  QPushButton* BitBtnClearOk = nullptr;
  QProgressBar* AdvSmoothProgressBarCls = nullptr;
  QPushButton* BitBtnCancel = nullptr;
};
