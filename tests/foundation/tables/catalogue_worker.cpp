// A child process for the catalogue's tests, answering on stdout one line
// at a time, flushed at once:
//
//   catalogue_worker hold TABLE-PATH
//       opens the table exclusively, answers "held" and holds it until its
//       input ends;
//   catalogue_worker hold TABLE-PATH MS [build]
//       the same, but lets go after MS milliseconds, with build having
//       built the tags of the table's catalogue row meanwhile, as another
//       PC's start-up does;
//   catalogue_worker log DATA-FOLDER WORKER COUNT
//       opens SLEVENT.DBF with xOpenSLEVENT and writes COUNT audit rows
//       (kind "W", action "TEST", before WORKER, after the row's number
//       1..COUNT), then answers "done";
//   catalogue_worker make DATA-FOLDER
//       answers "ready", waits for a line of input, makes the tables the
//       data folder lacks (createDataFolderTables) and answers "made" and
//       the names of the tables it made, joined by ",".
//
// A failure answers "fail" and the Failure's text.
#include "foundation/audit/audit_log.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/tables/table_catalogue.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void hold(const QString& tablePath) {
  dbf::Table table;
  table.setTableName(tablePath);
  table.setExclusive(true);
  table.open();
  answer(QStringLiteral("held"));
  std::string line;
  while (std::getline(std::cin, line)) {
  }
}

void holdFor(const QString& tablePath, int milliseconds, bool build) {
  dbf::Table table;
  table.setTableName(tablePath);
  table.setExclusive(true);
  table.open();
  answer(QStringLiteral("held"));
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  if (build) table.createTags(findCatalogueRow(QFileInfo(tablePath).fileName())->tags);
}

void log(const QString& dataFolder, const QString& worker, int count) {
  dbf::Table audit;
  xOpenSLEVENT(dataFolder, audit, true, false);
  for (int n = 1; n <= count; ++n)
    xLogEvent(QStringLiteral("W"), QStringLiteral("TEST"), worker, QString::number(n), audit);
  answer(QStringLiteral("done"));
}

void makeMissingTables(const QString& dataFolder) {
  answer(QStringLiteral("ready"));
  std::string line;
  std::getline(std::cin, line);
  answer(QStringLiteral("made ") + createDataFolderTables(dataFolder).join(u','));
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString verb = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  try {
    if (verb == u"hold" && argc == 3) {
      hold(QString::fromLocal8Bit(argv[2]));
    } else if (verb == u"hold" && (argc == 4 || argc == 5)) {
      holdFor(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), argc == 5);
    } else if (verb == u"log" && argc == 5) {
      log(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    } else if (verb == u"make" && argc == 3) {
      makeMissingTables(QString::fromLocal8Bit(argv[2]));
    } else {
      std::fputs("usage: catalogue_worker hold TABLE-PATH [MS [build]] | log DATA-FOLDER WORKER COUNT |"
                 " make DATA-FOLDER\n",
                 stderr);
      return 2;
    }
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
