#pragma once

#include "callmark/carriers/control_thread.h"
#include "callmark/carriers/lg_console.h"

#include <QObject>

#include <memory>

class KtPcBiz;
struct CarrierAccounts;
struct SettingsControls;

// The consoles of pages 5 and 6 of the settings window, on controls of the
// window's own (not the call window's): page 5 logs the KT account in and
// out and shows the results; page 6 logs the LG U+ lines in and out, shows
// each line's state and dials, picks up, rejects, holds, records and sets
// call forwarding. A password edit left empty stands for the stored
// password. Nothing lasts beyond the window: closing logs out the KT
// account when this window logged it in, and the LG U+ lines.
//
// The controls live and talk to their bridges on a thread of their own: a
// slow or silent bridge keeps the window painting and callmark's ports and
// lines logging calls while a command waits. A command pressed while
// another waits is ignored.
//
// User-interface thread only.
class CarrierConsoles : public QObject {
  Q_OBJECT

 public:
  CarrierConsoles(SettingsControls& controls, QWidget* window);
  ~CarrierConsoles() override;

  // Makes the controls for the bridges of accounts and logs the lines out.
  void open(const CarrierAccounts& accounts);
  void close();

 private:
  // Runs work with the controls on their thread; false (nothing run) while
  // another command waits.
  bool onControls(const std::function<void()>& work);

  void connectKt();
  void connectLg();
  void ktLogin();
  void ktLogout();
  void ktLoginEvent(int result);
  void lgLogin();
  void lgLogout();
  void lgForward();
  void lgShow(const std::array<LgConsole::LineView, kLgLineCount>& views, bool anyLoggedIn);

  SettingsControls& m_controls;
  QWidget* m_window;
  ControlThread m_thread;  // outlives the controls, which are deleted on it
  bool m_waiting = false;
  std::unique_ptr<KtPcBiz> m_kt;
  std::unique_ptr<LgConsole> m_lg;
  bool m_ktLoggedIn = false;
};
