#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/carriers/control_thread.h"
#include "callmark/carriers/reconnect_back_off.h"
#include "callmark/settings/carrier_accounts.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class LgOpenApi;
class QTimer;

// The receiver of the LG U+ internet lines: one control per line
// (lg_open_api.h), logged in for every line the settings mark as used when
// the lines are used. A ring whose ISDIAL item is "0" (a call coming in)
// is handed to the record slot with the line's number as its label; every
// other event text is ignored. Lines that log in at the start are told in
// the call pane; one refused stays silent.
//
// The controls live and talk to their bridge on a thread of their own
// (control_thread.h), where each call is stamped and kept as it rings. A line whose connection is lost is told to lineState
// (the status line and the strip), and logged in again, after
// ReconnectBackOff's waits, until the bridge answers.
//
// User-interface thread only.
class LgCallReceiver : public CallReceiver {
 public:
  struct Hooks {
    std::function<void(const IncomingCall& call)> recordCall;
    std::function<void(const QStringList& lines)> note;  // for the left call pane
    // The state of the connection, for the status line and the strip: a
    // text when a line's was lost, empty once every line is back.
    std::function<void(const QString& text)> lineState;
  };
  using ControlFactory = std::function<std::unique_ptr<LgOpenApi>(const QString& address)>;

  LgCallReceiver(ControlFactory makeControl, Hooks hooks);
  ~LgCallReceiver() override;

  // Logs out the lines logged in, then logs in every line in use; lines
  // whose bridge, numbers and passwords are those of the settings now keep
  // their sessions.
  void start() override;
  void stop() override;

  bool isLoggedIn() const;
  bool isLoggedIn(int line) const { return m_loggedIn[line - 1]; }
  // The number of the line as stored, its calls' label.
  QString label(int line) const;

  // Dials number, blanks and dashes removed, on this PC's own line; nothing
  // before the lines were started.
  void dial(const QString& number);

  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

 private:
  void ensureControls(const QString& address);
  // Logs in the lines in use not logged in; the start's logins are told in
  // the call pane. True when every one is in.
  bool logInLines(bool starting);
  void connectionLost(int line);
  void retry();
  // On the controls' thread: a ring of an incoming call is stamped and kept
  // there, then recorded on the owner's.
  void ring(int line, const QString& text);

  ControlFactory m_makeControl;
  Hooks m_hooks;
  std::function<QDateTime()> m_clock;
  ControlThread m_thread;
  // Made, used and deleted on m_thread.
  std::array<std::unique_ptr<LgOpenApi>, kLgLineCount> m_controls;
  std::array<bool, kLgLineCount> m_loggedIn{};
  std::array<bool, kLgLineCount> m_used{};
  std::array<QString, kLgLineCount> m_passwords;
  bool m_wanted = false;
  bool m_loggingIn = false;
  ReconnectBackOff m_backOff;
  std::unique_ptr<QTimer> m_retry;
  // Each line's number as stored; the controls' thread reads them under
  // the mutex.
  std::array<QString, kLgLineCount> m_labels;
  mutable QMutex m_labelsMutex;
  QString m_address;
  int m_ownLine = 0;
  QByteArray m_settings;  // what the lines were started with (a hash: it holds the passwords)
};

// A phone number as the carriers take it: blanks and dashes removed.
QString lineNumber(const QString& number);
