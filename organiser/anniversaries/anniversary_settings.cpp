/*
 * Keeps the anniversary list's range and report options in two INI files between runs. Each reader
 * asks ini::readValues for a list of keys with their defaults and builds a struct from the answers
 * by position; the matching writer stores the fields under the same keys. A section or key name
 * changed in a reader therefore has to change in its writer too, or the stored value is no longer
 * found.
 */
#include "organiser/anniversaries/anniversary_settings.h"

#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

const QString kRangeFile = QStringLiteral("SLDMMAKE.INI");
const QString kRangeSection = QStringLiteral("DMMAKE");
const QString kOptionsFile = QStringLiteral("DMMakePSet.INI");
const QString kOptionsSection = QStringLiteral("DMMakePSet");

// The underscore is turned into a blank on reading only; the writer stores description and
// category just as it gets them.
QString blankForPlaceholder(const QString& value) { return value == u"_" ? QString() : value; }

}  // namespace

AnniversaryRange readAnniversaryRange(QDate today) {
  // The defaults are built as text: for 10 February 2024 month is "2024.02.", which gives
  // "2024.02.01" and "2024.02.31". The latter is not a calendar date and must not be parsed as
  // one, but no real day of that month sorts after it as text.
  const QString month = today.toString(QStringLiteral("yyyy.MM."));
  const QStringList values = ini::readValues(perPcSettingsFile(kRangeFile),
                                             {{kRangeSection, QStringLiteral("FROMDATE"), month + QStringLiteral("01")},
                                              {kRangeSection, QStringLiteral("TODATE"), month + QStringLiteral("31")},
                                              {kRangeSection, QStringLiteral("DESC"), {}},
                                              {kRangeSection, QStringLiteral("BUNRU"), {}}});
  // Answers are taken by their place in the request list, so a key added or moved there shifts
  // these indexes.
  return {values[0], values[1], blankForPlaceholder(values[2]), blankForPlaceholder(values[3])};
}

void writeAnniversaryRange(const AnniversaryRange& range) {
  ini::writeValues(perPcSettingsFile(kRangeFile), {{kRangeSection, QStringLiteral("FROMDATE"), range.from},
                                                   {kRangeSection, QStringLiteral("TODATE"), range.to},
                                                   {kRangeSection, QStringLiteral("DESC"), range.description},
                                                   {kRangeSection, QStringLiteral("BUNRU"), range.category}});
}

QString AnniversaryReportOptions::reportKey() const {
  // The comparison is exact: the default "0" and an empty form both lead to SLPRT#05.
  return form == u"1" ? QStringLiteral("SLPRT#04") : QStringLiteral("SLPRT#05");
}

AnniversaryReportOptions readAnniversaryReportOptions(const QString& defaultTitle) {
  const QStringList values = ini::readValues(perPcSettingsFile(kOptionsFile),
                                             {{kOptionsSection, QStringLiteral("RFORM"), QStringLiteral("0")},
                                              {kOptionsSection, QStringLiteral("RTITLEOK"), QStringLiteral("N")},
                                              {kOptionsSection, QStringLiteral("RTITLE"), defaultTitle},
                                              {kOptionsSection, QStringLiteral("RNOSCOPE"), QStringLiteral("N")},
                                              {kOptionsSection, QStringLiteral("RNOLINE"), QStringLiteral("N")}});
  // All five fields are strings, so a wrong order here would still compile and could put the title
  // into titleOk.
  return {values[0], values[1], values[2], values[3], values[4]};
}

void writeAnniversaryReportOptions(const AnniversaryReportOptions& options) {
  ini::writeValues(perPcSettingsFile(kOptionsFile), {{kOptionsSection, QStringLiteral("RFORM"), options.form},
                                                     {kOptionsSection, QStringLiteral("RTITLEOK"), options.titleOk},
                                                     {kOptionsSection, QStringLiteral("RTITLE"), options.title},
                                                     {kOptionsSection, QStringLiteral("RNOSCOPE"), options.noScope},
                                                     {kOptionsSection, QStringLiteral("RNOLINE"), options.noLine}});
}
