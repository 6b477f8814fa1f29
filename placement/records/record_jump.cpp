/*
 * Moves a ledger table to the record with a given code and names the telephone field that matches
 * the caller's number. The pending edit is settled first, because moving the table would take it
 * off the row being edited. The offer and seeker entry points differ only in the ledger they pass.
 */
#include "placement/records/record_jump.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "placement/records/code_order.h"
#include "placement/records/ledger.h"

namespace {

// Lets numbers match however they are punctuated: "02-123-4567" and "021234567" compare equal.
QString digitsOf(QStringView text) {
  QString digits;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

bool seekLive(const Ledger& ledger, dbf::Table& records, const QString& code) {
  CodeOrder byCode(records, ledger.codeField);
  if (!records.seek(code) || !fieldHolds(records, ledger.codeField, code)) return false;
  // Without this call the table goes back to the row it had, which is what the early return above
  // relies on.
  byCode.keepRow();
  return true;
}

}  // namespace

QString matchingPhoneField(const Ledger& ledger, const dbf::Table& records, const QString& phone) {
  const QString wanted = digitsOf(phone);
  // An empty number must stop here, or it would equal the first blank telephone field.
  if (wanted.isEmpty() || records.eof()) return {};
  for (const QString& field : ledger.phoneFields)
    if (digitsOf(records.text(field)) == wanted) return field;
  return {};
}

JumpOutcome goToLedgerRecord(const Ledger& ledger, dbf::Table& records, const QString& code, const QString& phone,
                             const std::function<bool()>& savePending) {
  JumpOutcome outcome;
  if (!savePending()) return outcome;
  outcome.done = true;
  outcome.found = seekLive(ledger, records, storedCode(code));
  outcome.phoneField = matchingPhoneField(ledger, records, phone);
  return outcome;
}

JumpOutcome GoToOffer(dbf::Table& offers, const QString& code, const QString& phone,
                      const std::function<bool()>& savePending) {
  return goToLedgerRecord(jobOfferLedger(), offers, code, phone, savePending);
}

JumpOutcome GoToSeeker(dbf::Table& seekers, const QString& code, const QString& phone,
                       const std::function<bool()>& savePending) {
  return goToLedgerRecord(jobSeekerLedger(), seekers, code, phone, savePending);
}
