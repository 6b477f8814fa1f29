// A child process for the record tests: another PC saving new job seekers.
//
//   ledger_worker DATA-FOLDER WORKER COUNT
//       opens ILM.DBF and SLEVENT.DBF through their openers, answers
//       "ready", waits for a line on its input, then saves COUNT new seekers
//       named WORKER-n, each under the next code, answering the duplicate
//       question Yes, and answers "done".
//
// A failure answers "fail" and the Failure's text.
#include "office/agency/job_agency_openers.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "placement/records/ledger.h"
#include "placement/records/record_entry.h"
#include "placement/records/record_save.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void saveSeekers(const QString& dataFolder, const QString& worker, int count) {
  dbf::Table seekers;
  dbf::Table audit;
  xOpenILM(dataFolder, seekers, true, false);
  xOpenSLEVENT(dataFolder, audit, true, false);
  answer(QStringLiteral("ready"));
  std::string go;
  std::getline(std::cin, go);
  for (int n = 1; n <= count; ++n) {
    RecordEntry entry;
    entry.code = NextSeekerCode(seekers).nextCode;
    entry.fields[QStringLiteral("ILM03")] = worker + u'-' + QString::number(n);
    saveLedgerRecord({jobSeekerLedger(), seekers, audit}, ScreenMode::Insert, entry, [] { return true; });
  }
  answer(QStringLiteral("done"));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: ledger_worker DATA-FOLDER WORKER COUNT\n", stderr);
    return 2;
  }
  try {
    saveSeekers(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
