#pragma once

#include <QString>

// The goods settings of the batch receipt issue, keys of section SET of
// this PC's SLCashBill.INI (collection_settings.h): GCode and GBuru go only
// to the sale hook, GName names the item of an invoice line and of a cash
// receipt, GSpec is the invoice line's item standard (규격), and GDate "Y"
// dates an invoice on the bill's withdrawal date instead of today.
//
// Every call reads or writes the file afresh. Failures of the file throw
// Failure(IoError); a text the file cannot hold throws
// Failure(InvalidArgument) and writes nothing. User-interface thread only.
struct ReceiptGoods {
  QString GCode = QStringLiteral("CMS");
  QString GName = QStringLiteral("관리비");
  QString GSpec = QStringLiteral("'");
  QString GBuru = QStringLiteral("'");
  bool GDate = false;  // stored "Y" / "N"

  bool operator==(const ReceiptGoods&) const = default;
};

// The settings, the defaults above for missing keys.
ReceiptGoods readReceiptGoods();

// Writes the five keys.
void saveReceiptGoods(const ReceiptGoods& goods);
