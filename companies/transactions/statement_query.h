#pragma once

#include <QString>

#include <optional>

// What the transaction statement prints: its title and the filter of the
// rows, from the range the user chose (TFormSLScope01). Every typed text
// (dates, item, note) enters the expression only as a literal made by
// dbf::quoteLiteral. Thread-safe.

struct StatementScope {
  int mode = 0;       // 0 cancelled, 1 one day, 2 one month, 3 a date range, 4 all dates
  QString dateFrom{};   // the day "YYYY.MM.DD", the month "YYYY.MM" or the range's first day
  QString dateTo{};     // the range's last day
  QString itemText{};   // the item to match; blank for every item
  QString noteText{};   // a text the note contains; blank for any note
};

struct StatementQuery {
  QString title;       // "거래내역서 ( " + the owner's name, the range, " )"
  QString expression;  // the owner's rows in the range
};

// The owner's rows: ( SLLST01 = "{ownerKey}" ).
QString statementBaseExpression(const QString& ownerKey);

// The statement of ownerName's rows (key ownerKey) in scope; none for mode
// 0 (cancelled) or a mode outside 1 to 4. The item is padded with blanks
// to the 52 bytes of its field, so it matches that item exactly and not
// the items that begin with it; the note is trimmed and looked for
// anywhere in the note. Failure(InvalidArgument) for a typed text that
// cannot be quoted (one holding all three quote characters, or a
// character CP949 cannot hold).
std::optional<StatementQuery> statementQuery(const QString& ownerName, const QString& ownerKey,
                                             const StatementScope& scope);
