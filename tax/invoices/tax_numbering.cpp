#include "tax/invoices/tax_numbering.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"

namespace {

constexpr int kNumberWidth = 10;
const QString kNumberField = QStringLiteral("SLTAX01");
const QString kBeforeFirst = QStringLiteral("1000-00000");

TaxNumberResult refused(const QString& number) {
  return {QString(), QStringLiteral("다음 문서번호(%1)가 10자리를 넘어 새 문서번호를 만들 수 없습니다.\r"
                                    "문서번호를 정리한 후 다시 하세요.")
                         .arg(number)};
}

// The next free number over every row, deleted ones included. The table
// stands in number order without filter (CodeOrder) while this runs.
TaxNumberResult nextFreeNumber(dbf::Table& headers) {
  dbf::ShowDeletedRows everyRow;
  headers.goBottom();
  // A row without a number (an append that failed before its number was
  // written) gives none: blanks sort first, so it is the last row only
  // when no row holds a number.
  QString number = headers.eof() ? QString() : headers.text(kNumberField).trimmed();
  if (number.isEmpty()) number = kBeforeFirst;
  do {
    number = xNextCode(number);
    if (xByteLen(number) > kNumberWidth) return refused(number);
  } while (headers.seek(xPadRight(number, kNumberWidth)));
  return {xPadRight(number, kNumberWidth), QString()};
}

}  // namespace

TaxNumberResult proposeTaxDocumentNumber(dbf::Table& headers) {
  CodeOrder byNumber(headers, kNumberField);
  return nextFreeNumber(headers);
}

namespace {

// Appends the row of number and lets fill write it, under lock (taken by
// the caller); the table is in number order (byNumber).
void appendNumbered(dbf::Table& headers, CodeOrder& byNumber, TableLock& lock, const QString& number,
                    const std::function<void(dbf::Table& row)>& fill) {
  AppendedRow row(headers);
  headers.setText(kNumberField, number);
  fill(headers);
  headers.commit();
  row.written();
  byNumber.keepRow();
  lock.release();
  headers.unlockRecord();
}

// Whether a live row other than exceptRecNo holds padded; the table is in
// number order without filter.
bool liveNumberTaken(dbf::Table& headers, const QString& padded, qint64 exceptRecNo) {
  for (bool found = headers.seek(padded); found && !headers.eof(); headers.skip(1)) {
    if (headers.text(kNumberField) != padded) break;
    if (headers.recNo() != exceptRecNo) return true;
  }
  return false;
}

}  // namespace

TaxNumberResult appendTaxDocument(dbf::Table& headers, const std::function<void(dbf::Table& row)>& fill) {
  CodeOrder byNumber(headers, kNumberField);
  TableLock lock(headers);
  const TaxNumberResult result = nextFreeNumber(headers);
  if (!result.ok()) return result;
  appendNumbered(headers, byNumber, lock, result.number, fill);
  return result;
}

bool taxNumberTaken(dbf::Table& headers, const QString& number, qint64 exceptRecNo) {
  CodeOrder byNumber(headers, kNumberField);
  return liveNumberTaken(headers, xPadRight(number.trimmed(), kNumberWidth), exceptRecNo);
}

bool appendTaxDocumentAs(dbf::Table& headers, const QString& number,
                         const std::function<void(dbf::Table& row)>& fill) {
  CodeOrder byNumber(headers, kNumberField);
  TableLock lock(headers);
  const QString padded = xPadRight(number.trimmed(), kNumberWidth);
  if (liveNumberTaken(headers, padded, 0)) return false;
  appendNumbered(headers, byNumber, lock, padded, fill);
  return true;
}
