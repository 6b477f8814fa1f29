#pragma once

#include "messaging/sms/sender/sms_screen_profile.h"

#include <QString>
#include <QStringList>

#include <optional>

// The sender screen (sms_sender_screen.h) is one screen for every SMS
// provider; what is a provider's own (its account, its calls, its result
// codes, its pages, its questions before a send) sits behind this
// interface, one link per provider. The screen runs the steps common to
// all (showing, kept texts, counter, checks, the group loop, summaries,
// two panes, send-at-once) and calls the link where the provider decides.
//
// A provider plugs in by deriving its link from SmsProviderLink, starting
// its profile from the preset of its screen (sms_screen_profile.h), and
// having the program create its screen once at start,
//   SmsSenderScreen(std::make_unique<MunjaneLink>(...)),
// registered with the SMS hand-over (SmsRouter::registerScreen) under its
// provider numbers. Tests drive the screen over a scripted link.
//
// A link talks to the user only through the SmsLinkHost it is handed: its
// messages are suppressed while the screen is quiet (a send-at-once),
// its questions are always asked. Network and component errors are the
// link's to catch and turn into failed results; a Failure a link throws
// ends the screen's command with its message. All calls come on the
// user-interface thread; a link awaits its peer through awaitPeer
// (foundation/net/peer_wait.h), and a send whose request went out without an answer is
// reported as unknown, not as failed.

// The kind chosen on the screen. A link may send an MMS without a picture
// as a long text (LMS).
enum class SmsKind { Sms, Mms };

// One message as the screen hands it over: the form's values as typed.
// Each link reads them its own way (the digits of a number, xMessageText
// of the text, its reservation format).
struct SmsOutgoing {
  SmsKind kind = SmsKind::Sms;
  QString title;    // xEditHead
  QString text;     // the message pane, lines joined with CR LF
  QString picture;  // the attached picture's path; empty: none
  bool reserved = false;  // "예약전송"
  QString date;     // xEditDate, "YYYY.MM.DD"
  QString time;     // xEditTime, "HH:MM"
  QString sender;   // xEditFrom (the right pane's: xEditFromR)
};

// Who one send goes to.
struct SmsAddressee {
  QString phone;     // a single send: xEditTo (xEditToR) as typed; a group: the entry's phone
  QString label;     // the recipient's name, or what stands for it
  int sequence = 0;  // 0 for a single send; in a group the entries sent so far, this one included
};

// What one send (or one batch) came to.
struct SmsSendResult {
  bool ok = false;
  QString message;   // the provider's result message for the user; empty: none
  int accepted = 0;  // a batch: the numbers the provider accepted
  // The request went out and no answer came: the provider may have taken
  // it (ok is false, and message says to check before sending again).
  bool unknown = false;
};

// What a group send came to, for its summary.
struct SmsGroupTally {
  int planned = 0;        // entries the group was to reach
  int sent = 0;           // entries handed to the provider (in batches: numbers posted)
  int failed = 0;         // entries the provider refused
  int unknown = 0;        // entries (in batches: numbers) sent without an answer: they may have gone
  int accepted = 0;       // batches: the sum of the accepted counts
  int repeatsLeftOut = 0; // repeats left out (0 when repeats were sent)
  int numbersRefused = 0; // entries of the list left out: not a mobile number
  bool batched = false;   // sent in batches: accepted counts what went
  bool stopped = false;   // the user stopped the loop
  QStringList failures;   // batches: the result message of each failed batch
};

// The balance labels.
struct SmsBalance {
  QString cost;   // LabelCost
  QString price;  // LabelDanga
  QString count;  // LabelCount
};

// What the screen lends its link.
class SmsLinkHost {
 public:
  virtual ~SmsLinkHost() = default;
  // Shows text in the OK box, unless the screen is quiet.
  virtual void tell(const QString& text) = 0;
  // Asks question in the Yes/No box (even when quiet); true for Yes.
  virtual bool ask(const QString& question) = 0;
  // True while a send-at-once runs.
  virtual bool quiet() const = 0;
  // Puts the focus into the title (a check that refused a blank title).
  virtual void focusTitle() = 0;
  // Selects "예약전송" on the screen (a question that turned an immediate
  // send into a reserved one).
  virtual void selectReserved() = 0;
  // Puts balance into the balance labels (a login that brings it along).
  virtual void showBalance(const SmsBalance& balance) = 0;
};

class SmsProviderLink {
 public:
  virtual ~SmsProviderLink() = default;

  // The screen this link's provider has. Read once, when the screen is
  // built.
  virtual SmsScreenProfile profile() const = 0;
  // The window's title now (a link whose caption depends on the chosen
  // provider number or an address setting): here the profile's.
  virtual QString caption() const { return profile().caption; }

  // --- Filling, showing and closing --------------------------------------

  // A request filled the screen for providerNo ("1" to "5"; the screen of
  // providers 1 and 2 serves both).
  virtual void providerChosen(const QString& providerNo) { Q_UNUSED(providerNo); }
  // First thing when the screen is shown (a registration test, reading the
  // account). False: no login at this showing.
  virtual bool prepareShow(SmsLinkHost& host) {
    Q_UNUSED(host);
    return true;
  }
  // The screen was closed.
  virtual void screenClosed() {}

  // --- Account and pages ---------------------------------------------------

  // Logs in with the account of the settings; with announce, says so on
  // success. Failures are told through host. True on success.
  virtual bool login(SmsLinkHost& host, bool announce) = 0;
  // The account's ID, shown after "전송정보 / "; empty before a login.
  virtual QString accountId() const = 0;
  // Whether group sends leave repeated numbers out (the settings' DUPE).
  // Not asked of a profile with its own repeat box.
  virtual bool skipRepeats() const = 0;
  // Whether command may be enabled after a successful login (a provider
  // whose recharge depends on a setting); here always.
  virtual bool commandAllowed(SmsCommand command) const {
    Q_UNUSED(command);
    return true;
  }
  // Reads the balance; on failure tells host and gives nothing (the labels
  // stay).
  virtual std::optional<SmsBalance> refreshBalance(SmsLinkHost& host) = 0;
  // What the balance button shows after a refresh.
  virtual QString balanceReport() const = 0;
  // Runs a page command (Payment, Result, Manage, System, Home).
  virtual void runCommand(SmsCommand command, SmsLinkHost& host) = 0;

  // --- Sending ----------------------------------------------------------------

  // Before the screen's own checks: the provider's questions and checks
  // (and a login when it wants one). May change message for this send (a
  // picture dropped, a reservation taken, a title made up). False: nothing
  // is sent, and the link has said why.
  virtual bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) = 0;
  // One message to one addressee.
  virtual SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) = 0;
  // Before a group send of planned entries (a balance test, a picture
  // uploaded once). False: nothing is sent, and the link has said why.
  virtual bool beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) {
    Q_UNUSED(message);
    Q_UNUSED(planned);
    Q_UNUSED(host);
    return true;
  }
  // A profile with batchSize > 0 sends its groups this way: one message to
  // up to batchSize phones.
  virtual SmsSendResult sendBatch(const SmsOutgoing& message, const QStringList& phones) {
    Q_UNUSED(message);
    Q_UNUSED(phones);
    return {};
  }
  // The summary shown after a group send (standardGroupReport() builds the
  // common one from its first line).
  virtual QString groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const = 0;
};
