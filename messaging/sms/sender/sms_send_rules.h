#pragma once

#include "messaging/sms/sender/sms_screen_profile.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct RecipientEntry;
struct SmsGroupTally;

// The rules of the sender screen that need no window.

// The To field of a group: "단체발송(" + count + ")".
QString groupRecipientText(int count);
// Whether a To field names a group (begins with "단체발송").
bool isGroupRecipient(const QString& to);

// A message pane's text as its counter counts it (and a provider that
// counts padded lines sends it).
QString smsCountedText(const QString& text, SmsCounting counting);
// The byte count of a message pane's text, as the counter shows it.
int smsCounterBytes(const QString& text, SmsCounting counting);

// The pane's text a phrase keeps in one line (SMSMSG).
QString keptPhraseLine(const QString& text, const SmsScreenProfile& profile);

// The pane's text rewrapped by "PACK": its trimmed lines joined and cut
// into lines of 16 bytes (xMemoWrap), joined with CR LF.
QString packedText(const QString& text);

// The title a loaded phrase gives: its first 90 bytes without CR and LF.
QString titleOfPhrase(const QString& phrase);

// A group message for entry: when message holds ".NAME" or ".DATE" (in any
// letter case), every ".NAME" becomes the entry's name and then every
// ".DATE" its date text, both trimmed; otherwise message unchanged.
QString smsPersonalised(const QString& message, const RecipientEntry& entry);

// One pane of the form, as its send checks see it.
struct SmsPaneForm {
  QString sender;     // xEditFrom (xEditFromR)
  QString text;       // the message pane
  QString recipient;  // xEditTo (xEditToR)
};

// The first of the send checks that pane fails, as its message; none when
// it passes. right: the right pane's wording (and its sender is only
// required not to be blank). A left pane whose recipient names a group
// passes the recipient check.
std::optional<QString> smsPaneRefusal(const SmsScreenProfile& profile, const SmsPaneForm& pane, bool right);

// The messages of a group send that went: in batches what the provider
// accepted, one by one those it answered without refusing.
int smsDelivered(const SmsGroupTally& tally);

// The first line of a group's summary: done + " ( " + the messages that
// went + " )", or, when none went, a plain line saying so (or, when some
// may have gone without an answer, that nothing is known to have gone).
QString smsGroupHeadline(const QString& done, const SmsGroupTally& tally);

// The lines telling how many messages went without an answer and that the
// provider's record must be checked before sending them again; empty when
// every request was answered.
QString smsUnknownResultsLine(const SmsGroupTally& tally);

// The line telling how many entries were left out for not being a mobile
// number; empty when none was.
QString smsRefusedNumbersLine(const SmsGroupTally& tally);

// The refusal of a reserved send for date ("YYYY.MM.DD") and time
// ("HH:MM"), as its message; none when they name a real moment that is not
// before now (to the minute).
std::optional<QString> smsReservationRefusal(const QString& date, const QString& time, const QDateTime& now);

// The summary of a group send as most providers show it: the headline
// (smsGroupHeadline of done), then the repeats left out, the failures (a
// part that does not apply leaves its line empty), the numbers refused
// (only when some were) and where to look for the results, one per line.
QString standardGroupReport(const QString& done, const SmsGroupTally& tally);
