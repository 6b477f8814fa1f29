#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The KT business line's telephony control as the system uses it: the
// login to the carrier, the lines of the account, the calls and text
// messages missed while no program listened, the control's own settings
// and joining screens, and its events. Every text is the carrier's, as it
// gives it. One thread only (an operation may wait on the carrier); events
// come through that thread's event loop.
class KtPcBiz {
 public:
  struct MissedCall {
    QString caller;
    QString callee;    // the line called
    QString sequence;  // the carrier's number of the call
    QString time;      // "YYYY-MM-DD HH:MM..." (year 1-4, month 6-7, day 9-10, time 12-16)
  };
  struct Message {
    QString caller;
    QString callee;
    QString text;
    QString sequence;
    QString time;
  };
  // time: when the call or message came, as the carrier's lists give it;
  // empty when the carrier does not say.
  struct CidEvent {
    QString caller, callee, result, callSequence, missedSequence;  // sCaller ... sMiSeqno
    QString time;
  };
  struct SmsEvent {
    QString caller, callee, message, sequence;  // sCaller, sCallee, sMessage, sSlSeqno
    QString time;
  };
  struct Events {
    std::function<void(const CidEvent&)> cid;    // OnEventCID
    std::function<void(const SmsEvent&)> sms;    // OnEventSMS
    std::function<void(int result)> connect;     // OnEventConnect
    std::function<void(int result)> login;       // OnEventLogin
    // The connection to the carrier was lost: a new login is needed.
    std::function<void()> connectionLost;
  };

  virtual ~KtPcBiz() = default;

  // The carrier's result code: 200 logged in, 405 wrong password, ...;
  // 500 when the carrier cannot be reached.
  virtual int login(int kind, const QString& authKey, const QString& userId, const QString& password) = 0;
  virtual void logout() = 0;
  // One text per line of the account; empty when none or unreachable.
  virtual QStringList lineList() = 0;
  virtual int missedCallCount(int kind) = 0;
  virtual QList<MissedCall> missedCalls(int kind, int start, int count) = 0;
  virtual void confirmMissedCall(const QString& sequence) = 0;
  virtual int messageCount(int kind) = 0;
  virtual QList<Message> messages(int kind, int start, int count) = 0;
  virtual void confirmMessage(const QString& sequence) = 0;
  // The control's own settings screen and its joining of a new member.
  virtual void showSettings() = 0;
  virtual void join(const QString& authKey) = 0;

  Events events;
};

// The control over the carrier bridge at address ("host:port";
// carrier_bridge.h): with no bridge there, login gives 500 and every list
// is empty.
std::unique_ptr<KtPcBiz> makeKtBridgeControl(const QString& address);
