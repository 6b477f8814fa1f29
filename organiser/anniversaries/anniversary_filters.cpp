/*
 * Builds the list's filters, title and search key as text; nothing is evaluated here. The base
 * filter comes first, and anniversaryRangeFilter appends its conditions to it or to an already
 * narrowed filter.
 */
#include "organiser/anniversaries/anniversary_filters.h"

#include "platform/dbf/expression.h"

namespace {

QString literal(const QString& text) { return dbf::quoteLiteral(text); }

}  // namespace

QString anniversaryBaseFilter() {
  return QStringLiteral("( ( SLMS01 > \"          \" ) .and. ( SLMS02 > \"1900.00.00\" ) )");
}

// filter must not be empty, since each condition is appended with a leading ".and.".
QString anniversaryRangeFilter(const QString& filter, const AnniversaryRange& range) {
  QString narrowed = filter;
  if (!range.description.trimmed().isEmpty())
    narrowed += QStringLiteral(" .and. ( SLMS04 = ") + literal(range.description) + u')';
  if (!range.category.trimmed().isEmpty())
    narrowed += QStringLiteral(" .and. ( SLDM12 = ") + literal(range.category) + u')';
  // Comparing the dates as text works because "YYYY.MM.DD" sorts by time: "2024.02.10" lies
  // between "2024.01.31" and "2024.03.01".
  narrowed += QStringLiteral(" .and. ( ( SLDM05 >= ") + literal(range.from) + QStringLiteral(") .and. ( SLDM05 <= ") +
              literal(range.to) + QStringLiteral(") )");
  return narrowed;
}

QString anniversaryRangeTitle(const AnniversaryRange& range) {
  QString title = range.from + u'~' + range.to;
  if (!range.description.trimmed().isEmpty()) title += QStringLiteral(" / ") + range.description.trimmed();
  return title;
}

QString anniversaryMarkFilter(const QString& mark) { return QStringLiteral("SLDM99 = ") + literal(mark); }

QString anniversarySeekTag(AnniversarySeekItem item) {
  switch (item) {
    case AnniversarySeekItem::Code:
      return QStringLiteral("SLMS00");
    case AnniversarySeekItem::Name:
      return QStringLiteral("SLMS06");
    case AnniversarySeekItem::Note:
      return QStringLiteral("SLMS08");
    case AnniversarySeekItem::SolarDate:
      break;
  }
  return QStringLiteral("SLDM05");
}

QString anniversarySeekFilter(AnniversarySeekItem item, const QString& text) {
  const QString quoted = literal(text.trimmed());
  switch (item) {
    case AnniversarySeekItem::Name:
      // "$" asks whether the left text occurs within the right one, so the search text stands
      // first.
      return quoted + QStringLiteral(" $ SLMS06");
    case AnniversarySeekItem::Note:
      return quoted + QStringLiteral(" $ SLMS08");
    case AnniversarySeekItem::Code:
    case AnniversarySeekItem::SolarDate:
      break;
  }
  return quoted + QStringLiteral(" = SLDM05");
}

// The last argument cuts longer texts to ten characters: "12345678901" seeks "1234567890".
QString anniversaryCodeKey(const QString& text) { return text.trimmed().rightJustified(10, u' ', true); }
