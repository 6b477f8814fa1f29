#pragma once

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
// User-interface thread only.
class CarrierConsoles : public QObject {
  Q_OBJECT

 public:
  CarrierConsoles(SettingsControls& controls, QWidget* window);
  ~CarrierConsoles() override;

  // Makes the controls for the bridges of accounts and logs the lines out.
  void open(const CarrierAccounts& accounts);
  void close();

  LgConsole* lgConsole() const { return m_lg.get(); }

 private:
  void connectKt();
  void connectLg();
  void ktLogin();
  void ktLogout();
  void ktLoginEvent(int result);
  void lgLogin();
  void lgLogout();
  void lgForward();
  void lgRefresh();

  SettingsControls& m_controls;
  QWidget* m_window;
  std::unique_ptr<KtPcBiz> m_kt;
  std::unique_ptr<LgConsole> m_lg;
  bool m_ktLoggedIn = false;
};
