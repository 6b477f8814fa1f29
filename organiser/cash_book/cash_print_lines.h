#pragma once

#include "foundation/print/template_lines.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TxDBReport;

namespace dbf {
class Table;
}

// What the cash book's three reports share. User-interface thread only.

// Prints line number (1-based) of lines, filled with entries, on the row
// after the engine's last one.
void printCashLine(TxDBReport& engine, const QStringList& lines, int number, const TemplateEntries& entries = {});

// value laid into mask ("999,999,999"); "#" over the mask when it does not fit.
QString cashAmount(qint64 value, const QString& mask);

// An amount field of the cursor's entry, read as a 32-bit integer.
qint64 cashField(const dbf::Table& table, QStringView field);

// ".DATE": today, or the date set for the print when valid.
QString cashPrintDate(QDate today);

// The running number as the reports print it ("%3d").
QString cashSeq(int number);
