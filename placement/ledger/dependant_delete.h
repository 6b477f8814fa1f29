#pragma once

#include <QString>
#include <functional>

// The cascade deletes of the ledgers: the rows and files that hang on a job
// seeker or a job offer, removed before the record itself is deleted (the
// caller writes the audit row and deletes the record after).
//
// Owner keys: "M" (seeker) or "Y" (offer) followed by the code as stored, 10
// characters right-aligned with blanks; a code given trimmed is aligned
// first. Only rows whose key field holds exactly the owner's key go, never
// those of another owner whose code merely begins the same way. Every
// delete is a deleted flag (the system check can recall the rows), taken
// under the row's lock and committed before the next seek. Placements
// (ILS.DBF) and the record's memo file are left alone.
//
// Before anything is deleted, every table the cascade needs is opened
// (and the family purge prepared), so a table that cannot be opened ends
// the call with Failure and nothing deleted. A failure after that (a row
// locked elsewhere past the lock time-out: Failure(Busy)) ends the call
// with the steps already done left done.
//
// The data folder is xDataPath(). User-interface thread only; stateless but
// for the family purge hook below.

// The seeker's dependants, in this order: documents (SLDOC.DBF, tag
// SLDOC01), the picture file "Image/M" + trimmed code + ".OLE" of the data
// folder (a missing file is no error), family and anniversaries (the family
// purge), consultation history (ILH.DBF, tag ILH02).
void DeleteSeekerDependants(const QString& code);

// The same for an offer with "Y" (picture "Image/MY" + trimmed code +
// ".OLE"); its family purge runs for "Y" + code and then for the
// anniversaries entered on the offer screen, "T" + code. Last its business
// registration goes: the ASDOC.DBF rows (tag ASDOC01) of the bare code whose
// kind ASDOC35 is blank; a company's or CMS member's row of the same number
// stays.
void DeleteOfferDependants(const QString& code);

// The family and anniversary purge of one owner belongs to the organiser.
// Its hook is called with the data folder and the owner key before the
// cascade deletes anything (once per owner key of the record): it opens what
// it needs (throwing Failure when it cannot) and returns the purge itself,
// which the cascade runs at its turn. The purge deletes the owner's SLMS.DBF rows (removing each from this
// year's planner) and then its SLFAM.DBF rows.
using FamilyPurge = std::function<void()>;
using FamilyPurgeHook = std::function<FamilyPurge(const QString& dataFolder, const QString& ownerKey)>;

// Installs the organiser's purge; an empty hook puts the default back.
void setFamilyPurgeHook(FamilyPurgeHook hook);

// The default purge, until the organiser installs its own: flags the
// owner's rows of SLMS.DBF (tag SLMS01) and then of SLFAM.DBF (tag SLFAM01).
// The planner is the organiser's and is left alone.
FamilyPurge defaultFamilyPurge(const QString& dataFolder, const QString& ownerKey);
