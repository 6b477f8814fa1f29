#pragma once

#include "cms/members/approval/approval_hooks.h"
#include "platform/net/peer_failure.h"

#include <QString>

struct CmsLogin;
struct JournalEntry;
class RequestJournal;

// The cancel of a request date: an empty request replaces the date's file
// at the service, a receipt check makes sure it holds nothing more (a list
// that still holds requests ends the cancel with the count), and then the
// day's rows go: members still waiting ("N2", "U2", "D2") back to planned,
// a history row "26" for each request still received ("23"), the request
// history of the date deleted. Members already approved or refused keep
// their state. A step that fails changes nothing. A date whose results
// were applied, in part too (requestDayResultsApplied), takes no cancel:
// the empty file would withdraw at the bank the requests they approved.
//
// The cancel is a request of the journal (service "BANK", document
// "DAY|<date>", kind "cancel"), under the date's lock as a send of the date:
// its row is opened before the empty request goes and marks the date's
// request history; a request that never left closes it unsent, one the
// service refused closes it not done. Once the empty request may have gone
// out, the date's receipt check answers it (settleDayCancel): while that
// answer is not known, the cancel stays open and holds the date, and
// nothing of the date is approved, refused or sent again.
//
// Run once per object. Table and file failures throw Failure.
// User-interface thread; the dialogue runs through awaitPeer.
class TSLCashBankCancel {
 public:
  explicit TSLCashBankCancel(ApprovalHooks hooks);

  QString date;  // "yyyy.mm.dd", set by the screen

  // Always 0; whether the cancel went through shows in the data.
  int Run();

 private:
  enum class Sent { Never, Refused, Out };
  Sent SendEmptyRequest(const CmsLogin& login, const net::StopFlag& stop);

  ApprovalHooks m_hooks;
};

// The journal's document of a request date: "DAY|<yyyy.mm.dd>".
QString requestDayDocument(const QString& date);

// Whether the cancel of a date (its journal row) withdrew at the bank every
// request of the date it found there: the bank held nothing of the date
// once it was booked.
bool cancelWithdrewTheDay(const JournalEntry& cancel);

// What became of the date's cancel the journal holds open:
//  - None: the journal holds no open cancel of the date;
//  - Withdrawn: the bank holds nothing of the date: the day's rows are
//    reverted as above and its open registration requests closed;
//  - Kept: the cancel never went out, or the bank refused it or still
//    holds the date's file: the date stands as it was;
//  - Open: its outcome is still not known (the receipt check could not be
//    had, or it was set apart): it stays open, named in a message.
enum class DayCancel { None, Withdrawn, Kept, Open };

// Settles the open cancel of date by the date's receipt check (or by the
// answer its row keeps). Every run that reads or writes the date's rows
// calls it first: the results, the send and a new cancel. REQUIRES: the
// caller holds the date's lock.
DayCancel settleDayCancel(const ApprovalHooks& hooks, RequestJournal& journal, const QString& date);
