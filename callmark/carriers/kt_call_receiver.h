#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/calls/call_recorder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KtPcBiz;

// The receiver of the KT business line: its control (kt_pc_biz.h) logs in
// with the account of this PC (carrier_accounts.h) when the line is used,
// and hands every call event and text message to the record slots. Calls
// take "q" + the carrier's sequence number as their key, so the later
// events of a call only change its mark ("B" for any result but 200 and
// 201).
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

  // The calls and messages missed while no program listened, each logged
  // once (recorder.RecordFetched) and confirmed to the carrier, newest
  // first as the carrier lists them from the last. Only when logged in.
  // The number of rows added. Engine failures throw Failure.
  int fetchMissed(CallRecorder& recorder);

  // The PC clock the calls are stamped with; the system clock unless set.
  void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

 private:
  void ensureControl(const QString& address);
  QString now() const;

  ControlFactory m_makeControl;
  Hooks m_hooks;
  std::function<QDateTime()> m_clock;
  std::unique_ptr<KtPcBiz> m_control;
  QString m_address;
  bool m_loggedIn = false;
};

// A time of the carrier's lists as "YYYY.MM.DD HH:MM".
QString ktListTime(const QString& time);
