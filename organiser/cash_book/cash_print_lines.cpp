/*
 * Small helpers that fill a template line and print it one row below the printer's current row,
 * and that turn amounts, dates and running numbers into report text.
 */
#include "organiser/cash_book/cash_print_lines.h"

#include "platform/dbf/table.h"
#include "foundation/print/line_printer.h"
#include "foundation/print/report_engine.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/mask_routines.h"

#include <cmath>

void printCashLine(TxDBReport& engine, const QStringList& lines, int number, const TemplateEntries& entries) {
  // value() gives an empty string for a number outside the list instead of failing.
  engine.PrtOn->PrintLine(engine.PrtOn->CurrentRow() + 1, 1, xFillTemplate(lines.value(number - 1), entries, false));
}

QString cashAmount(qint64 value, const QString& mask) { return xFormatMaskFit(QString::number(value), mask); }

// Rounds to the nearest integer, halves away from zero: 1234.5 becomes 1235 and -0.5 becomes -1.
qint64 cashField(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

QString cashPrintDate(QDate today) { return xDateToStr(today.isValid() ? today : QDate::currentDate()); }

QString cashSeq(int number) { return QStringLiteral("%1").arg(number, 3); }
