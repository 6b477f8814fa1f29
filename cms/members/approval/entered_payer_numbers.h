#pragma once

#include "cms/members/approval/bank_held_requests.h"

#include <QString>

#include <functional>
#include <optional>

// The payer number of a member entered anew (its customer has no member
// row: put back by hand after a restore of an older archive, or left out of
// a month's replacing import and brought back) where the bank holds it
// already. The bank keeps a member by its payer number: under a second
// number the same account would be registered, and withdrawn, twice. So a
// member whose customer the journal holds as registered at the bank takes
// that number, and one whose account and holder a registration of a
// customer no member row holds carries is refused naming it (the person
// entered under another customer number). The member screen's save and the
// member import ask here before they hand out a number.

struct EnteredPayer {
  QString payer;    // the number the member takes: the bank's, or as given (empty: one is to be handed out)
  QString refusal;  // why the entry cannot be stored; empty when it can
};

// What the bank holds, read from the journal at the first question (a
// folder without a journal holds nothing). Engine failures throw Failure;
// Failure(Busy) while a run holds the journal alone. Not thread-safe.
class EnteredPayerNumbers {
 public:
  // hasMember: whether the member table holds a row of a customer
  // (SLCMS01, trimmed).
  EnteredPayerNumbers(QString dataFolder, std::function<bool(const QString& customer)> hasMember);

  // The number of a member entered anew as customer with the payer number
  // given (blank: none given) and account: the bank's number when the bank
  // holds customer (a blank one takes it; another is refused, naming it),
  // a refusal naming the customer and number the bank holds the account
  // and holder under when no member row keeps that customer, otherwise
  // given as it is.
  EnteredPayer payerFor(const QString& customer, const QString& given, const QString& account, const QString& holder);

 private:
  QString m_dataFolder;
  std::function<bool(const QString&)> m_hasMember;
  std::optional<BankRegistrationRows> m_rows;
  std::optional<RequestDayAnswers> m_days;
};
