// Another PC of the office writing into the shared call log, for the tests
// of the network poll: a process of its own with its own cursor.
//
//   call_log_writer LOG-PATH append FIELD=VALUE ...   appends one row
//   call_log_writer LOG-PATH set RECNO FIELD=VALUE ... changes one row
//   call_log_writer LOG-PATH hold MS                  holds the log alone
//   call_log_writer LOG-PATH lock MS                  locks the log against writers
//   call_log_writer LOG-PATH lock-index MS            holds the log's index for an update
//   call_log_writer LOG-PATH probe MS                 times how long others hold the log
//
// Opens the table shared, writes the row whole under its lock, commits and
// prints "ok RECNO"; a failure prints "fail TEXT" and ends with 1. Holding,
// it opens the table exclusively, prints "held", and lets go after MS
// milliseconds, as another PC's start-up building the log's index does.
// Locking, it opens the table shared and locks it whole, prints "locked",
// and lets go after MS milliseconds: every write of another PC waits for
// it meanwhile, as on a share that stalls. Holding the index, it takes the
// index file's lock as a writer does for an update (index_file.h), prints
// "locked" and lets go after MS milliseconds: every other PC's read through
// the index and every write waits for it, as behind a PC stopped in the
// middle of a write. Probing, it opens the table shared, prints "ready"
// and for MS milliseconds locks the log whole and lets go again, a few
// milliseconds apart, as a PC that writes a call does; it then prints
// "longest WAIT": the longest it waited for a lock, in milliseconds, which
// is how long another writer held the log at most meanwhile.
#include "platform/dbf/index_file.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  try {
    dbf::Table log;
    log.setTableName(args[1]);
    if (args[2] == u"hold" && args.size() == 4) {
      log.setExclusive(true);
      log.open();
      std::printf("held\n");
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(args[3].toInt()));
      return 0;
    }
    log.open();
    if (args[2] == u"lock-index" && args.size() == 4) {
      dbf::nsx::IndexFile index =
          dbf::nsx::IndexFile::open(log.path().chopped(3) + QStringLiteral("NSX"), dbf::DataFile::Access::ReadWrite);
      const dbf::nsx::IndexFile::Update update(index);
      std::printf("locked\n");
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(args[3].toInt()));
      return 0;
    }
    if (args[2] == u"probe" && args.size() == 4) {
      std::printf("ready\n");
      std::fflush(stdout);
      QElapsedTimer probing;
      probing.start();
      qint64 longest = 0;
      while (!probing.hasExpired(args[3].toInt())) {
        QElapsedTimer waited;
        waited.start();
        log.lockTable();
        longest = std::max(longest, waited.elapsed());
        log.unlockTable();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      std::printf("longest %lld\n", static_cast<long long>(longest));
      return 0;
    }
    if (args[2] == u"lock" && args.size() == 4) {
      log.lockTable();
      std::printf("locked\n");
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(args[3].toInt()));
      return 0;
    }
    int first = 3;
    if (args[2] == u"append") {
      log.append();
    } else {
      log.go(args[3].toLongLong());
      log.lockRecord();
      first = 4;
    }
    for (int i = first; i < args.size(); ++i) {
      const qsizetype equals = args[i].indexOf(u'=');
      log.setText(args[i].left(equals), args[i].mid(equals + 1));
    }
    log.commit();
    log.unlockRecord();
    std::printf("ok %lld\n", static_cast<long long>(log.recNo()));
    return 0;
  } catch (const Failure& failure) {
    std::printf("fail %s\n", qPrintable(failure.text()));
    return 1;
  }
}
