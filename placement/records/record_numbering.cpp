#include "records/record_numbering.h"

#include "dbf/environment.h"
#include "dbf/table.h"
#include "records/code_order.h"
#include "records/ledger.h"
#include "records/record_renumbering.h"
#include "routines/number_routines.h"

CodeProposal nextRecordCode(const Ledger& ledger, dbf::Table& records) {
  QString last;
  {
    CodeOrder byCode(records, ledger.codeField);
    dbf::ShowDeletedRows everyRow;
    records.goBottom();
    last = records.eof() ? renumberingCode(u"0") : records.text(ledger.codeField);
  }
  return {last, renumberingCode(xNextCode(last))};
}

CodeProposal NextOfferCode(dbf::Table& offers) { return nextRecordCode(jobOfferLedger(), offers); }

CodeProposal NextSeekerCode(dbf::Table& seekers) { return nextRecordCode(jobSeekerLedger(), seekers); }
