#pragma once

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>

// The key of a call the program logs itself (device and LG U+ calls): "c",
// the time as "yyMMdd-HHmmsszzz-", and a random number from 0 to 99,998 in
// 5 digits, 23 characters that keep the calls of all PCs of an office apart
// in the shared call log. The carriers' calls bring keys of their own.
class CallKeyMaker {
 public:
  // Seeds the generator once, from the system's entropy.
  CallKeyMaker();
  // For a repeatable run: seeds it with seed.
  explicit CallKeyMaker(quint32 seed);

  QString next(const QDateTime& now);

 private:
  QRandomGenerator m_random;
};
