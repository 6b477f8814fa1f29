// A child process of the numbering tests: takes COUNT new document numbers
// in the data folder's SLTAX.DBF, each document's trade name being WORKER,
// and answers each number on stdout, then "done"; a failure answers "fail"
// and the Failure's text.
//
//   tax_number_worker DATA-FOLDER WORKER COUNT
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/invoices/tax_numbering.h"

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
    std::fputs("usage: tax_number_worker DATA-FOLDER WORKER COUNT\n", stderr);
    return 2;
  }
  const QString worker = QString::fromLocal8Bit(argv[2]);
  try {
    dbf::Table headers;
    xOpenSLTAX(QString::fromLocal8Bit(argv[1]), headers, true, false);
    for (int n = std::atoi(argv[3]); n > 0; --n) {
      const TaxNumberResult taken =
          appendTaxDocument(headers, [&](dbf::Table& row) { row.setText(u"SLTAX05", worker); });
      answer(taken.ok() ? taken.number.trimmed() : QStringLiteral("refused"));
    }
    answer(QStringLiteral("done"));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
