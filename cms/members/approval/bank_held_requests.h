#pragma once

#include "cms/members/records/bank_registrations.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace dbf {
class Table;
}

// What the bank holds of the members' account requests, as the request
// journal keeps it. The journal is the office's own and no restore takes it
// from an archive, so a member put back to before a request the bank took
// is booked from the journal, never sent again, and a member the bank holds
// whose row the put-back tables lack is named.

// The answers a registration's row keeps: the file went in with the
// member's row accepted; the results approved it (an earlier send settled);
// the reply or the results refused it (followed by the service's text).
inline const QString kBankReceivedAnswer = QStringLiteral("파일 접수");
inline const QString kBankApprovedAnswer = QStringLiteral("승인");
inline const QString kBankRefusedAnswer = QStringLiteral("거절 ");

// The account a registration's file carried, as the bank holds it once it
// took the file: the bank ("03 기업은행", or its code alone where the row had
// no room for the name), the account number without blanks, the holder and
// the birth or business number, each trimmed.
struct SentAccount {
  QString bank, account, holder, birth;

  QString bankCode() const { return bank.left(2); }
  // Whether the member's account (SLCMS42-SLCMS45 as stored) is this one:
  // the bank by its code, the number without blanks and dashes.
  bool isHeldBy(const dbf::Table& member) const;
};
// The account of the day's request row at the cursor (DMEM07-DMEM10).
SentAccount sentAccountOf(const dbf::Table& day);

// The answer a registration's row keeps: word ("파일 접수", "승인"),
// followed by "|" and the account the file carried, so that the journal
// alone tells what the bank holds of the member; word alone when the
// account cannot be kept whole (a "|" in it, or past the row's field).
QString bankAnswer(const QString& word, const SentAccount& account);
// The account a registration's answer keeps; none for a row that keeps
// none (a refusal, a settle by hand, a row of an earlier version).
std::optional<SentAccount> accountOfBankAnswer(const QString& answer);

enum class BankHeld {
  None,      // never went in, refused, withdrawn by a cancel of its date, or not known
  Received,  // the bank took it; its results may still come
  Approved,  // the bank approved it
};

// The places of the booking of what the bank holds of a member's request,
// by the answer entry keeps: the member moves from planned ("N1", "U1",
// "D1") to sent ("N2" ...) or approved ("11"; "12" and its termination
// date) on the request's date, and is not sent again; a request the bank
// does not hold writes nothing, and the member goes with the next file.
QList<BookingPlace> bankRequestPlaces(const QString& dataFolder, const JournalEntry& entry);

// The answers the day's rows of the request dates keep (DOCMEM), read as
// the journal's registrations need them: each request's own row ("21"
// approved by the results, "25" refused) tells what the bank made of a
// request the journal holds only as received. Reads only: a date without
// rows is none. One date's table is open at a time. Engine failures throw
// Failure.
class RequestDayAnswers {
 public:
  explicit RequestDayAnswers(QString dataFolder);
  ~RequestDayAnswers();
  RequestDayAnswers(const RequestDayAnswers&) = delete;
  RequestDayAnswers& operator=(const RequestDayAnswers&) = delete;

  // What the row the request of key wrote says, while it still holds its
  // payer and kind.
  struct Row {
    QString state;  // DMEM11: "23", "25", "21"
    SentAccount account;
  };
  std::optional<Row> rowOf(const BankRequestKey& key);

 private:
  QString m_dataFolder;
  QString m_date;  // of the table open
  std::unique_ptr<dbf::Table> m_day;
};

// A registration the bank holds, of the journal's trusted rows.
struct HeldRegistration {
  JournalEntry entry;
  BankRequestKey key;
  QString customer;  // SLCMS01 of its document, trimmed
  BankHeld held = BankHeld::None;
  std::optional<SentAccount> account;  // as the file carried it, when the row keeps it

  // The registration ended the member at the bank (an approved
  // termination): the bank holds nothing of it now.
  bool terminated() const { return held == BankHeld::Approved && key.kind == u"D"; }
};

// The bank's account registrations the journal keeps (service "BANK",
// kind "register"), read once, with the cancels of their dates; only rows a
// seal vouches for count. Nothing when the folder has no journal (it is
// never made here). Engine failures throw Failure.
class BankRegistrationRows {
 public:
  explicit BankRegistrationRows(const QString& dataFolder);
  explicit BankRegistrationRows(RequestJournal& journal);

  // The registration under payer (trimmed) the bank holds last: the last
  // one it took that no cancel of its date withdrew and that the request's
  // own day row does not show refused (days: "25"); Approved where the
  // answer or the day row ("21") says so. None when the bank holds none.
  std::optional<HeldRegistration> lastHeldOfPayer(const QString& payer, RequestDayAnswers& days) const;
  // The same of customer's registrations (SLCMS01, trimmed), under any
  // payer number.
  std::optional<HeldRegistration> lastHeldOfCustomer(const QString& customer, RequestDayAnswers& days) const;
  // The registration a member entered anew as customer, with account
  // (number and holder), meets: customer's last registration the bank
  // holds, else the last one held under any payer number whose file carried
  // the same account number and holder; none when the bank holds none (or
  // only a termination).
  std::optional<HeldRegistration> registrationFor(const QString& customer, const QString& account,
                                                  const QString& holder, RequestDayAnswers& days) const;
  // Every payer number of a registration, in the order of their last
  // registrations; every customer likewise.
  QStringList payers() const;
  QStringList customers() const;
  // Whether the bank took a registration of request date that no cancel of
  // the date withdrew since, by the journal's answers alone.
  bool tookRequestsOf(const QString& date) const;
  // Whether a registration of customer is still open (its run books it).
  bool holdsOpen(const QString& customer) const { return m_openCustomers.contains(customer.trimmed()); }

 private:
  void read(RequestJournal& journal);
  std::optional<HeldRegistration> lastHeldOf(const QList<JournalEntry>& rows, RequestDayAnswers& days) const;
  std::optional<HeldRegistration> heldOf(const JournalEntry& entry, RequestDayAnswers& days) const;
  // Whether a cancel of date after entry withdrew the date's requests.
  bool withdrawnByACancel(const JournalEntry& entry, const QString& date) const;
  // The payer of each account ("<number>|<holder>") the bank holds last,
  // made at the first question.
  const QHash<QString, QString>& payersByAccount(RequestDayAnswers& days) const;

  QHash<QString, QList<JournalEntry>> m_byPayer;     // in the order written
  QHash<QString, QList<JournalEntry>> m_byCustomer;  // in the order written
  QHash<QString, JournalEntry> m_lastCancel;         // of each request date
  QSet<QString> m_openCustomers;
  mutable std::optional<QHash<QString, QString>> m_payersByAccount;
};
