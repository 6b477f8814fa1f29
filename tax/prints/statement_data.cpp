/*
 * Gathers one Statement from the header row the table stands on and from its item lines, and works
 * out the number texts and page counts that the print forms need. readStatement reads the header
 * first because the number found there selects the lines. Totals and lineCount are taken before
 * the end marker is appended, so the marker is in records but in neither of them.
 */
#include "tax/prints/statement_data.h"

#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"
#include "tax/invoices/tax_line_reader.h"
#include "tax/invoices/tax_settings.h"

#include <algorithm>
#include <cmath>

const QString kStatementEndMarker = QStringLiteral("       --- 이하여백 ---");

namespace {

constexpr int kMarkerEvery = 14;

qint64 statementDataAmountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

}  // namespace

Statement readStatement(const dbf::Table& headers, dbf::Table& lines, const TSGSet& settings) {
  Statement s;
  s.number = headers.text(u"SLTAX01");
  s.company = headers.text(u"SLTAX05").trimmed();
  s.ceo = headers.text(u"SLTAX06").trimmed();
  s.address1 = headers.text(u"SLTAX07").trimmed();
  s.address2 = headers.text(u"SLTAX08").trimmed();
  s.businessKind = headers.text(u"SLTAX09").trimmed();
  s.businessItem = headers.text(u"SLTAX10").trimmed();
  s.businessNo = spacedNumber(headers.text(u"SLTAX04"));
  s.receiptOrClaim = headers.text(u"SLTAX21");
  s.issueDate = headers.text(u"SLTAX02");
  s.arrears = statementDataAmountOf(headers, u"SLTAX16");
  s.balance = statementDataAmountOf(headers, u"SLTAX18");

  const TaxLineReader reader(lines, settings.SGS_ORGDAN == u"Y", settings.SGS_NEWDAN == u"Y");
  const TaxDocumentLines read = reader.read(s.number);
  // A date "2024.03.15" gives month "03" and day "15".
  for (const TaxLine& line : read.lines)
    s.records.append({line.date.mid(5, 2), line.date.mid(8, 2), line.item, line.standard,
                      xCenter(line.unit.trimmed(), 6), line.quantity, line.unitPrice, line.supply, line.vat});
  s.totals = read.totals;
  s.lineCount = int(s.records.size());
  // 13 or 15 lines get the marker; 14 or 28 do not, and neither does a statement without lines, as
  // 0 % 14 is 0.
  if (settings.SGS_GSPCOK == u"Y" && s.lineCount % kMarkerEvery != 0) {
    StatementRecord marker;
    marker.month = QStringLiteral("xx");
    marker.item = kStatementEndMarker;
    s.records.append(marker);
  }
  return s;
}

QString registrationNumber(const QString& number) {
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  // A business number kept as its ten digits (the identity an invoice went
  // out under keeps it so) prints as the supplier page writes one.
  if (const QString trimmed = number.trimmed();
      trimmed.size() == 10 && std::all_of(trimmed.begin(), trimmed.end(), isDigit))
    return trimmed.left(3) + u'-' + trimmed.mid(3, 2) + u'-' + trimmed.mid(5);
  return std::any_of(number.begin(), number.end(), isDigit) ? number : QString();
}

QString spacedNumber(const QString& number) {
  // Padding first keeps the width even for an empty number, so the text that follows starts at the
  // same place.
  const QString twelve = xPadRight(registrationNumber(number), 12);
  QString spaced;
  for (const QChar c : twelve) {
    spaced += c;
    spaced += u' ';
  }
  return spaced;
}

// With 14 a page, 14 records give 27 / 14 = 1 page and 15 give 28 / 14 = 2.
int statementPages(int records, int perPage) { return records <= 0 ? 0 : (records + perPage - 1) / perPage; }

