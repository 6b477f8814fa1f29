/*
 * Proposes the code for a new record by adding one to the highest code in the ledger. Nothing is
 * reserved, so insertRecord looks the code up again under the table lock.
 */
#include "placement/records/record_numbering.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "placement/records/code_order.h"
#include "placement/records/ledger.h"
#include "foundation/records/record_renumbering.h"
#include "foundation/routines/number_routines.h"

CodeProposal nextRecordCode(const Ledger& ledger, dbf::Table& records) {
  QString last;
  {
    // Both guards end with this block, so the table has its own order and row back before the
    // proposal is built.
    CodeOrder byCode(records, ledger.codeField);
    dbf::ShowDeletedRows everyRow;
    records.goBottom();
    last = records.eof() ? renumberingCode(u"0") : records.text(ledger.codeField);
  }
  return {last, renumberingCode(xNextCode(last))};
}

CodeProposal NextOfferCode(dbf::Table& offers) { return nextRecordCode(jobOfferLedger(), offers); }

CodeProposal NextSeekerCode(dbf::Table& seekers) { return nextRecordCode(jobSeekerLedger(), seekers); }
