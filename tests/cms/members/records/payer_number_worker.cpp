// A child process of the payer-number tests: appends COUNT members to the
// data folder's SLCMS.DBF, customer numbers WORKER + 1, 2, ..., each with a
// payer number of today's date taken as the state dialog takes it, and
// answers each number on stdout, then "done"; a failure answers "fail" and
// the Failure's text.
//
//   payer_number_worker DATA-FOLDER WORKER COUNT
#include "cms/members/records/payer_numbers.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/support/worker_answer.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: payer_number_worker DATA-FOLDER WORKER COUNT\n", stderr);
    return 2;
  }
  const QString worker = QString::fromLocal8Bit(argv[2]);
  try {
    dbf::Table members;
    xOpenSLCMS(QString::fromLocal8Bit(argv[1]), members, true, false);
    const int count = std::atoi(argv[3]);
    for (int n = 1; n <= count; ++n) {
      const PayerNumberResult taken =
          takePayerNumber(members, dailyPayerNumberRule(QDate::currentDate()), [&](dbf::Table& table, const QString& number) {
            AppendedRow row(table);
            table.setText(u"SLCMS01", xPadLeft(worker + QString::number(n), 10));
            table.setText(u"SLCMS02", number);
            table.commit();
            row.written();
          });
      answerLine(taken.ok() ? taken.number : QStringLiteral("refused"));
    }
    answerLine(QStringLiteral("done"));
  } catch (const Failure& failure) {
    answerLine(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
