/*
 * Moves a tax document between the header and line tables and a TaxDocument in memory. Loading
 * starts from a blank document and fills in texts, amounts and lines; saving works out the totals
 * from the lines, checks the amounts against their limits, and only then writes the header,
 * followed by the lines. The two field lists drive blank, read and write alike, and lines are
 * found by the document number padded to full width plus the line code.
 */
#include "tax/invoices/tax_document.h"

#include "foundation/routines/amount_limits.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/write_guards.h"
#include "tax/invoices/tax_numbering.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

namespace {

constexpr int kTaxDocumentNumberWidth = 10;
const QString kLineNumber = QStringLiteral("SLTAXB01");
const QString kLineCode = QStringLiteral("SLTAXB02");

bool keptAsStored(const QString& field) {
  return field == u"SLTAX02" || field == u"SLTAX04" || field == u"SLTAX34";
}

// Rounds halves away from zero, as the cast drops the fraction towards zero: 2.5 becomes 3.0 and
// gives 3, -2.4 becomes -2.9 and gives -2.
qint64 whole(double value) { return qint64(value < 0 ? value - 0.5 : value + 0.5); }

TaxItemRow readRow(const dbf::Table& lines) {
  TaxItemRow row;
  row.date = lines.text(u"SLTAXB03");
  row.item = lines.text(u"SLTAXB04").trimmed();
  row.standard = lines.text(u"SLTAXB05").trimmed();
  row.unit = lines.text(u"SLTAXB11").trimmed();
  row.price = whole(lines.number(u"SLTAXB06"));
  row.quantity = whole(lines.number(u"SLTAXB07"));
  row.amount = whole(lines.number(u"SLTAXB08"));
  row.vat = whole(lines.number(u"SLTAXB10"));
  row.gross = lines.text(u"SLTAXB09").trimmed() == u"Y";
  return row;
}

void writeRow(dbf::Table& lines, const TaxItemRow& row, const QString& number, const QString& code) {
  lines.setText(kLineNumber, number);
  lines.setText(kLineCode, code);
  lines.setText(u"SLTAXB03", row.date);
  lines.setText(u"SLTAXB04", row.item);
  lines.setText(u"SLTAXB05", row.standard);
  lines.setNumber(u"SLTAXB06", double(row.price));
  lines.setNumber(u"SLTAXB07", double(row.quantity));
  lines.setNumber(u"SLTAXB08", double(row.amount));
  lines.setText(u"SLTAXB09", row.gross ? u"Y" : u"N");
  lines.setNumber(u"SLTAXB10", double(row.vat));
  lines.setText(u"SLTAXB11", row.unit);
}

}  // namespace

// The item name alone decides: a row with amounts but a blank item is left out of totals and limit
// checks, and a line it had is deleted at the next save.
bool TaxItemRow::stored() const { return !xIsBlank(item); }

const QStringList& taxHeaderTextFields() {
  // SLTAX27 and SLTAX28 are not in the list, so saving leaves the service's result and the link
  // number as they are. SLTAX29 is, so a save writes the state the document carries.
  static const QStringList fields{
      QStringLiteral("SLTAX01"), QStringLiteral("SLTAX02"), QStringLiteral("SLTAX03"), QStringLiteral("SLTAX04"),
      QStringLiteral("SLTAX34"), QStringLiteral("SLTAX05"), QStringLiteral("SLTAX06"), QStringLiteral("SLTAX07"),
      QStringLiteral("SLTAX08"), QStringLiteral("SLTAX09"), QStringLiteral("SLTAX10"), QStringLiteral("SLTAX19"),
      QStringLiteral("SLTAX20"), QStringLiteral("SLTAX21"), QStringLiteral("SLTAX22"), QStringLiteral("SLTAX23"),
      QStringLiteral("SLTAX24"), QStringLiteral("SLTAX25"), QStringLiteral("SLTAX26"), QStringLiteral("SLTAX29")};
  return fields;
}

const QStringList& taxHeaderAmountFields() {
  // The order is shared with kCaptions in taxDocumentAmountProblem, which pairs captions and
  // fields by position.
  static const QStringList fields{QStringLiteral("SLTAX13"), QStringLiteral("SLTAX14"), QStringLiteral("SLTAX15"),
                                  QStringLiteral("SLTAX16"), QStringLiteral("SLTAX17"), QStringLiteral("SLTAX18")};
  return fields;
}

TaxDocument blankTaxDocument() {
  TaxDocument document;
  for (const QString& field : taxHeaderTextFields()) document.texts.insert(field, QString());
  for (const QString& field : taxHeaderAmountFields()) document.amounts.insert(field, 0);
  document.texts[QStringLiteral("SLTAX21")] = QStringLiteral("청구");
  document.texts[QStringLiteral("SLTAX29")] = QStringLiteral("연동예정");
  document.texts[QStringLiteral("SLTAX22")] = QStringLiteral("C");
  document.rows = QList<TaxItemRow>(kTaxLineCount);
  return document;
}

TaxDocument readTaxDocument(dbf::Table& headers, dbf::Table& lines) {
  TaxDocument document = blankTaxDocument();
  for (const QString& field : taxHeaderTextFields()) {
    const QString stored = headers.text(field);
    document.texts[field] = keptAsStored(field) ? stored : stored.trimmed();
  }
  for (const QString& field : taxHeaderAmountFields()) document.amounts[field] = whole(headers.number(field));
  // The line key is number plus code: a 7-character number gets 3 spaces, so the code stays the
  // eleventh character.
  const QString number = xPadRight(headers.text(u"SLTAX01").trimmed(), kTaxDocumentNumberWidth);
  lines.setOrder(lines.orderOf(kLineNumber));
  int next = 0;
  // Gaps close up while reading: lines under codes 1 and 3 become the first and second row.
  for (const QString& code : taxLineCodes())
    if (lines.seek(number + code)) document.rows[next++] = readRow(lines);
  return document;
}

TaxTotals storedRowTotals(const QList<TaxItemRow>& rows) {
  QList<TaxLineAmount> amounts;
  for (const TaxItemRow& row : rows)
    if (row.stored()) amounts.append({row.amount, row.gross, row.vat});
  return taxTotals(amounts);
}

TaxDocument withStoredTotals(TaxDocument document) {
  const TaxTotals totals = storedRowTotals(document.rows);
  auto& amounts = document.amounts;
  amounts[QStringLiteral("SLTAX13")] = totals.supply;
  amounts[QStringLiteral("SLTAX14")] = totals.vat;
  amounts[QStringLiteral("SLTAX15")] = totals.total;
  amounts[QStringLiteral("SLTAX18")] = taxBalance(totals.total, amounts.value(QStringLiteral("SLTAX16")),
                                                  amounts.value(QStringLiteral("SLTAX17")),
                                                  amounts.value(QStringLiteral("SLTAX18")));
  return document;
}

QString taxDocumentAmountProblem(const TaxDocument& document) {
  // Blank rows are counted though not checked, so the message names the row's real place: with row
  // 1 blank, the next one is still "2번째".
  for (int n = 1; n <= document.rows.size(); ++n) {
    const TaxItemRow& row = document.rows[n - 1];
    if (!row.stored()) continue;
    const QString line = QStringLiteral("%1번째 품목 ").arg(n);
    const QString problems[] = {
        amountLimitProblem(line + QStringLiteral("단가"), row.price, taxAmountLimit(u"SLTAXB06")),
        amountLimitProblem(line + QStringLiteral("수량"), row.quantity, taxAmountLimit(u"SLTAXB07")),
        amountLimitProblem(line + QStringLiteral("공급가액"), row.amount, taxAmountLimit(u"SLTAXB08")),
        amountLimitProblem(line + QStringLiteral("부가세액"), row.vat, taxAmountLimit(u"SLTAXB10"))};
    for (const QString& problem : problems)
      if (!problem.isEmpty()) return problem;
  }
  static const char16_t* const kCaptions[] = {u"공급가 합계", u"부가세 합계", u"합계금액",
                                              u"이전미수",    u"입금금액",    u"결제잔액"};
  for (int i = 0; i < taxHeaderAmountFields().size(); ++i) {
    const QString& field = taxHeaderAmountFields()[i];
    const QString problem =
        amountLimitProblem(QString::fromUtf16(kCaptions[i]), document.amount(field), taxAmountLimit(field));
    if (!problem.isEmpty()) return problem;
  }
  return QString();
}

void writeTaxHeader(dbf::Table& headers, const TaxDocument& document, const QString& number) {
  for (const QString& field : taxHeaderTextFields()) {
    // The number comes from the argument, already padded by saveTaxDocument; the text in the
    // document may differ from it.
    if (field == u"SLTAX01") continue;
    const QString value = document.text(field);
    // Reading trims SLTAX03, so its padding on the left is put back here: "123" gets 7 spaces in
    // front.
    headers.setText(field, field == u"SLTAX03" ? xPadLeft(value.trimmed(), kTaxDocumentNumberWidth) : value);
  }
  headers.setText(u"SLTAX01", number);
  for (const QString& field : taxHeaderAmountFields()) headers.setNumber(field, double(document.amount(field)));
  // Derived from three fields written above, so it is rebuilt with them; otherwise it would keep
  // their old values.
  headers.setText(u"SLTAX65",
                  taxSearchKey(number, document.text(QStringLiteral("SLTAX04")), document.text(QStringLiteral("SLTAX05"))));
}

void writeTaxLines(dbf::Table& lines, const QString& oldNumber, const QString& newNumber,
                   const QList<TaxItemRow>& rows) {
  lines.setOrder(lines.orderOf(kLineNumber));
  int written = 0;
  for (int n = 1; n <= rows.size() && n <= kTaxLineCount; ++n) {
    const TaxItemRow& row = rows[n - 1];
    const bool found = lines.seek(oldNumber + taxLineCode(n));
    if (!row.stored()) {
      if (found) {
        {
          RowLock lock(lines);
          lines.deleteRecord();
        }
        lines.commit();
      }
      continue;
    }
    if (found) {
      RowLock lock(lines);
      writeRow(lines, row, newNumber, taxLineCode(++written));
      lines.commit();
      continue;
    }
    // No line exists at this position yet, so one is added. written() is called only after the
    // commit, and the lock is released by hand since no RowLock covers this branch.
    AppendedRow appended(lines);
    writeRow(lines, row, newNumber, taxLineCode(++written));
    lines.commit();
    appended.written();
    lines.unlockRecord();
  }
}

bool saveTaxDocument(dbf::Table& headers, dbf::Table& lines, const TaxDocument& typed, qint64 recNo,
                     const QString& oldNumber, const QString& number) {
  const TaxDocument document = withStoredTotals(typed);
  // Runs before the first write, so a refused document leaves both tables untouched.
  if (const QString problem = taxDocumentAmountProblem(document); !problem.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, problem);
  const QString padded = xPadRight(number.trimmed(), kTaxDocumentNumberWidth);
  if (recNo <= 0) {
    // When the header is not added, no line is written either and the caller gets false.
    if (!appendTaxDocumentAs(headers, padded, [&](dbf::Table& row) { writeTaxHeader(row, document, padded); }))
      return false;
    writeTaxLines(lines, padded, padded, document.rows);
    return true;
  }
  headers.go(recNo);
  {
    RowLock lock(headers);
    writeTaxHeader(headers, document, padded);
    headers.commit();
  }
  // The old number finds the existing lines and the new one is written into them, so a changed
  // number carries its lines along.
  writeTaxLines(lines, xPadRight(oldNumber.trimmed(), kTaxDocumentNumberWidth), padded, document.rows);
  return true;
}
