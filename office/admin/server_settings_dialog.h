#pragma once

#include "office/admin/server_settings.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// " 서버지정": the per-PC program settings (server_settings.h) in four tabs:
// basic settings, the data folder ("server path"), screen colours and the
// web backup. Opens on the server-path tab with the settings read; nothing
// is written before "저장[F12]" (then the dialog is accepted), and
// "저장취소[Esc]" or the close box discards every change (rejected). A
// failure to read or write the settings is shown in the OK box; a failed
// save keeps the dialog open.
//
// A changed data folder is saved only when it holds the system's tables,
// or when it is an empty folder and the user lets them be made there
// (acceptDataFolder(), data_folder_setup.h); a folder that is not there is
// named in the OK box. Otherwise nothing is saved, the old setting stays and
// the dialog stays open on the server path.
class TFormSLServer : public QDialog {
  Q_OBJECT

 public:
  // currentTitle: the application title, shown when no AppName is stored.
  explicit TFormSLServer(const QString& currentTitle, QWidget* parent = nullptr);

  // The settings as the controls hold them now.
  ServerSettings settings() const;
  // Writes settings() and accepts the dialog; false (dialog open) on a
  // failure or a data folder that is not taken.
  bool saveSettings();

 private:
  QWidget* basicTab();
  QWidget* serverTab();
  QWidget* colorTab();
  QWidget* backupTab();
  void showSettings(const ServerSettings& s);
  void setUserColor(quint32 bgr);
  void browseForServer();
  bool acceptServerName(const QString& serverName);
  void chooseColor();

  QTabWidget* m_tabs;
  QString m_shownServerName;
  QLineEdit* m_serverName;
  QLineEdit* m_appName;
  QCheckBox* m_appMode;
  QCheckBox* m_homePage;
  QCheckBox* m_autoSave;
  QCheckBox* m_dispFull;
  QCheckBox* m_dateShow;
  QCheckBox* m_autoBack;
  QLineEdit* m_siteCode;
  QRadioButton* m_colorModes[3];
  QLabel* m_colorBox;
  quint32 m_colorUser = 0xEBEBEB;
};
