#pragma once

#include <QString>

// The range of the book's two list reports, as the range dialog returns it,
// and the title and xBase condition made from it. Needs no window.

struct CashReceiptListRange {
  int kind = 0;                          // 1 day, 2 month, 3 period; 0 cancelled
  QString from;                          // the day, the month "YYYY.MM" or the first day
  QString to;                            // the period's last day
  QString option = QStringLiteral("A");  // "A" all, "N" not approved, "Y" approved
  QString idNo, item, customerNo;        // at most one not empty
};

// word (the list's name) and the range: "기간별 발행내역서 ( 월별: 2026.03 )".
QString cashReceiptListTitle(const QString& word, const CashReceiptListRange& range);

// The rows of range: the issue date of the kind, then the identification
// number (padded to SLEC04's width), the item (to SLEC17's) or the customer
// number (right-aligned in SLEC14's), then the approval option. Every value
// reaches the expression only as a literal (dbf::quoteLiteral), so
// Failure(InvalidArgument) for one that cannot be one.
QString cashReceiptListCondition(const CashReceiptListRange& range);
