// A second PC on the data folder of the consultation log's tests,
// answering on stdout one line at a time:
//
//   front_desk_worker append DATA-FOLDER CUSTOMER
//       appends an entry of CUSTOMER to SLFRONT.DBF, answers "done";
//   front_desk_worker delete DATA-FOLDER RECNO
//       deletes row RECNO, answers "done".
//
// A failure answers "fail" and the Failure's text.
#include "organiser/front/front_entries.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/tables/table_openers.h"

#include <cstdio>
#include <cstdlib>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString verb = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
  try {
    dbf::Table log;
    if (verb == u"append") {
      xOpenSLFRONT(QString::fromLocal8Bit(argv[2]), log, true, false);
      FrontEntry entry = newFrontEntry({}, QStringLiteral("다른PC"), QDateTime::currentDateTime());
      entry.customer = QString::fromUtf8(argv[3]);
      log.append();
      writeFrontEntry(log, entry);
      log.commit();
      log.unlockRecord();
    } else if (verb == u"delete") {
      xOpenSLFRONT(QString::fromLocal8Bit(argv[2]), log, true, false);
      log.go(std::atoi(argv[3]));
      log.lockRecord();
      log.deleteRecord();
      log.unlockRecord();
    } else {
      std::fputs("usage: front_desk_worker append DATA-FOLDER CUSTOMER | delete DATA-FOLDER RECNO\n", stderr);
      return 2;
    }
    answer(QStringLiteral("done"));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
