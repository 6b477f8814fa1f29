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

TaxNumberResult appendTaxDocument(dbf::Table& headers, const std::function<void(dbf::Table& row)>& fill) {
  CodeOrder byNumber(headers, kNumberField);
  TableLock lock(headers);
  const TaxNumberResult result = nextFreeNumber(headers);
  if (!result.ok()) return result;
  AppendedRow row(headers);
  headers.setText(kNumberField, result.number);
  fill(headers);
  headers.commit();
  row.written();
  byNumber.keepRow();
  lock.release();
  headers.unlockRecord();
  return result;
}
