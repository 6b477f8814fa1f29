#pragma once

#include "placement/filters/scope_conditions.h"

#include <QString>

// The settings of the consultation log.
//
// Per-PC SLSTRING.INI (xIniRead, read back upper-cased), section
// "SLFrontx2": "SORT" the order at show (default "1"), "FRONT77" the view
// at show ("ALL" all entries, "YES" done ones, anything else open ones;
// default "ALL"), "Name" the counsellor of new entries (default "_").
//
// Per-PC LOG/SLFRONT.INI, section "SLFRONT": "RFORM" the list report's
// layout ("1" or another; default "1") and "WIDTH" the window width
// (default "1022"). Read at every call; I/O failures throw
// Failure(IoError).
struct FrontScreenSettings {
  int order = 1;
  QString view = QStringLiteral("ALL");
  QString counsellor;  // trimmed; "_" when never saved
};

FrontScreenSettings readFrontScreenSettings();
void writeFrontScreenSettings(const FrontScreenSettings& settings);

struct FrontReportSettings {
  QString form = QStringLiteral("1");
  int width = 1022;  // frontWindowWidth of the stored text
};

FrontReportSettings readFrontReportSettings();
void writeFrontReportForm(const QString& form);
void writeFrontWindowWidth(int width);

// The multi-condition filter of the log (TFormSLFrontScope): its nine
// conditions over SLFRONT.DBF, kept in section "SLFront" of the per-PC
// SLFRONT.INI under "C"/"F"/"T" + "F01" and so on. Process-wide constant.
const ScopeDescription& frontScope();
