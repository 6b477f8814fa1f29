#pragma once

#include "messaging/sms/sender/sms_provider_link.h"
#include "messaging/sms/sender/sms_send_rules.h"

#include <QString>

#include <functional>
#include <memory>

class RecipientTable;

// The progress of a group loop, as the screen shows it.
class SmsProgress {
 public:
  virtual ~SmsProgress() = default;
  // Shows position; false once the user has stopped the loop.
  virtual bool step(int position) = 0;
};

// What the send command needs of the screen beyond what its link gets.
class SmsSendHost : public SmsLinkHost {
 public:
  // A progress window titled title, up to maximum; it closes when freed.
  virtual std::unique_ptr<SmsProgress> startProgress(const QString& title, int maximum) = 0;
  // Reads the balance again into the labels.
  virtual void refreshBalance() = 0;
  // Closes the screen (after a successful send, when so ticked).
  virtual void closeScreen() = 0;
};

// The form as the send command reads it.
struct SmsSendForm {
  SmsOutgoing message;     // the left pane and the values both panes share
  QString recipient;       // xEditTo
  QString label;           // the name of the list's first entry, else xEditTo
  bool twoPane = false;
  QString textRight;       // MemoMessageR
  QString senderRight;     // xEditFromR
  QString recipientRight;  // xEditToR
  bool closeAfterSuccess = false;  // CheckBoxDown
};

// The message one recipient of a group gets, by its key and the message
// typed (a request's OnMessage).
using SmsMessageOfKey = std::function<QString(const QString& key, const QString& message)>;

// The send command of the sender screen: the provider's own questions
// (SmsProviderLink::prepareSend), then the checks of the left pane and its
// single or group send, then, with two panes, the checks and the single
// send of the right pane, which goes out even when the left pane failed.
//
// A single send shows the provider's result message; then, when the screen
// is to close after a success and it succeeded, it closes, else the
// balance is read again. The left pane of two is quiet about success (the
// right pane's outcome follows) but tells its failure.
//
// A group send reaches the entries marked ' ' (and '*' unless repeats are
// left out), in order: one by one with a progress window that can stop it,
// each with its personalised message (the per-key message first, then
// ".NAME" and ".DATE"); or, for a profile with batches, in batches of the
// same message. Then the link's summary and a balance refresh.
class SmsSendCommand {
 public:
  SmsSendCommand(SmsProviderLink& link, SmsSendHost& host, const RecipientTable& recipients, bool skipRepeats,
                 SmsMessageOfKey messageOfKey);

  // True when every pane that was to go out went out without a failure;
  // false when a check or the provider refused, a send failed, or the user
  // stopped a group.
  bool run(const SmsSendForm& form);

 private:
  bool sendPane(const SmsOutgoing& message, const SmsAddressee& to, const SmsSendForm& form, bool quietSuccess);
  bool sendGroup(const SmsOutgoing& message);
  SmsGroupTally sendOneByOne(const SmsOutgoing& message);
  SmsGroupTally sendInBatches(const SmsOutgoing& message, int batchSize);
  bool refused(const SmsPaneForm& pane, bool right);

  SmsProviderLink& m_link;
  SmsSendHost& m_host;
  const RecipientTable& m_recipients;
  bool m_skipRepeats;
  SmsMessageOfKey m_messageOfKey;
  SmsScreenProfile m_profile;
};
