// A child process of the numbering tests: appends COUNT receipts to the
// data folder's SLECASH.DBF, each customer named WORKER, and answers each
// receipt number on stdout, then "done"; a failure answers "fail" and the
// Failure's text.
//
//   cash_receipt_number_worker DATA-FOLDER WORKER COUNT
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/cash_receipts/cash_receipt_records.h"

#include <cstdio>
#include <cstdlib>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: cash_receipt_number_worker DATA-FOLDER WORKER COUNT\n", stderr);
    return 2;
  }
  const QString worker = QString::fromLocal8Bit(argv[2]);
  try {
    dbf::Table book;
    xOpenSLECASH(QString::fromLocal8Bit(argv[1]), book, true, false);
    for (int n = std::atoi(argv[3]); n > 0; --n) {
      const BookNumberResult taken =
          appendCashReceipt(book, QString(), [&](dbf::Table& row) { row.setText(u"SLEC15", worker); });
      answer(taken.ok() ? taken.number.trimmed() : QStringLiteral("refused"));
    }
    answer(QStringLiteral("done"));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
