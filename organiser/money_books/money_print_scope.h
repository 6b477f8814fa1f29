#pragma once

#include <QString>

// The date scope of a money-book print and what it makes of it: the title
// and the filter of the rows. Plain logic, no windows.

struct MoneyPrintScope {
  enum Kind { Cancelled = 0, Day = 1, Month = 2, Period = 3 };
  int kind = Cancelled;
  QString from{};  // the day "YYYY.MM.DD", the month "YYYY.MM" or the period's first day
  QString to{};    // the period's last day
  QString item{};  // the bank book's item; blank: every item
};

// "일별 " / "월별 " / "기간별 " + bookWord + " ( " + the scope + " )".
QString moneyPrintTitle(const QString& bookWord, const MoneyPrintScope& scope);

// The filter of the rows within scope (SLB01 equal to the day, beginning
// with the month, or between the period's ends, both included), of its
// item (SLB02) when not blank and of the book's picked key (SLB03) when
// not blank. Every value reaches the expression only as a quoted literal
// (dbf::quoteLiteral), so a quote typed in the item is searched for;
// Failure(InvalidArgument) for a text no literal can hold.
QString moneyPrintFilter(const MoneyPrintScope& scope, const QString& filterKey);
