// A child process for the restore's tests, standing for a program of the
// system on this PC or another, answering on stdout one line at a time:
//
//   folder_user_worker hold DATA-FOLDER PROGRAM TABLE-PATH
//       marks DATA-FOLDER as used by PROGRAM ("-": no mark, as a program
//       of another kind or version), opens the table shared, answers
//       "held" and holds it until its input ends;
//   folder_user_worker letgo DATA-FOLDER PROGRAM TABLE-PATH
//       the same, but as callmark does: while a restore of the folder is
//       under way it closes the table and answers "let go", and once the
//       restore has ended opens it again and answers "reopened" and the
//       table's row count.
//
// A failure answers "fail" and the Failure's text.
#include "office/backup/folder_users.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void openShared(dbf::Table& table, const QString& tablePath) {
  table.setFolder(QFileInfo(tablePath).path());
  table.setTableName(QFileInfo(tablePath).fileName());
  table.open();
}

void run(const QString& mode, const QString& dataFolder, const QString& program, const QString& tablePath) {
  if (program != u"-") markFolderUse(dataFolder, program);
  dbf::Table table;
  openShared(table, tablePath);
  answer(QStringLiteral("held"));
  std::atomic_bool inputEnded = false;
  std::thread reader([&inputEnded] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    inputEnded = true;
  });
  while (!inputEnded) {
    if (mode == u"letgo") {
      const bool underway = restoreUnderway(dataFolder);
      if (underway && table.isOpen()) {
        table.close();
        answer(QStringLiteral("let go"));
      } else if (!underway && !table.isOpen()) {
        openShared(table, tablePath);
        answer(QStringLiteral("reopened %1").arg(table.recordCount()));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  reader.join();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    answer(QStringLiteral("fail usage"));
    return 2;
  }
  try {
    run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]),
        QString::fromLocal8Bit(argv[4]));
  } catch (const Failure& failure) {
    answer(QStringLiteral("fail ") + failure.text());
    return 1;
  }
  return 0;
}
