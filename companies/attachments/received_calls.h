#pragma once

#include <QList>
#include <QString>

// The calls the caller-ID companion logged for one record, read from its two
// call logs in the data folder: the archive SLCID.DBF first, then the
// current log SLCIDT.DBF, each in the order of the call's date and time. A
// call belongs to the record when its CIDSERI is the record's number and its
// CIDMODE the record's kind ("C" company, "Y" job offer, "M" job seeker).
//
// A log that is not in the data folder holds no calls (a data folder the
// companion has never used). The logs are opened through their openers at
// the normal commit level, only read, and closed before the call returns.
// Failures of the engine throw Failure. User-interface thread only.

struct ReceivedCall {
  QString date;       // CIDDATE, "YYYY.MM.DD"
  QString time;       // CIDTIME, "HH:MM"
  QString phone;      // CIDTELE
  QString line;       // CIDLINE
  QString name;       // CIDNAME
  QString address;    // CIDADDR
  bool kept = false;  // CIDBUFF is "B"
};

constexpr int kMaxReceivedCalls = 3000;

// At most limit calls of the record of ownerKind and ownerNo (the number as
// the record stores it), the archive's before the current log's; fields
// trimmed. The logs are sought by the number on their CIDSERI tag, so a
// record's calls come without reading the others.
QList<ReceivedCall> readReceivedCalls(const QString& dataFolder, const QString& ownerKind, const QString& ownerNo,
                                      int limit = kMaxReceivedCalls);
