#pragma once

#include "cms/billing/cards/card_requests.h"
#include "cms/billing/cards/day_buckets.h"
#include "cms/members/link/bank_link_channel.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TCardComm;
class RequestJournal;

// The agreed-day charge run of the card members: the month's chargeable
// card bills of the ticked days charged one by one through TCardComm, each
// result written into the bill, the member and the payment history.
// Engine failures throw Failure. User-interface thread only.

// What the collection screen hands the run.
struct CardRunInput {
  QString dataFolder;
  QString chargeDate;    // today, "YYYY.MM.DD"
  QString lastSequence;  // the highest sequence used today as the screen saw it; "" none
  QString period;        // "YYYYMM"
  bool single = false;   // one member only
  QString payerNo;       // BCMS02 (single)
  QString discriminator; // BCMS23 (single)
};

// The error text an earlier version of the run left on a failed bill whose
// charge went out without a valid reply and whose later query could not
// tell whether it was approved. Nothing writes it now (the journal keeps
// such a charge); a bill that holds it is settled by the service's query
// before a run charges it anew.
inline constexpr char16_t kCardReplyUnknown[] = u"응답확인필요";
// The error text of a bill whose charge found no connection.
inline constexpr char16_t kCardNoConnection[] = u"통신오류";

// The filter of the single-member run ("" for all bills): payer number and
// discriminator as literals.
QString cardBillFilter(const CardRunInput& input);

// A sequence as the service takes it: six digits, "000001".
QString cardSequenceText(int sequence);

// A card bill the run charges: method "3", state "10" or "15", not excluded.
bool isChargeableCardBill(const dbf::Table& bills);

// The month's chargeable card bills per agreed day.
DayBuckets countCardDays(const CardRunInput& input);

// The highest sequence number handed to the card service on date
// ("YYYY.MM.DD"): among the month's card bills charged that day and the
// day's card charges in SLCMSP.DBF (which keeps those of other months and
// of cancelled charges); 0 when none.
int lastCardSequence(const QString& dataFolder, const QString& period, const QString& date);

// The lock a charge run holds for its whole length, so that two runs (on
// two PCs) never hand the service the same sequence number. Taken without
// waiting; released when the object goes (or the process ends). Its file
// (SLCARD.LCK in the data folder) also keeps the last number handed out and
// its day, so that a number of any month's run, answered or not, is never
// handed out again that day. Anything but a plain file in the file's place
// (a link, a pipe, a folder) and file errors throw Failure(IoError).
class CardRunLock {
 public:
  explicit CardRunLock(const QString& dataFolder);
  ~CardRunLock();
  CardRunLock(const CardRunLock&) = delete;
  CardRunLock& operator=(const CardRunLock&) = delete;

  bool isHeld() const { return m_held; }

  // The last number handed out on date ("YYYY.MM.DD"); 0 for none.
  // REQUIRES: isHeld().
  int lastHandedOut(const QString& date);
  // The day the last number was handed out on ("YYYY.MM.DD"); empty when
  // none is noted. REQUIRES: isHeld().
  QString lastDay();
  // Notes sequence as handed out on date, before it goes to the service.
  void noteHandedOut(const QString& date, int sequence);

 private:
  // The day and the number noted, or nothing.
  QStringList noted();

  QFile m_file;
  bool m_held = false;
};

struct CardRunResult {
  int successes = 0;
  int failures = 0;
  int unsettled = 0;  // bills not charged because an earlier charge is not settled
  int skipped = 0;    // bills another run was charging
  int settled = 0;    // charges of earlier runs this run settled
  // Per bill the run touched (earlier charges it settled among them):
  // "P1-000001: ...".
  QStringList documents;
  bool stopped = false;    // by the user, between two bills
  bool noChannel = false;  // the card channel could not be opened
};

// The run's closing line: "성공(2),  실패(1)" (bills not charged because an
// earlier charge is unsettled count as failed), and why it ended early when
// the card channel could not be opened.
QString cardRunSummary(const CardRunResult& result);
// The closing line, then what happened to each bill, one a line; what
// happened to many bills alike is one line with their count and the first
// of them.
QString cardRunReport(const CardRunResult& result);
// Whether the report holds news beyond the grid's: earlier charges settled,
// bills passed over unsettled or held by another run.
bool cardRunHasNews(const CardRunResult& result);

class CardChargeRun {
 public:
  // notifier: shows the card channel's numbered messages.
  CardChargeRun(CardRunInput input, BankLinkNotifier notifier);

  // Called before each bill row with the rows done and the rows in all;
  // false stops the run there (the screen pumps its events in it).
  std::function<bool(qint64 done, qint64 total)> Progress;

  // First settles every card request earlier runs left open, charges and
  // cancels alike (card_requests.h), then charges the chargeable bills of the ticked
  // days, each through the request journal: a bill whose last charge is
  // not settled, or that another run holds, is passed over and named; a
  // due of 0 or less is never sent. Sequences follow the highest the day's
  // bills, history, journal and lock file hold. REQUIRES: lock is held on the data
  // folder. The run ends before the next bill when
  // Progress says so or the user stopped the wait for the service, and at
  // once when the card channel cannot be opened: the channel has shown its
  // message for that bill, and it is not shown again for every other one.
  CardRunResult run(const DayBuckets& buckets, CardRunLock& lock);

 private:
  struct Bill;
  void chargeBill(Bill& bill, CardRunResult& result);
  void sendCharge(Bill& bill, const QString& document, CardRunResult& result);
  void settleUnknown(Bill& bill, const QString& document, CardRunResult& result);
  // Takes note of how an exchange ended: a stop asked for, no channel.
  void noteExchange(const TCardComm& comm);
  void noteAsked(const CardRequestSettler::Result& asked);

  CardRunInput m_input;
  BankLinkNotifier m_notifier;
  CardRunLock* m_lock = nullptr;
  RequestJournal* m_journal = nullptr;
  CardRequestSettler* m_settler = nullptr;
  QSet<QString> m_leftOpen;  // CardRequestSettler::Result::leftOpen of the run's settling
  int m_sequence = 0;
  bool m_stopAsked = false;
  bool m_noChannel = false;
};
