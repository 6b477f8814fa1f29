#pragma once

#include "cms/members/link/bank_link_channel.h"
#include "cms/members/records/card_bills.h"

#include <QSet>
#include <QString>
#include <QStringList>

class RequestJournal;
struct BookingPlace;
struct CardReply;
struct JournalEntry;

// The card service's requests in the request journal (service "CARD",
// their bills named as card_bills.h says): a charge of a bill and the
// cancel of its approval, how each answer is kept in its row, how it is
// booked, and how a row left open is settled by the service's query.
// Every run that charges or cancels (the agreed-day run, the card cancel)
// books and settles through here, so a booking cut anywhere is completed
// by the next run on any PC, whatever kind of card request it was. Engine
// failures throw Failure. User-interface thread.

inline constexpr char16_t kCardChargeKind[] = u"charge";
inline constexpr char16_t kCardCancelKind[] = u"cancel";
// Who the card requests go out as: the service's host and the user ID
// every message carries (requestIdentity); its port may move. A charge or cancel open under
// another is never asked after or cancelled under this one.
QString cardRequestIdentity();
// Where the office sets the card service's host, as a message names it.
QString cardHostSetting();
// Declares to journal that the run's card requests go out under this PC's
// (cardRequestIdentity), the host kept whole for the messages that name it
// (same_service.h): RequestJournal::sendUnder.
void sendCardsUnderThisPc(RequestJournal& journal);
// What the charge of the card bill of document went out under, as the bill
// keeps it (or, where it keeps none, as the journal's charge does); empty
// when neither tells.
QString cardBillIdentity(const QString& dataFolder, const QString& document);

// "P1-000001", as the runs' reports name the bill of a document.
QString cardBillName(const QString& document);
// The key of a charge, and of the cancel of its approval: its date and
// sequence ("2024.05.07 000001"), then for a cancel the approval number.
QString cardRequestKey(const QString& date, const QString& sequence, const QString& approvalNo = {});

// What a card row keeps as its answer: Done, the amount the service
// charged (or whose approval it cancelled) with the masked card number and
// holder the history shows; not done, the reason.
struct CardAnswer {
  bool done = false;
  qint64 amount = 0;
  QString cardNo;  // masked
  QString holder;
  QString reason;  // not done
};
QString keepCardAnswer(const CardAnswer& answer);
CardAnswer cardAnswerKept(const JournalEntry& entry);

// The places a card row's booking writes for the answer it keeps, in order.
// A charge done: the payment history ("history", a row "11" under the
// charge's date and sequence), the member's total paid and last result
// ("member"), the bill ("bill": "11", the date, the sequence and the amount
// charged); not done: the bill ("15" with the reason). A cancel done: the
// bill of the month before when its arrears came into this one
// ("previous", "15"), the member ("member": the amount off the total paid,
// last result "16"), the history ("history", a row "16" of the amount
// taken back, dated the day of the request, under the sequence of the
// charge it takes back), the bill ("15", "승인취소",
// nothing withdrawn); not done: nothing. No place depends on the bill's due
// as it stands now: a booking writes what the service charged.
QList<BookingPlace> cardBookingPlaces(RequestJournal& journal, JournalEntry& entry);

// The highest sequence the journal holds a card request of date
// ("YYYY.MM.DD") under, whatever became of it; 0 when none.
int lastCardSequenceInJournal(RequestJournal& journal, const QString& date);

// Settles every card row the journal holds open, of every kind: an Opened
// row never went out and is closed; a Sending row is asked after (the
// query of its date and sequence) and booked, or stays open when the query
// cannot tell; an Answered or Finishing row is booked; a row set apart is
// named. A row another run holds is named and left.
class CardRequestSettler {
 public:
  CardRequestSettler(const QString& dataFolder, BankLinkNotifier notifier, RequestJournal& journal);

  struct Result {
    QStringList lines;  // "P1-000001: 이전 ..." per row it came to
    int charged = 0;    // charges booked as made
    int cancelled = 0;  // cancels booked as made
    int settled = 0;    // rows closed
    int open = 0;       // rows left open or apart (named)
    // The documents of the rows left open, apart or to another run, each
    // named and counted once.
    QSet<QString> leftOpen;
    int heldElsewhere = 0;
    bool noChannel = false;  // the service could not be reached: the rest was left
    bool stopAsked = false;
    // What the service holds under a row's key when it is not the row's
    // (another member's approval, another amount): the row is never booked
    // from it.
    QString notTheRows;
  };
  // Every open card row, or only those of document when it is given.
  Result settle(const QString& document = {});

  // Asks the service what it holds under the key of entry (a Sending
  // charge or cancel) and keeps its answer in the row; false when the
  // query cannot tell (the row stays open, noted).
  bool ask(JournalEntry& entry, Result& result);
  // Books the answer kept in entry and closes it.
  void book(JournalEntry& entry);
  // Books again the closed entry, whose bill was put back to before it.
  void bookAgain(JournalEntry& entry);

  // The sequence of a card row's key.
  static QString sequenceOf(const JournalEntry& entry);

 private:
  // Whether the approval the query answered carries the member number of
  // entry's bill (either blank: cannot tell, taken as its own).
  bool belongsToBill(const JournalEntry& entry, const CardReply& reply) const;

  QString m_dataFolder;
  BankLinkNotifier m_notifier;
  RequestJournal& m_journal;
};
