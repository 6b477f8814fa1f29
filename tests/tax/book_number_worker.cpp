// A child process of the numbering tests: takes COUNT new numbers in one
// book of the data folder (BOOK "SLTAX" the tax-invoice book, "SLECASH" the
// cash-receipt book), each row's name field holding WORKER, and answers each
// number on stdout, then "done"; a failure answers "fail" and the Failure's
// text.
//
//   book_number_worker DATA-FOLDER BOOK WORKER COUNT
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/invoices/tax_numbering.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool receipts = argc == 5 && std::strcmp(argv[2], "SLECASH") == 0;
  if (argc != 5 || (!receipts && std::strcmp(argv[2], "SLTAX") != 0)) {
    std::fputs("usage: book_number_worker DATA-FOLDER SLTAX|SLECASH WORKER COUNT\n", stderr);
    return 2;
  }
  const QString dataFolder = QString::fromLocal8Bit(argv[1]);
  const QString worker = QString::fromLocal8Bit(argv[3]);
  try {
    dbf::Table book;
    if (receipts)
      xOpenSLECASH(dataFolder, book, true, false);
    else
      xOpenSLTAX(dataFolder, book, true, false);
    for (int n = std::atoi(argv[4]); n > 0; --n) {
      const BookNumberResult taken =
          receipts ? appendCashReceipt(book, QString(), [&](dbf::Table& row) { row.setText(u"SLEC15", worker); })
                   : appendTaxDocument(book, [&](dbf::Table& row) { row.setText(u"SLTAX05", worker); });
      answer(taken.ok() ? taken.number.trimmed() : QStringLiteral("refused"));
    }
    answer(QStringLiteral("done"));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
