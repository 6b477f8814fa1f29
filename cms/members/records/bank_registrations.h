#pragma once

#include <QMultiHash>
#include <QString>

// The bank's account registrations as the request journal keeps them: the
// service and kind of their rows, the key each goes out under, and the
// payer numbers they went out under. The journal is the office's own (never
// taken from an archive), so the numbers it names stay known when every
// member row that held them is gone.

inline constexpr char16_t kBankService[] = u"BANK";
inline constexpr char16_t kBankRegisterKind[] = u"register";

// The journal key of a member's bank request:
// "<date>|<payer>|<kind>|<row>|<name>", the request date, the payer number,
// the request kind ("N", "U", "D"), the record number of the row the
// request wrote in the date's rows (DOCMEM/m<yyyymmdd>.DBF) and the
// member's name as the request carried it. A request is settled from that
// row alone: an earlier request of the same payer and date (an approval, a
// refusal kept from an earlier file) has a row of its own. The name tells
// people which member the bank holds when the member's row is gone (a
// restore of an older archive). Keys written before the row was kept read
// "<date>|<payer>" (kind empty, row 0), before the name was kept without it.
struct BankRequestKey {
  QString date;  // "yyyy.mm.dd"
  QString payer;
  QString kind;
  qint64 row = 0;
  QString name;  // cut to kNameWidth bytes, without the key's separators

  // The most CP949 bytes of the name a key keeps: the key and what the
  // request went out under share the journal's key field.
  static constexpr int kNameWidth = 16;

  QString text() const;
  static BankRequestKey read(const QString& key);
};

// Every payer number a bank registration of dataFolder's journal went out
// under (or was opened for: whether it left is the journal's to settle),
// trimmed, each with the customer numbers (SLCMS01, trimmed) it was
// registered for. None when the folder has no journal; the journal is never
// made here. Engine failures throw Failure (Busy while a run holds the
// journal alone).
QMultiHash<QString, QString> registeredPayerNumbers(const QString& dataFolder);
