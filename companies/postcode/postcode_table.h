#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The writes of the postcode-table screen on POSTCODE.DBF (layout in
// postcode_book.h), on a dataset the screen opened with xOpenPOSTCODE. The
// table is shared: every write locks its row first, writes it and commits
// after unlocking. Failures of the engine throw Failure (Busy when another
// user holds the row past the lock time-out; nothing is written then).
// User-interface thread only.

// The fields the user types.
struct PostcodeEntry {
  QString zipCode;
  QString sido;
  QString gugun;
  QString dong;
  QString bunji;
  QString ddd;
};

// The cursor's row, trimmed but for ZIPCODE and DDD (as stored); all empty
// at the end.
PostcodeEntry readPostcodeEntry(const dbf::Table& table);

// Writes entry over the cursor's row, as typed, with ETC built from it
// (buildPostcodeEtc). The area code is what the entry holds.
void writePostcodeEntry(dbf::Table& table, const PostcodeEntry& entry);

// The question asked before the cursor's row is deleted: its ZIPCODE, two
// line breaks, its ETC, two line breaks and "확실히 삭제하겠습니까?".
QString postcodeDeleteQuestion(const dbf::Table& table);

// Rebuilds DDD (postcodeAreaCode of the stored province and the first six
// bytes of GUGUN) and ETC (buildPostcodeEtc) of every live row, in one pass
// in natural order. Rows that already hold both are not written. Before a
// row whose record number leaves 1 when divided by 99, progress is told
// the record number. The order and the row of the cursor are put back,
// also when a Failure ends the pass; rows written before it stay written.
void rebuildPostcodeTable(dbf::Table& table, const std::function<void(qint64 recNo)>& progress);
