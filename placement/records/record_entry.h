#pragma once

#include <QMap>
#include <QString>

namespace dbf {
class Table;
}
struct Ledger;

// A job-seeker or job-offer record as its screen holds it in the record
// panel: what the save writes, and what a screen shows of the current row.

// Field name -> text as it stands in its edit ("ILY03" -> "홍길동").
using RecordFields = QMap<QString, QString>;

struct RecordEntry {
  QString code;         // the code edit's text (ILM01 / ILY01)
  RecordFields fields;  // every field the save writes from an edit (Ledger::entryFields)
  bool mailing = true;  // "D.M 발송" ticked
  bool sms = true;      // "문자발송" ticked
  QString memo;         // the memo's lines, separated by '\n'
};

// The current row of records (a ledger table) as its screen shows it: the
// code as stored, every entry field trimmed, each box ticked unless its
// flag is "0", and the memo from the record's memo file in the data folder
// (none: empty). Failure(IoError) when the memo file cannot be read.
// REQUIRES: records stands on a row.
RecordEntry readRecordEntry(const Ledger& ledger, const dbf::Table& records);
