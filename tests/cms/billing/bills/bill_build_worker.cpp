// A child process of the build tests: answers "ready", waits until the file
// GO exists, then builds the bills of MONTH ("yyyy.mm") in DATA-FOLDER for
// the four methods, with today in that month, and answers "done", or
// "fail" and the Failure's text. With PLACEON_STOP_AT naming a point of the
// build ("BILL.build.written"), the process ends there at once, as if
// killed.
//
//   bill_build_worker DATA-FOLDER MONTH GO
#include "cms/billing/bills/bill_build.h"
#include "foundation/journal/request_journal.h"
#include "platform/failure.h"
#include "tests/support/stop_at_named_point.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: bill_build_worker DATA-FOLDER MONTH GO\n", stderr);
    return 2;
  }
  setJournalPointHook(stopAtNamedPoint);
  std::puts("ready");
  std::fflush(stdout);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(QString::fromLocal8Bit(argv[3])) && waited.elapsed() < 60'000) QThread::msleep(1);
  const QString month = QString::fromLocal8Bit(argv[2]);
  const BillBuildContext context{QString::fromLocal8Bit(argv[1]), QDate::fromString(month + QStringLiteral(".01"), u"yyyy.MM.dd"),
                                 QStringLiteral("1"), QStringLiteral("1")};
  try {
    for (const char* method : {"1", "2", "3", "4"}) BuildTab(context, QString::fromLatin1(method), month);
    std::puts("done");
  } catch (const Failure& failure) {
    std::printf("fail %s\n", failure.text().toUtf8().constData());
    return 1;
  }
  return 0;
}
