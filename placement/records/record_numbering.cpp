#include "records/record_numbering.h"

#include "dbf/environment.h"
#include "dbf/table.h"
#include "records/code_order.h"
#include "records/ledger.h"
#include "routines/number_routines.h"
#include "routines/text_routines.h"

namespace {

constexpr int kCodeWidth = 10;

}  // namespace

CodeProposal nextRecordCode(const Ledger& ledger, dbf::Table& records) {
  QString last;
  {
    CodeOrder byCode(records, ledger.codeField);
    dbf::ShowDeletedRows everyRow;
    records.goBottom();
    last = records.eof() ? xPadLeft(u"0", kCodeWidth) : records.text(ledger.codeField);
  }
  return {last, xPadLeft(xNextCode(last).trimmed(), kCodeWidth)};
}

CodeProposal NextOfferCode(dbf::Table& offers) { return nextRecordCode(jobOfferLedger(), offers); }

CodeProposal NextSeekerCode(dbf::Table& seekers) { return nextRecordCode(jobSeekerLedger(), seekers); }
