#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as values (QDate, QDateTime) and as texts "YYYY.MM.DD". Routines
// that need today take it as a last argument that defaults to the clock, so
// a caller (or a test) may fix it. No routine keeps state; all are
// thread-safe.

// "YYYY.MM.DD"; "" for an invalid date.
QString xDateToStr(QDate date);

int xYearOf(QDate date);
int xMonthOf(QDate date);
int xDayOf(QDate date);

// One Hangul letter for the weekday: "일" for Sunday, then "월", "화", "수",
// "목", "금", "토"; "" for an invalid date.
QString xWeekdayName(QDate date);

// The date of "YYYY.MM.DD" at midnight. A day past the end of its month
// becomes the month's last day (xDaysInMonth): "2023.02.30" gives 28
// February 2023. When the year, month or day is 0 or out of range, or the
// date cannot be formed, the result is now.
QDateTime xStrToDate(QStringView s, const QDateTime& now = QDateTime::currentDateTime());

// Whether s, the text of a date edit, may be stored: the empty date (only
// blanks and separators, "    .  .  "), or a day of the calendar written
// "YYYY.MM.DD" with every digit typed, or likewise a month "YYYY.MM"; the
// separators are any characters that are not digits. Impossible dates
// ("2026.13.45", "2023.02.29", "0000.01.01") and half-typed ones
// ("2024.1 .05") may not.
bool xIsStorableDate(QStringView s);

// The number of days of the month of a text beginning "YYYY.MM", as two
// characters "28" to "31". February has "29" whenever the year is divisible
// by 4 (so "2100.02" gives "29"); a month outside 1 to 12 gives "31".
QString xDaysInMonth(QStringView s);

// The month before that of s, written in the form of s: "YYYYMM" (6
// characters), "YYYY.MM" (7) or "YYYY.MM.DD" (10, the day kept as it is,
// even when the new month is shorter). January goes to December of the year
// before. A text of any other length is returned unchanged.
QString xPrevMonth(QStringView s);

// As xPrevMonth, forward (December goes to January of the next year), after
// trimming s; a trimmed s shorter than 6 characters starts from the month of
// today as "YYYYMM".
QString xNextMonth(QStringView s, QDate today = QDate::currentDate());

// "YYYY.MM.DD" from the usual spellings of a date: "년", "월", "-" and "/"
// as separators, "일" left out; "M.D", "M.DD", "MM.D" and "MM.DD" in the
// year of today; "YYYY.MM" and "YYYY.MM." on the first; "YY.MM.DD" in the
// 2000s; "YYYY.M.D", "YYYY.M.DD" and "YYYY.MM.D" with zeros added. A text
// that does not come out 10 characters long is returned unchanged
// ("20240105", "2024. 1. 5").
QString xNormalizeDate(QStringView s, QDate today = QDate::currentDate());

// The first day on or after d that is neither a Saturday, a Sunday nor a
// fixed holiday (1 January, 1 March, 5 May, 6 June, 15 August, 3 October,
// 25 December), at the same time of day. An invalid d is returned as it is.
QDateTime xNextWorkday(const QDateTime& d);
