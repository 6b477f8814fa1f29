/*
 * Makes call keys from a given time and a random suffix, which alone separates two keys of the
 * same millisecond.
 */
#include "callmark/calls/call_key.h"

CallKeyMaker::CallKeyMaker() : m_random(QRandomGenerator::securelySeeded()) {}

CallKeyMaker::CallKeyMaker(quint32 seed) : m_random(seed) {}

QString CallKeyMaker::next(const QDateTime& now) {
  constexpr int kRandomBound = 99'999;  // 0 to 99,998
  // Zero padding keeps the length fixed: 42 becomes "00042".
  return u'c' + now.toString(QStringLiteral("yyMMdd-HHmmsszzz-")) +
         QStringLiteral("%1").arg(m_random.bounded(kRandomBound), 5, 10, QLatin1Char('0'));
}
