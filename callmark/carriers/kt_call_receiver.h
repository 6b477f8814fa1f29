#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/carriers/control_thread.h"
#include "callmark/carriers/reconnect_back_off.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class KtPcBiz;
class QTimer;

// The receiver of the KT business line: its control (kt_pc_biz.h) logs in
// with the account of this PC (carrier_accounts.h) when the line is used,
// and hands every call event and text message to the record slots. Calls
// take "q" + the carrier's sequence number as their key, so the later
// events of a call only change its mark ("B" for any result but 200 and
// 201).
//
// The control lives and talks to its bridge on a thread of its own
// (control_thread.h): a slow bridge never holds the window or the serial
// ports, and each call and message is stamped and kept there as it comes
// (call_receiver.h), whatever holds the window. A connection that is lost is told at once in the caption and the
// status, and the login is tried again, after ReconnectBackOff's waits,
// until the bridge answers; so is a login the bridge did not answer (500).
//
// A session the carrier ends (its LOGIN event with any result but 200) is
// told the same way, with the carrier's reason. The carrier keeps one
// session per account, the newest: one ended because the account logged
// in elsewhere (301) is taken back once, after kTakeBackWait, since the
// PC that took it may have stopped with it (its calls would go nowhere);
// ended so again within kTakenAgainWithin of that, the other PC is alive
// and using it, and it is left there (the line says so) until the next
// start(), so two PCs never take one session back and forth. Any other
// end is logged in again after the back-off's waits.
//
// User-interface thread only.
class KtCallReceiver : public CallReceiver {
 public:
  struct Hooks {
    std::function<void(const IncomingCall& call)> recordCall;
    std::function<void(const IncomingSms& sms)> recordSms;
    // The call window's caption after a login.
    std::function<void(const QString& caption)> caption;
    // The account's lines after a login (the usage notice).
    std::function<void(const QStringList& lines)> lines;
    // The state of the connection, for the status line and the strip: a
    // text when it was lost, empty once it is back.
    std::function<void(const QString& text)> lineState;
  };
  // Makes the control for the bridge address of the settings.
  using ControlFactory = std::function<std::unique_ptr<KtPcBiz>(const QString& address)>;

  KtCallReceiver(ControlFactory makeControl, Hooks hooks);
  ~KtCallReceiver() override;

  // Logs out when logged in, then, when the KT line is used, logs in:
  // the caption shows the result; 200 logs in and sends the lines. Without
  // an authentication key the login counts as 504, the control not asked.
  void start() override;
  // Logs out when logged in.
  void stop() override;

  bool isLoggedIn() const { return m_loggedIn; }
  static constexpr std::chrono::milliseconds kTakeBackWait{30'000};
  static constexpr std::chrono::milliseconds kTakenAgainWithin{10 * 60'000};
  // The wait before a session another PC took is taken back; kTakeBackWait
  // unless set.
  void setTakeBackWait(std::chrono::milliseconds wait) { m_takeBackWait = wait; }
  // Whether a new login waits for its time after a lost connection.
  bool isReconnecting() const;

  // The calls and messages missed while no program listened, each kept on
  // this PC (recorder.keepFetched), to be logged once as every call is, and
  // confirmed to the carrier once kept, the last the carrier lists first.
  // Only when logged in. The number of calls kept anew; never throws.
  int fetchMissed(CallRecorder& recorder);

  // The PC clock the calls are stamped with when the carrier gives no
  // time; the system clock unless set.
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

 private:
  void ensureControl(const QString& address);
  void logIn();
  void connectionLost();
  // The carrier's LOGIN event: code ends the session unless it is 200.
  void sessionEnded(int code);
  void retryLater();
  void showCaption(const QString& result);
  // When a call came: the carrier's time when its event gives one (as its
  // lists do), else the PC clock's, "YYYY.MM.DD HH:MM".
  QString cameAt(const QString& carrierTime) const;

  ControlFactory m_makeControl;
  Hooks m_hooks;
  std::function<QDateTime()> m_clock;
  ControlThread m_thread;
  std::unique_ptr<KtPcBiz> m_control;  // made, used and deleted on m_thread
  QString m_address;
  QString m_userId;
  bool m_wanted = false;   // started with the line in use, not stopped since
  bool m_loggedIn = false;
  bool m_loggingIn = false;
  bool m_lost = false;     // the connection was lost and is not back yet
  std::chrono::milliseconds m_takeBackWait = kTakeBackWait;
  bool m_takingBack = false;  // the next login takes back a session taken elsewhere
  QElapsedTimer m_tookBack;   // since the last session taken back; invalid: none since start()
  ReconnectBackOff m_backOff;
  std::unique_ptr<QTimer> m_retry;
};

// A time of the carrier's lists as "YYYY.MM.DD HH:MM".
QString ktListTime(const QString& time);
