#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The filters of the consultation log: its three views, the two history
// views of the current entry and the quick search. Every value taken from
// a row or a typed text enters an expression only as a literal made by
// dbf::quoteLiteral; a text no literal can hold (all three quote
// characters, or a character CP949 cannot hold) throws
// Failure(InvalidArgument) with the quoting's message, never a broken
// filter.

enum class FrontView { All, Open, Done };

// No filter, SLFRONT77 <> "완료", SLFRONT77 = "완료".
QString frontViewFilter(FrontView view);

// The rows of customerNo as stored in SLFRONT10 (right-aligned in 10).
QString sameCustomerFilter(const QString& customerNo);

// Whether phone and mobile, as shown, name a number to look for: together,
// trimmed, at least 7 characters.
bool isSearchablePhone(const QString& phone, const QString& mobile);

// The rows whose phone equals phone or whose mobile equals mobile, both as
// stored (14 characters). A blank number looks for nothing: it would match
// every row without one.
QString samePhoneFilter(const QString& phone, const QString& mobile);

// The rows of table, under its filter as it stands, whose memo (SLFRONT88)
// holds text, as an expression of their record numbers ("RECNO() = n"
// joined by ".or."; ".F." for none): the engine's expressions do not read
// memo fields. The cursor is put back on its row. Engine failures throw
// Failure.
QString memoRowsFilter(dbf::Table& table, const QString& text);

// The quick search's scopes.
enum class FrontSeekScope { CustomerPhoneSubject = 1, Date, Counsellor, Memo };

// The quick search's expression for text in scope, followed by
// " .and. " + viewFilter when viewFilter is not empty:
// 1 text without blanks and "-" in SLFRONT65, 2 text trimmed in SLFRONT01,
// 3 text without blanks in SLFRONT03. Scope 4, the memo, is searched
// through memoRowsFilter with the text without blanks, table standing under
// viewFilter.
QString frontSeekFilter(FrontSeekScope scope, const QString& text, const QString& viewFilter, dbf::Table& table);
