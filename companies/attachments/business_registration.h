#pragma once

#include <QString>

#include <optional>

// The business registration of a record in ASDOC.DBF: one row per owner,
// keyed by the owner's number (ASDOC01, as the record stores it) and kind
// (ASDOC35: "C" company, "M" CMS member, blank for a job offer). The tag
// ASDOC01 holds ASDOC01+ASDOC35, and a row is always sought by that whole
// key, so company 7, CMS member 7 and job offer 7 keep three rows and a
// save of one never touches the others.
//
// The table is opened through xOpenASDOC on the data folder as the openers
// take it, and closed before each call returns. Failures of the engine
// throw Failure. User-interface thread only.

struct BusinessRegistrationRow {
  QString tradeName;        // ASDOC03
  QString representative;   // ASDOC04
  QString address1;         // ASDOC05
  QString address2;         // ASDOC06
  QString businessType;     // ASDOC07
  QString businessItem;     // ASDOC09
  QString registrationNo;   // ASDOC12, "999-99-99999"
  QString contact;          // ASDOC24
  QString mobile;           // ASDOC25
  QString email;            // ASDOC26
  QString receiptKind;      // ASDOC31, "개인" or "사업"
  QString receiptIdentity;  // ASDOC32
  QString subWorkplaceNo;   // ASDOC34, "999-99-99999"
};

// The search key ASDOC65: the registration number, representative, trade
// name and cash-receipt identity joined with ",", then stripped of every
// blank and every "-" (empty parts keep their commas).
QString registrationSearchKey(const BusinessRegistrationRow& row);

// The live row of the owner, or none. The registration numbers as stored,
// the other fields trimmed.
std::optional<BusinessRegistrationRow> readBusinessRegistration(const QString& dataFolder, const QString& ownerNo,
                                                                const QString& ownerKind);

// Writes row, as given, into the owner's live row (appended when there is
// none) under the row's lock, with ASDOC01, ASDOC35 and ASDOC65.
void writeBusinessRegistration(const QString& dataFolder, const QString& ownerNo, const QString& ownerKind,
                               const BusinessRegistrationRow& row);
