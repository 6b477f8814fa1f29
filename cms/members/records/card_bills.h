#pragma once

#include <QString>

namespace dbf {
class Table;
}

// How the card service's requests in the request journal name the bill
// they are about. The card runs write these rows; the members' books read
// them too, since a card booking writes the member's total paid. Engine
// failures throw Failure.

inline constexpr char16_t kCardService[] = u"CARD";
inline QString cardServiceName() { return QString::fromUtf16(kCardService); }

// The journal's name of a bill: its month, payer number and discriminator
// ("202405|P1|000001").
QString cardBillDocument(const QString& period, const QString& payerNo, const QString& discriminator);
// Goes to the bill of a card document ("202405|P1|000001") in bills
// (opened here); false when it is gone.
bool seekCardBill(const QString& dataFolder, const QString& document, dbf::Table& bills);
// The month of a card document ("202405"), and the seek of its bill in
// bills, the month's bill file opened in the order of BCMS02 (many bills
// of one month sought in one opening).
QString cardBillPeriod(const QString& document);
bool seekCardBillIn(dbf::Table& bills, const QString& document);
