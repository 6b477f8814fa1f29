/*
 * Finds the day's row that a bank request wrote, and gathers the registrations of one date that
 * are still open in the journal.
 */
#include "cms/members/approval/bank_request_key.h"

#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "foundation/journal/request_journal.h"

using namespace approval;

bool seekRequestRow(dbf::Table& day, const BankRequestKey& key) {
  if (key.row > 0) {
    // A record number past the table's end finds nothing.
    if (key.row > day.recordCount()) return false;
    day.go(key.row);
    return !day.isDeleted() && day.text(u"DMEM02").trimmed() == key.payer &&
           day.text(u"DMEM13").trimmed() == key.kind;
  }
  int rows = 0;
  qint64 only = 0;
  seekDayRow(day, key.payer, [&] {
    ++rows;
    only = day.recNo();
    // False lets the search run on, so a second row of the payer is counted too and the key is
    // then turned down as ambiguous.
    return false;
  });
  if (rows != 1) return false;
  day.go(only);
  return true;
}

QList<JournalEntry> openBankRegistrations(RequestJournal& journal, const QString& date) {
  QList<JournalEntry> open;
  for (const JournalEntry& entry : journal.unsettled(QString::fromUtf16(kBankService)))
    if (entry.request.kind == QStringView(kBankRegisterKind) && entry.state != RequestState::Apart &&
        BankRequestKey::read(entry.request.key).date == date)
      open.append(entry);
  return open;
}
