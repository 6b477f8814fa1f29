#pragma once

#include "callmark/settings/caller_settings_pages.h"

#include <QDialog>

class CarrierConsoles;
class QTabWidget;

// The settings window TFormSLCallerSet (" 환경설정"): the caller-ID options
// on nine pages: basic options A and B, the device, the ports with the line
// names, the KT account, the LG U+ lines, the calls kept out of the log,
// the away notifier and the call window's look.
//
// It shows section SET of SLCALLER.INI with the settings window's defaults
// (caller_set_section.h) and the carriers' accounts (carrier_accounts.h).
// A stored password shows as an empty masked edit and stays as it is
// unless one is typed over it; F3 shows in clear what was typed this time
// in the KT password and the passwords of LG U+ lines 1 to 3, F4 masks them
// again.
//
// "   저장[F12]" (F12) writes everything and closes with Accepted; Esc or
// the close box closes with Rejected and writes nothing. Either way the
// window's position is kept ("SLCallerSet2"). A failure to read or write
// is shown in the program's message box; a failed save keeps the window
// open with what was typed.
//
// Pages 5 and 6 carry the carriers' consoles (carrier_consoles.h).
//
// Mutual exclusions, when a box is clicked: item 3 and item 8 of page 1
// exclude each other; the away notifier turns off the big window (item 5).
class TFormSLCallerSet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLCallerSet(QWidget* parent = nullptr);

  QTabWidget* pages() const { return m_pages; }
  const SettingsControls& controls() const { return m_controls; }
  CarrierConsoles* consoles() const { return m_consoles; }

  // Writes every value shown; false when a failure was shown instead.
  bool SaveSettings();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void loadSettings();
  void loadAccounts();
  CarrierAccounts typedAccounts() const;
  CarrierPasswords typedPasswords() const;
  void showPasswords(bool clear);
  void connectExclusions();
  void editMoreLineNames();

  SettingsControls m_controls;
  QTabWidget* m_pages = nullptr;
  CarrierConsoles* m_consoles = nullptr;
  bool m_shown = false;
};
