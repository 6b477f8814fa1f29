#pragma once

#include "office/callbacks/sms_handover.h"

#include "platform/dbf/table_model.h"

#include <QString>
#include <QStringList>

// The counsellors of the agency (ILN.DBF, opened by xOpenILN): one row per
// counsellor, nothing unique and nothing validated. The ledgers keep a
// counsellor's name as text, so a row is deleted with its deleted flag
// alone, and no audit row is written for these rows.
//
// Writes lock their row first; a lock that cannot be had within the
// engine's lock time-out stops the write with Failure(Busy), and nothing of
// that row is written. Every failure of the engine throws Failure.
// User-interface thread only (the settings are read from SLSTRING.INI).

// One counsellor as the screen edits it. Texts as typed; readCounsellor()
// gives the fields as stored.
struct CounsellorRecord {
  QString number;      // ILN01
  QString registered;  // ILN02, "YYYY.MM.DD" as typed
  QString name;        // ILN03
  QString postcode;    // ILN31
  QString address;     // ILN32, the administrative part
  QString detail;      // ILN33
  QString phone;       // ILN34
  QString mobile;      // ILN35
  QStringList spare = QStringList(6);  // ILN41 to ILN46
  bool leftOutOfGroupSms = false;      // ILN49 "0"
  QString memo;                        // ILN88
};

// The master screen's grid: number, date, name (kept light blue whatever
// the order), telephone, mobile, the computed "문자" over ILN49 ("제외" for a
// row left out of group messages), postcode, address and the six free
// fields. The picker's grid: every field, ILN01 to ILN88.
QList<dbf::GridColumn> counsellorScreenColumns();
QList<dbf::GridColumn> counsellorPickerColumns();

// The current row's fields as stored (padded); an empty record at the end.
CounsellorRecord readCounsellor(const dbf::Table& table);

// A typed counsellor number as stored: trimmed, ASCII letters in capitals,
// right-justified with blanks to 10 characters.
QString counsellorNumberText(QStringView typed);

// The search key ILN65: name, telephone and mobile joined by ",", every
// blank removed, ASCII letters in capitals (the table cuts it to 38).
QString counsellorSearchKey(QStringView name, QStringView phone, QStringView mobile);

// Writes record into the current row: locks it, sets every field (the
// number through counsellorNumberText, ILN49 "0" or "1", ILN65 the search
// key), commits and unlocks. Failure as described above, and as
// Table::setText() for a character CP949 cannot hold.
void writeCounsellor(dbf::Table& table, const CounsellorRecord& record);

// The question asked before the current row is deleted.
QString counsellorDeleteQuestion(const dbf::Table& table);
// Locks the current row, sets its deleted flag, unlocks and commits.
void deleteCounsellor(dbf::Table& table);

// The picker's filter for a typed search text: the text trimmed, in
// capitals, as a literal (dbf::quoteLiteral) contained in ILN65; empty for
// a blank text. Failure(InvalidArgument) for a text that cannot be quoted.
QString counsellorSearchFilter(QStringView typed);

// The SMS requests of the master screen: to the counsellor of the current
// row (mode "P", name and mobile as stored, even when the row is left out of
// group messages), and to every counsellor of table (mode "A"), leaving out
// the rows whose ILN49 is "0".
TxSMS counsellorSmsToOne(dbf::Table& table);
TxSMS counsellorSmsToAll(dbf::Table& table);

// The master list's order in SLSTRING.INI ("IKDriver"/"SORT"): 1 number,
// 2 registration date, 3 name. A stored value that is none of these gives 1.
int readCounsellorOrder();
void writeCounsellorOrder(int order);

// Whether the picker lists by name ("IKDriverTable"/"NAMESORT", default "Y").
bool readPickerNameOrder();
void writePickerNameOrder(bool byName);
