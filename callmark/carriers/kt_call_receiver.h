#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/carriers/control_thread.h"
#include "callmark/carriers/reconnect_back_off.h"
#include "callmark/carriers/session_watch.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>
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
// (call_receiver.h), whatever holds the window. A connection that is lost
// is told at once in the caption and the status, and the login is tried
// again, after ReconnectBackOff's waits, until the bridge answers; so is a
// login the bridge did not answer (500).
//
// A session the carrier ends (its LOGIN event with any result but 200) is
// told the same way, with the carrier's reason. Any end but one for a login
// elsewhere is logged in again after the back-off's waits.
//
// The carrier keeps one session per account, the newest, and ends the older
// one with 301 when the account logs in elsewhere. Two PCs of the office may
// share the account: the program holding the session marks it in the data
// folder, beat by beat (session_watch.h), and the program whose session was
// taken watches that mark and takes the session back (logs in again) when
// the holder stops answering: stopped or killed, or never marking at all,
// as often as that happens. The last case alone is left after one take-back
// when the session is taken again within kTakenAgainWithin of it: a holder
// that marks nowhere this PC can see (another data folder, an earlier
// version) and takes its session back is alive, and the two PCs would pass
// the session back and forth; a settings save then logs in again. Every
// login is told to sessionBack, so the calls the carrier kept meanwhile are
// fetched.
//
// start() keeps a session whose settings did not change (a settings save
// changing nothing of the KT line loses no call to a logout).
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
    // Logged in (at the start, after a session taken back, a lost
    // connection made again, a changed setting): the calls the carrier
    // kept meanwhile are to be fetched.
    std::function<void()> sessionBack;
    // News for the status line that is no state of the line (the session
    // taken back; the data folder refusing the account's mark).
    std::function<void(const QString& text)> sessionNote;
  };
  // Makes the control for the bridge address of the settings.
  using ControlFactory = std::function<std::unique_ptr<KtPcBiz>(const QString& address)>;

  KtCallReceiver(ControlFactory makeControl, Hooks hooks);
  ~KtCallReceiver() override;

  // Logs out when logged in, then, when the KT line is used, logs in:
  // the caption shows the result; 200 logs in and sends the lines. Without
  // an authentication key the login counts as 504, the control not asked.
  // A session (logged in, being logged in again, or held elsewhere and
  // watched) whose account, password, key and bridge are those of the
  // settings now is kept as it is.
  void start() override;
  // Logs out when logged in.
  void stop() override;

  bool isLoggedIn() const { return m_loggedIn; }
  // Another program holds the session and this one watches it.
  bool isWatching() const { return m_watching; }
  static constexpr std::chrono::milliseconds kTakenAgainWithin{10 * 60'000};
  // How often the account's mark is beaten or read, and how long a holder
  // may stand still; SessionWatch::Timing's unless set.
  void setWatchTiming(SessionWatch::Timing timing) { m_watch.setTiming(timing); }
  // Whether, at the latest login, another program held the account until
  // then (so the time since the log's newest call was no time without a
  // session); invalid before a login.
  std::shared_future<bool> heldElsewhereAtLogin() const { return m_heldElsewhere; }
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
  // The account's mark says its holder no longer answers.
  void holderSilent(HolderJudgement::Verdict verdict);
  // The account's mark could not be read or written (empty: it can again).
  void markProblem(const QString& problem);
  void tell(const QString& text);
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
  bool m_watching = false;     // held elsewhere: the mark is watched
  bool m_takingBack = false;   // the next login takes back a session taken elsewhere
  bool m_takenAgain = false;   // taken again within kTakenAgainWithin of the last take-back
  bool m_gaveUp = false;       // watching, but a holder that marks nowhere here is left the session
  QElapsedTimer m_tookBack;    // since the last session taken back; invalid: none since start()
  QByteArray m_settings;       // what the session was started with (a hash: it holds the password)
  QString m_holder;            // this login's number in the mark
  std::shared_future<bool> m_heldElsewhere;
  SessionWatch m_watch;
  ReconnectBackOff m_backOff;
  std::unique_ptr<QTimer> m_retry;
};

// A time of the carrier's lists as "YYYY.MM.DD HH:MM".
QString ktListTime(const QString& time);
