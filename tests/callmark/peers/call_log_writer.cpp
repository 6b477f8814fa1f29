// Another PC of the office writing into the shared call log, for the tests
// of the network poll: a process of its own with its own cursor.
//
//   call_log_writer LOG-PATH append FIELD=VALUE ...   appends one row
//   call_log_writer LOG-PATH set RECNO FIELD=VALUE ... changes one row
//
// Opens the table shared, writes the row whole under its lock, commits and
// prints "ok RECNO"; a failure prints "fail TEXT" and ends with 1.
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  try {
    dbf::Table log;
    log.setTableName(args[1]);
    log.open();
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
