#pragma once

#include <QString>

// Who is calling: the result of the caller lookup (caller_lookup.h).
struct TCallerData {
  // The key of the record found, as stored (ILM01, ILY01 or SLM05: right-
  // aligned in 10 characters); empty when nothing was found.
  QString CustomerNo;
  QString Name;
  QString Address1;
  QString Address2;
  // The information text for the pop-up and the call log, lines separated
  // by CR LF; empty when nothing was found.
  QString Memo;
  // "M" job seeker, "Y" job offer, "C" company, "P" not found.
  QString Mode = QStringLiteral("P");
};

// The caller's two address lines as the call log keeps them (CIDADDR):
// each trimmed, joined by one blank.
inline QString joinedAddress(const TCallerData& caller) {
  return caller.Address1.trimmed() + u' ' + caller.Address2.trimmed();
}
