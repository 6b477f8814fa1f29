/*
 * Converts time texts to seconds, subtracts them as plain integers and formats the result again. A
 * negative difference is wrapped past midnight by xTimeDiff and keeps its sign in xTimeSubtract.
 */
#include "foundation/routines/time_routines.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kSecondsPerDay = 86400;

// Fields are read at fixed byte positions 1, 4 and 7; the separators are not looked at.
int secondsOf(QStringView time) {
  QString t = trimSpaceAndControls(time);
  if (t.size() == 5) t += QStringLiteral(":00");
  return xToInt(xCopyPad(t, 1, 2)) * 3600 + xToInt(xCopyPad(t, 4, 2)) * 60 + xToInt(xCopyPad(t, 7, 2));
}

// Parts are padded to two digits, never cut, so a negative part keeps its sign.
QString hoursMinutesSeconds(int seconds) {
  const auto part = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
  return part(seconds / 3600) + u':' + part(seconds % 3600 / 60) + u':' + part(seconds % 60);
}

}  // namespace

QString xTimeDiff(QStringView start, QStringView end) {
  if (trimSpaceAndControls(start).size() < 4 || trimSpaceAndControls(end).size() < 4)
    return QStringLiteral("12:00:00");
  const int from = secondsOf(start);
  int to = secondsOf(end);
  // Equal times give zero, not a full day.
  if (to < from) to += kSecondsPerDay;
  return hoursMinutesSeconds(to - from);
}

QString xTimeSubtract(QStringView a, QStringView b) {
  return hoursMinutesSeconds(secondsOf(a) - secondsOf(b));
}
