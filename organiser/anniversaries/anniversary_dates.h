#pragma once

#include <QString>

// This year's dates of an anniversary as the anniversary list keeps them
// (SLDM05, SLDM06) and the owner's age (SLDM04), from the date as entered
// (SLMS02, "YYYY.MM.DD"), its calendar (SLMS03: "양" solar, any other value
// lunar) and its repetition (SLMS05: "N" once, any other value yearly).
// Conversions go through xConvertLunar; a date it cannot convert gives its
// failure text "0000.00.00". Pure functions, thread-safe.

struct AnniversaryDates {
  QString solar;  // "YYYY.MM.DD"
  QString lunar;

  bool operator==(const AnniversaryDates&) const = default;
};

// The dates of the anniversary in year:
// - yearly, solar: year + month and day; its lunar date;
// - yearly, lunar: the lunar month and day in lunar year; when its solar
//   date falls in the next solar year (late in the twelfth lunar month),
//   the same lunar day of the lunar year before, so the solar date stays in
//   year;
// - once: the date as entered and its other calendar's date.
AnniversaryDates anniversaryDatesIn(int year, const QString& entered, const QString& calendar, const QString& repeat);

// The age in year, counted the Korean way (year - the year entered + 1),
// right-aligned in three characters.
QString koreanAgeIn(int year, const QString& entered);
