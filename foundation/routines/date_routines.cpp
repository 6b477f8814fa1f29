/*
 * Reads, checks, shifts and completes dates kept as text, mainly "yyyy.MM.dd". xNormalizeDate
 * brings typed short forms to that shape, xIsStorableDate tests a text against the calendar, and
 * xStrToDate turns it into a date. Parts are cut out by fixed position, so the month is expected
 * right after the first separator. The current day or time is passed in by the caller; no routine
 * here reads the clock.
 */
#include "foundation/routines/date_routines.h"

#include <algorithm>

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

QString fourDigits(int year) { return xIntToStrPad(year, 4, u'0'); }
QString twoDigits(int n) { return xIntToStrPad(n, 2, u'0'); }

// Expects a step of -1 or +1, since the year moves by one at most: "202412" plus 1 gives "202501".
// Texts of other lengths come back unchanged.
QString shiftMonth(QStringView s, int step) {
  const int len = xByteLen(s);
  if (len != 6 && len != 7 && len != 10) return s.toString();
  int year = xToInt(xCopyPad(s, 1, 4));
  int month = xToInt(xCopyPad(s, len == 6 ? 5 : 6, 2)) + step;
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
  if (len == 6) return fourDigits(year) + twoDigits(month);
  QString out = fourDigits(year) + u'.' + twoDigits(month);
  // The day is copied as it stands: "2024.01.31" moves on to "2024.02.31", which xStrToDate then
  // reads as the 29th.
  if (len == 10) out += xCopyPad(s, 8, 3);
  return out;
}

bool isFixedHoliday(QDate date) {
  static constexpr struct {
    int month, day;
  } kHolidays[] = {{1, 1}, {3, 1}, {5, 5}, {6, 6}, {8, 15}, {10, 3}, {12, 25}};
  return std::any_of(std::begin(kHolidays), std::end(kHolidays),
                     [&](const auto& h) { return h.month == date.month() && h.day == date.day(); });
}

}  // namespace

QString xDateToStr(QDate date) { return date.toString(u"yyyy.MM.dd"); }

int xYearOf(QDate date) { return date.year(); }
int xMonthOf(QDate date) { return date.month(); }
int xDayOf(QDate date) { return date.day(); }

QString xWeekdayName(QDate date) {
  static constexpr QStringView kNames[] = {u"월", u"화", u"수", u"목", u"금", u"토", u"일"};
  const int weekday = date.dayOfWeek();  // 1 for Monday, 0 when invalid
  return weekday > 0 ? kNames[weekday - 1].toString() : QString();
}

QDateTime xStrToDate(QStringView s, const QDateTime& now) {
  const int year = xToInt(xCopyPad(s, 1, 4));
  const int month = xToInt(xCopyPad(s, 6, 2));
  // Days are compared as numbers: a day written with one digit ("2024.01.5")
  // would compare above "31" as a text and jump to the month's end.
  const int day = std::min(xToInt(xCopyPad(s, 9, 2)), xToInt(xDaysInMonth(s)));
  // An unreadable or out-of-range part yields now instead of an error, so callers cannot tell the
  // two apart from the result.
  if (year <= 0 || month <= 0 || month > 12 || day <= 0) return now;
  const QDate date(year, month, day);
  return date.isValid() ? QDateTime(date, QTime(0, 0)) : now;
}

bool xIsStorableDate(QStringView s) {
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  // A text without digits, such as an empty one or a mask with only its dots, counts as "no date"
  // and passes.
  if (std::none_of(s.begin(), s.end(), isDigit)) return true;
  if (s.size() != 7 && s.size() != 10) return false;
  // Positions 4 and 7 must hold a non-digit, whichever it is, and the others a digit.
  for (qsizetype i = 0; i < s.size(); ++i)
    if (isDigit(s[i]) != (i != 4 && i != 7)) return false;
  // A seven-character "yyyy.MM" is tested as the first of its month.
  const int day = s.size() == 10 ? s.mid(8, 2).toInt() : 1;
  return QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), day).isValid();
}

QString xDaysInMonth(QStringView s) {
  switch (xToInt(xCopyPad(s, 6, 2))) {
    case 2:
      return xToInt(xCopyPad(s, 1, 4)) % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28");
    case 4:
    case 6:
    case 9:
    case 11:
      return QStringLiteral("30");
    default:
      return QStringLiteral("31");
  }
}

QString xPrevMonth(QStringView s) { return shiftMonth(s, -1); }

QString xNextMonth(QStringView s, QDate today) {
  QString t = trimSpaceAndControls(s);
  // Too short to hold a year and month, so the count starts from today's month and the result has
  // the "yyyyMM" form.
  if (xByteLen(t) < 6) t = today.toString(u"yyyyMM");
  return shiftMonth(t, +1);
}

QString xNormalizeDate(QStringView s, QDate today) {
  QString t = trimSpaceAndControls(s);
  // All separators become dots first, so "2024년1월5일" turns into "2024.1.5" and then, by length and
  // dot positions, into "2024.01.05".
  t.replace(u'년', u'.').replace(u'월', u'.').remove(u'일').replace(u'-', u'.').replace(u'/', u'.');
  const qsizetype n = t.size();
  // Positions count from 1; each branch tests n first, which keeps the index inside the text.
  const auto dotAt = [&](qsizetype position) { return t[position - 1] == u'.'; };
  const QString year = fourDigits(today.year());
  const QString dot = QStringLiteral("."), dotZero = QStringLiteral(".0");
  if (n == 3 && dotAt(2))
    t = year + dotZero + t[0] + dotZero + t[2];
  else if (n == 4 && dotAt(2))
    t = year + dotZero + t;
  else if (n == 4 && dotAt(3))
    t = year + dot + t.first(2) + dotZero + t[3];
  else if (n == 5 && dotAt(3))
    t = year + dot + t;
  else if (n == 7 && dotAt(5))
    t += QStringLiteral(".01");
  else if (n == 8 && dotAt(5) && dotAt(8))
    t += QStringLiteral("01");
  else if (n == 8 && dotAt(3) && dotAt(6))
    t.prepend(QStringLiteral("20"));
  else if (n == 8 && dotAt(5) && dotAt(7))
    t = t.first(4) + dotZero + t[5] + dotZero + t[7];
  else if (n == 9 && dotAt(5) && dotAt(7))
    t = t.first(4) + dotZero + t[5] + dot + t.sliced(7);
  else if (n == 9 && dotAt(5) && dotAt(8))
    t = t.first(4) + dot + t.sliced(5, 2) + dotZero + t[8];
  // A shape that no branch completes gives back the caller's text, untrimmed. Only the length is
  // tested, so "2024.13.45" passes here and fails in xIsStorableDate.
  return t.size() == 10 ? t : s.toString();
}

// A day that is already a workday comes back unchanged. Saturday 2024.05.04 steps over Sunday to
// Monday 2024.05.06; holidays outside the fixed table count as workdays.
QDateTime xNextWorkday(const QDateTime& d) {
  QDateTime day = d;
  while (day.isValid() && (day.date().dayOfWeek() >= 6 || isFixedHoliday(day.date()))) day = day.addDays(1);
  return day;
}
