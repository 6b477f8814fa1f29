#pragma once

#include "companies/attachments/attachment_dialogs.h"
#include "office/callbacks/record_callbacks.h"
#include "messaging/labels/label_dialog_handover.h"
#include "shell/registry/screen_registry.h"
#include "shell/start/startup_settings.h"
#include "shell/window/main_commands.h"
#include "shell/window/main_record_screens.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class MailHandover;
class SmsHandover;
class SmsRouter;

// The main window of placeon: a bar at the top of the desktop with the main
// menu and the toolbar. Its caption shows the date, the program title and
// the user names; every command of the program goes through it to the
// screen that carries it out (main_commands.h). It owns the screens that
// live for the whole run (screen_registry.h), creates them when it is
// created, and keeps the data folder. Closing it ends the program.
//
// A failure of a command ends the command and is shown in the OK box.
// User-interface thread only.
class TFormMainIK : public QMainWindow, private MainCommandHost {
  Q_OBJECT

 public:
  explicit TFormMainIK(QWidget* parent = nullptr);
  ~TFormMainIK() override;

  // The data folder as last read by LoadStartupSettings.
  QString DataPath() const { return m_settings.dataPath; }

  // Reads the start-up settings again and rebuilds the caption, the
  // application title and the window state from scratch, then renames the
  // commands (ApplyCaptionModes). Run at the first show and after the
  // administration commands. Never throws: a settings file that cannot be
  // read is reported and its defaults are used.
  void LoadStartupSettings() override;

  // Renames the company, job-seeker and job-offer menus, items, toolbar
  // buttons and screens after the words of CORPMAIN.INI, iKSup.INI and
  // iKCli.INI in the per-PC settings folder. Never throws.
  void ApplyCaptionModes();

  // Runs the command of menu item component (main_commands.h), as its menu
  // item does. Failures are shown.
  void runCommand(const QString& component);

  // The action of a menu item or toolbar button, by component name; nullptr
  // when there is none.
  QAction* componentAction(const QString& component) const;

  // The screens of this run.
  ScreenRegistry& screens() { return m_screens; }

  // The SMS hand-over of the messaging screens; with one, the SMS command
  // hands it an empty request of mode "N". Not owned; must outlive the
  // window or be reset to nullptr. At start it is smsRouter().
  void setSmsHandover(SmsHandover* handover);
  SmsHandover* smsHandover() const { return m_smsHandover; }

  // The e-mail hand-over of the messaging screens, for the screens that
  // send mail. Not owned; must outlive the window or be reset to nullptr.
  void setMailHandover(MailHandover* handover) { m_mailHandover = handover; }
  MailHandover* mailHandover() const { return m_mailHandover; }

  // The router of this run's SMS requests, which the provider sender
  // screens register with when they are created.
  SmsRouter& smsRouter() { return *m_smsRouter; }

  // The label hand-over of the messaging screens, for the screens that print
  // mailing labels (the registers and the anniversary list): each request
  // shows the label dialog over this window.
  LabelHandover* labelHandover() { return &m_labelHandover; }

  // The routines this window lends to the screens: jumps to a record, the
  // business search, the seeker address and the record restorers.
  RecordCallbacks& recordCallbacks() { return m_recordCallbacks; }

  // The record attachments this window lends to the job-ledger screens:
  // their dialogs, and the picture window of the run.
  RecordAttachments& recordAttachments() { return m_attachments; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void installRoutines();
  void updateCommandStates();
  void setComponentCaption(const QString& component, const QString& caption);
  void startCallmarkProgram();
  void sendEmptySms();

  // MainCommandHost
  bool hasScreen(const QString& name) const override;
  bool hasDialog(const QString& name) const override;
  bool hasRoutine(const QString& name) const override;
  void showScreen(const QString& name, const QString& setup) override;
  QWidget* screenOf(const QString& name) const override { return m_screens.screen(name); }
  int runDialog(const QString& name) override;
  void runRoutine(const QString& name) override;
  void refuse(CommandRight right) override;

  StartupSettings m_settings;
  ScreenRegistry m_screens;
  QHash<QString, std::function<void()>> m_routines;
  std::unique_ptr<SmsRouter> m_smsRouter;
  SmsHandover* m_smsHandover = nullptr;
  MailHandover* m_mailHandover = nullptr;
  LabelDialogHandover m_labelHandover{this};
  MainRecordScreens m_recordScreens{*this};
  RecordCallbacks m_recordCallbacks;
  AttachmentDialogs m_attachments;
  bool m_shownOnce = false;
};
