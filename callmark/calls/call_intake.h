#pragma once

#include "callmark/calls/call_key.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/incoming_call.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// Which calls stay out of the log, and the labels of the lines.
struct RecordingRules {
  bool ignoreWithheld = false;  // calls without a number leave no trace
  bool ignoreShort = false;     // numbers shorter than 3 characters leave no trace
  bool markSpam = false;        // numbers under 8 characters are logged with the memo "스팸"
  QHash<QString, QString> lineNames;  // line_labels.h
};

// A call or text message as it was kept the moment it arrived.
struct KeptCall {
  // Its entry in the spool; empty without a spool, and for a call the
  // rules keep out of the log.
  QString entry;
  CallRow row;
  bool ignored = false;     // the rules keep it out of the log: no entry, no row
  bool carrierKey = false;  // the carrier gave its key: a later event of a logged call may bring it again
  bool laterEvent = false;  // a call of its key waits in the spool already
  bool looksUp = false;     // its number is long enough to look the caller up
  // What was dropped or replaced in its outside texts, for the event log
  // and the status line; the call is kept all the same.
  QStringList problems;
};

// The first step of every call and text message: what the receivers hand
// in becomes the row the log will hold, stamped with the time it came and
// its key, and kept in the spool (call_spool.h) before anything else is
// asked, the data folder least of all. It runs on the receiver's own
// thread, where neither a data folder that does not answer nor a busy
// window holds it; the rest of the recording (the caller's lookup, the
// log, the pop-up) follows on the user interface (call_recorder.h).
//
// Outside texts never stop a call: characters the log cannot hold (and
// control characters) are dropped from the number, the line label, the key
// and a message, and named in problems; a number left empty is a withheld
// one. A date-time that is not a real date and time ("YYYY.MM.DD HH:MM")
// is replaced by the clock's, also named.
//
// Thread-safe.
class CallIntake {
 public:
  CallIntake();

  void setRules(const RecordingRules& rules);
  RecordingRules rules() const;
  // The clock of new keys, of arrival times and of replaced date-times; the
  // system clock unless set.
  void setClock(std::function<QDateTime()> clock);
  QDateTime now() const;
  // Where calls are kept (not owned; it must outlive the intake); null:
  // nowhere, the recording writes them straight into the log.
  void setSpool(CallSpool* spool);
  CallSpool* spool() const;

  // Keeps a call: a withheld number or a short one may be ignored by the
  // rules; a number of 8 characters or more is to be looked up, a shorter
  // one never (its memo "스팸" when the rules mark those).
  KeptCall keep(const IncomingCall& call);
  // Keeps a text message; its caller is to be looked up whatever the
  // number's length.
  KeptCall keep(const IncomingSms& sms);
  // A new key for a call the program logs itself (a copied call).
  QString newKey();
  // Whether a call of callKey was kept here lately (the last
  // kKeysRemembered calls of the run).
  bool keptKey(const QString& callKey) const;
  static constexpr std::size_t kKeysRemembered = 10'000;
  // dateTimeText when it is a real date and time, else the clock's, which
  // problems then names.
  QString realDateTime(const QString& dateTimeText, QStringList& problems) const;

 private:
  QString addToSpool(const CallRow& row);
  void rememberKey(const QString& callKey);

  mutable QMutex m_mutex;
  RecordingRules m_rules;
  std::function<QDateTime()> m_clock;
  CallKeyMaker m_keys;
  CallSpool* m_spool = nullptr;
  QSet<QString> m_keptKeys;
  std::deque<QString> m_keptOrder;  // the keys of m_keptKeys, oldest first
};

// text without the characters the log cannot hold and the control
// characters but CR, LF and tab; what went is named in problems, under
// what (the kind of text), unless problems is null.
QString usableCallText(const QString& text, const QString& what, QStringList* problems);

// A carrier's call key as the log stores it (usableCallText, its trailing
// blanks dropped, cut to the log's width), so that the log, the spool and
// the grid know a call by the same key.
QString usableCallKey(const QString& key, QStringList* problems);

// The memo of a text message: its sender's name, then the message with
// CR LF line ends.
QString smsMemo(const QString& name, const QString& message);

// The text of a message with every LF that no CR precedes turned into CR LF.
QString withCrLfLineEnds(const QString& text);
