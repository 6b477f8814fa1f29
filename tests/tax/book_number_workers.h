#pragma once

#include "tests/support/run_program.h"

#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Starts two book_number_worker processes at once, "W1" and "W2", each
// taking each new numbers in book ("SLTAX" or "SLECASH") of dataFolder, and
// gives every number they answered, sorted. A worker that did not end or
// answered other than each numbers and "done" fails the test.
inline QStringList numbersTakenByTwoWorkers(const QString& dataFolder, const char* book, int each) {
  std::unique_ptr<QProcess> workers[2];
  const QString names[2] = {QStringLiteral("W1"), QStringLiteral("W2")};
  for (int i = 0; i < 2; ++i) {
    workers[i] = std::make_unique<QProcess>();
    workers[i]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    workers[i]->start(QStringLiteral(BOOK_NUMBER_WORKER_PATH),
                      {dataFolder, QString::fromLatin1(book), names[i], QString::number(each)});
  }
  QStringList answered;
  for (const std::unique_ptr<QProcess>& worker : workers) {
    if (!finishedProgram(*worker)) continue;
    const QStringList lines = QString::fromUtf8(worker->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() != each + 1 || lines.last() != u"done") {
      ADD_FAILURE() << lines.join(u' ').toStdString();
      continue;
    }
    answered += lines.mid(0, each);
  }
  answered.sort();
  return answered;
}

// The first count numbers of an empty book: "1000-00001" on.
inline QStringList firstBookNumbers(int count) {
  QStringList numbers;
  for (int n = 1; n <= count; ++n) numbers.append(QStringLiteral("1000-%1").arg(n, 5, 10, QLatin1Char('0')));
  return numbers;
}
