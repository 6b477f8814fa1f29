// A child process for the table engine's sharing tests. It opens one table
// and runs the commands it reads on stdin, one per line, answering each with
// one line on stdout, flushed at once, so a parent that kills it knows
// exactly which rows it had committed:
//
//   open shared|exclusive   ok
//   close                   ok
//   timeout MS              ok          the lock time-out of this process
//   count                   count N
//   go N                    ok
//   read FIELD              value TEXT
//   set FIELD TEXT          ok          (buffered until commit)
//   commit                  ok
//   lock | unlock           ok          the current row's lock
//   append WORKER N         "row WORKER SEQ RECNO" after each committed row,
//                           then "done"
//   script SEED N MAXROWS   done        N random writes to the indexed table
//                           of index_rows.h, from SEED, while it grows to
//                           about MAXROWS rows
//   check                   ok | fault TEXT   every tag of sharing_tags.h
//                           walked and every key sought
//   watch MS                watched WALKS | fault TEXT   tags walked, and
//                           rows met sought, for about MS milliseconds
//   build                   ok          the tags of sharing_tags.h created
//                           (the table open exclusive)
//
// A command that throws answers "fail KIND MS": the Failure's kind and how
// long the command ran. The worker ends at the end of its input.
//
// Usage: dbf_worker TABLE-PATH
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/platform/dbf/index_rows.h"
#include "tests/platform/dbf/sharing_rows.h"
#include "tests/platform/dbf/sharing_tags.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

QString kindName(Failure::Kind kind) {
  switch (kind) {
    case Failure::Kind::IoError: return QStringLiteral("IoError");
    case Failure::Kind::NotFound: return QStringLiteral("NotFound");
    case Failure::Kind::Corruption: return QStringLiteral("Corruption");
    case Failure::Kind::Busy: return QStringLiteral("Busy");
    case Failure::Kind::InvalidArgument: return QStringLiteral("InvalidArgument");
  }
  return QStringLiteral("Unknown");
}

void appendRows(dbf::Table& table, int worker, int count) {
  for (int seq = 1; seq <= count; ++seq) {
    sharing::appendRow(table, worker, seq);
    answer(QStringLiteral("row %1 %2 %3").arg(worker).arg(seq).arg(table.recNo()));
  }
  answer(QStringLiteral("done"));
}

void runScript(dbf::Table& table, quint32 seed, int count, qint64 maxRows) {
  QRandomGenerator random(seed);
  for (int n = 0; n < count; ++n) {
    indexrows::apply(table, indexrows::randomStep(random, table.recordCount(), maxRows, false));
  }
  answer(QStringLiteral("done"));
}

void run(dbf::Table& table, const QString& line) {
  const QString verb = line.section(QLatin1Char(' '), 0, 0);
  const QString first = line.section(QLatin1Char(' '), 1, 1);
  const QString rest = line.section(QLatin1Char(' '), 2);
  if (verb == u"open") {
    table.setExclusive(first == u"exclusive");
    table.open();
  } else if (verb == u"close") {
    table.close();
  } else if (verb == u"timeout") {
    dbf::Environment::setLockTimeout(std::chrono::milliseconds(first.toInt()));
  } else if (verb == u"count") {
    return answer(QStringLiteral("count %1").arg(table.recordCount()));
  } else if (verb == u"go") {
    table.go(first.toLongLong());
  } else if (verb == u"read") {
    return answer(QStringLiteral("value ") + table.text(first));
  } else if (verb == u"set") {
    table.setText(first, rest);
  } else if (verb == u"commit") {
    table.commit();
  } else if (verb == u"lock") {
    table.lockRecord();
  } else if (verb == u"unlock") {
    table.unlockRecord();
  } else if (verb == u"append") {
    return appendRows(table, first.toInt(), rest.toInt());
  } else if (verb == u"check") {
    const std::string fault = sharing::checkTags(table);
    return answer(fault.empty() ? QStringLiteral("ok") : QStringLiteral("fault ") + QString::fromStdString(fault));
  } else if (verb == u"watch") {
    int walks = 0;
    const std::string fault = sharing::watchTags(table, first.toInt(), &walks);
    return answer(fault.empty() ? QStringLiteral("watched %1").arg(walks) : QStringLiteral("fault ") + QString::fromStdString(fault));
  } else if (verb == u"build") {
    table.createTags(sharing::tags());
  } else if (verb == u"script") {
    return runScript(table, first.toUInt(), rest.section(QLatin1Char(' '), 0, 0).toInt(),
                     rest.section(QLatin1Char(' '), 1, 1).toLongLong());
  } else {
    return answer(QStringLiteral("unknown command: ") + line);
  }
  answer(QStringLiteral("ok"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: dbf_worker TABLE-PATH\n", stderr);
    return 2;
  }
  const QFileInfo file(QString::fromLocal8Bit(argv[1]));
  dbf::Table table;
  table.setFolder(file.absolutePath());
  table.setTableName(file.fileName());
  std::string line;
  while (std::getline(std::cin, line)) {
    QElapsedTimer timer;
    timer.start();
    try {
      run(table, QString::fromStdString(line));
    } catch (const Failure& failure) {
      answer(QStringLiteral("fail %1 %2").arg(kindName(failure.kind())).arg(timer.elapsed()));
    }
  }
  return 0;
}
