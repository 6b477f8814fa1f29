#pragma once

#include <QString>

// The filters of the anniversary list over SLMS.DBF. Every text that comes
// from a user (the range's dates, description and class, a search text)
// enters a filter only as a literal made by dbf::quoteLiteral, which throws
// Failure(InvalidArgument) for a text it cannot quote. Pure functions.

// The range the list is narrowed to: this year's solar dates (SLDM05) from
// and to, and optionally one anniversary description (SLMS04) and one
// customer class (SLDM12); blank means any.
struct AnniversaryRange {
  QString from;
  QString to;
  QString description;
  QString category;

  bool operator==(const AnniversaryRange&) const = default;
};

// The rows the list ever shows: those with an owner key and a date after
// "1900.00.00".
QString anniversaryBaseFilter();

// filter narrowed to range: the description and the class when not blank,
// always the solar dates from and to (both included).
QString anniversaryRangeFilter(const QString& filter, const AnniversaryRange& range);

// The list's title line for range: "from~to", then " / " and the trimmed
// description when there is one.
QString anniversaryRangeTitle(const AnniversaryRange& range);

// The rows marked with mark: SLDM99 = "0412".
QString anniversaryMarkFilter(const QString& mark);

// The items of the quick search, in the order of its choices.
enum class AnniversarySeekItem { Code = 0, Name = 1, Note = 2, SolarDate = 3 };

// The tag the quick search selects for item.
QString anniversarySeekTag(AnniversarySeekItem item);

// The query of a search for text: the name or the notes that contain it,
// or the solar date that equals it. Not for AnniversarySeekItem::Code,
// which seeks (anniversaryCodeKey). text is taken trimmed.
QString anniversarySeekFilter(AnniversarySeekItem item, const QString& text);

// The key of a code search: the trimmed text right-aligned in the code's
// ten characters ("5" seeks nine blanks and "5").
QString anniversaryCodeKey(const QString& text);
