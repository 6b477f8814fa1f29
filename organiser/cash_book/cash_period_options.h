#pragma once

#include <QString>

// The choices of the cash book's period list, as the scope dialog hands
// them over and the print keeps them.
struct CashPeriodOptions {
  QString fromDate{};  // "YYYY.MM.DD"
  QString toDate{};
  QString vat = QStringLiteral("1");  // "1" only VAT entries, "2" only others, "3" all
  bool noItemTotals = true;
  bool noRemarkTotals = true;
  bool noBalance = true;
  QString itemFilter{};  // empty: every item
  QString remarkFilter{};  // empty: every remark
};

// The dialog's remembered boxes, section "SLScope93" of the per-PC
// SLSTRING.INI: the three check boxes (NOSLB02, NOSLB03, NOSLB13, "Y" on),
// the VAT choice (BUGA; anything but "1" and "2" is "3") and the filter
// boxes as typed (SCOPE02, SCOPE03; "_" stands for an empty box).
struct CashScopeMemory {
  bool noItemTotals = true;
  bool noRemarkTotals = true;
  bool noBalance = true;
  QString vat = QStringLiteral("1");
  QString itemBox = QStringLiteral("_");
  QString remarkBox = QStringLiteral("_");
};

CashScopeMemory readCashScopeMemory();
void writeCashScopeMemory(const CashScopeMemory& memory);

// A filter box's text as the print takes it: empty when the box, trimmed,
// is "_" (or empty).
QString cashScopeFilter(const QString& box);
