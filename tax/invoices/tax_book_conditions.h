#pragma once

#include <QString>

// The row conditions of the tax-invoice book (xBase expressions over
// SLTAX.DBF) built from its range dialogs. Texts the user typed reach a
// condition only as literals (dbf::quoteLiteral). Pure functions.

// A date choice of the range dialogs: 1 one day (from), 2 one month (from,
// "YYYY.MM"), 3 a period (from to to, both days included); the book's own
// range also has 4, no date.
struct TaxDateScope {
  int mode = 0;
  QString from;
  QString to;
};

// The issue lists' range (TFormSLScope43): the dates, the company (1 none,
// 2 the trade name SLTAX05, 3 the business number SLTAX04; text padded to
// the field's width) and the issue scope (1 all, 2 statements only:
// SLTAX21 "제외", 3 tax invoices only).
struct TaxReportScope {
  TaxDateScope dates;
  int companyMode = 1;
  QString companyText;
  int issueScope = 1;
};

// The report's title and row filter. byCompany: the list of one company
// (F10, "업체별 세금계산서 발행내역"), else the list by period (F9,
// "기간별 발행내역서"). Date mode 1 to 3 only. Failure(InvalidArgument) for
// a company text that cannot be quoted.
struct TaxReportFilter {
  QString title;
  QString filter;
};
TaxReportFilter taxReportFilter(const TaxReportScope& scope, bool byCompany);

// The book's range (TFormSLScope45): documents whose issue kind is not
// "제외", within the dates, and by the send scope: 1 all, 2 not yet at the
// e-tax service (SLTAX29 neither "연동완료" nor "발행완료"), 3 at the
// service (one of the two).
QString taxRangeCondition(const TaxDateScope& dates, int sendScope);
