#pragma once

#include <QString>

namespace dbf {
class Table;
}
struct Ledger;

// The code a new record is proposed: the last code in code order plus one.
struct CodeProposal {
  QString lastCode;  // as stored; "         0" for an empty table (the screen shows it beside "LastNo")
  QString nextCode;  // xNextCode of the last code, right-aligned with blanks to 10
};

// The next code of records (the ledger's table, open through its opener).
// The last code is taken over every row, deleted ones included, from the
// code tag's last key (no scan): a deleted record's code is never handed
// out again, since its placements, CMS member and calls would pass to the
// new record and its restore would be refused for good. The table keeps its
// order, filter and row. Engine failures throw Failure.
CodeProposal nextRecordCode(const Ledger& ledger, dbf::Table& records);

// The record screens' numbering: ILY.DBF and ILM.DBF.
CodeProposal NextOfferCode(dbf::Table& offers);
CodeProposal NextSeekerCode(dbf::Table& seekers);
