#include "tax/numbering/book_numbers.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "placement/records/write_guards.h"
#include "foundation/journal/booking_rows.h"
#include "platform/dbf/table.h"

#include <optional>

namespace {

constexpr int kBookNumbersNumberWidth = 10;
const QString kBeforeFirst = QStringLiteral("1000-00000");

BookNumberResult refused(const QString& number) {
  return {QString(), QStringLiteral("다음 문서번호(%1)가 10자리를 넘어 새 문서번호를 만들 수 없습니다.\r"
                                    "문서번호를 정리한 후 다시 하세요.")
                         .arg(number)};
}

// The next number no live row holds. The table stands in number order
// without filter (CodeOrder) while this runs.
BookNumberResult nextFreeNumber(dbf::Table& book, const QString& numberField, const QSet<QString>& handedOut) {
  book.goBottom();
  // A row without a number (an append that failed before its number was
  // written) gives none: blanks sort first, so it is the last row only
  // when no row holds a number.
  QString number = book.eof() ? QString() : book.text(numberField).trimmed();
  if (number.isEmpty()) number = kBeforeFirst;
  do {
    number = xNextCode(number);
    if (xByteLen(number) > kBookNumbersNumberWidth) return refused(number);
  } while (book.seek(xPadRight(number, kBookNumbersNumberWidth)) || handedOut.contains(number));
  return {xPadRight(number, kBookNumbersNumberWidth), QString()};
}

// The number asked for, or taken when a live row holds it.
BookNumberResult wantedNumber(dbf::Table& book, const QString& wanted, const QSet<QString>& handedOut) {
  if (xByteLen(wanted.trimmed()) > kBookNumbersNumberWidth) return refused(wanted.trimmed());
  const QString number = xPadRight(wanted.trimmed(), kBookNumbersNumberWidth);
  if (book.seek(number) || handedOut.contains(wanted.trimmed())) return {number, QString(), true};
  return {number, QString()};
}

}  // namespace

BookNumberResult proposeBookNumber(dbf::Table& book, const QString& numberField, const QSet<QString>& handedOut) {
  CodeOrder byNumber(book, numberField);
  return nextFreeNumber(book, numberField, handedOut);
}

BookNumberResult appendNumberedRow(dbf::Table& book, const QString& numberField, const QString& wanted,
                                   const std::function<void(dbf::Table& row)>& fill, const QSet<QString>& handedOut) {
  CodeOrder byNumber(book, numberField);
  TableLock lock(book);
  const BookNumberResult result = wanted.trimmed().isEmpty() ? nextFreeNumber(book, numberField, handedOut)
                                                             : wantedNumber(book, wanted, handedOut);
  if (!result.ok()) return result;
  // A blank row an append cut short left behind is used, not left blank for
  // good beside a new one.
  std::optional<AppendedRow> row;
  if (!takeBlankRow(book, numberField)) row.emplace(book);
  reachBlankRowPoint(book);
  book.setText(numberField, result.number);
  fill(book);
  book.commit();
  if (row) row->written();
  byNumber.keepRow();
  lock.release();
  book.unlockRecord();
  return result;
}
