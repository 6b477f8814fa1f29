#pragma once

#include "organiser/anniversaries/anniversary_filters.h"

#include <QDate>
#include <QString>

// What the anniversary list keeps per PC, in settings files of the per-PC
// settings folder (created when missing). I/O failures throw Failure.

// The range, in SLDMMAKE.INI section "DMMAKE": "FROMDATE" (default the
// first of today's month), "TODATE" (default the 31st of today's month,
// as the list always has it), "DESC" and "BUNRU" (the class; both blank by
// default, a stored "_" being the blank).
AnniversaryRange readAnniversaryRange(QDate today = QDate::currentDate());
void writeAnniversaryRange(const AnniversaryRange& range);

// The report options, in DMMakePSet.INI section "DMMakePSet".
struct AnniversaryReportOptions {
  QString form;      // "RFORM": "1" the long form, any other value the short form
  QString titleOk;   // "RTITLEOK": "Y" prints title
  QString title;     // "RTITLE"
  QString noScope;   // "RNOSCOPE": "Y" leaves the range out of the title
  QString noLine;    // "RNOLINE": "Y" prints no line between rows

  // "SLPRT#04" for the long form, else "SLPRT#05".
  QString reportKey() const;
};

// The stored options; defaults "0", "N", defaultTitle, "N", "N".
AnniversaryReportOptions readAnniversaryReportOptions(const QString& defaultTitle);
void writeAnniversaryReportOptions(const AnniversaryReportOptions& options);
