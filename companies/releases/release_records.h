#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The rows of the serial-number release table SLMODEL.DBF (opened through
// xOpenSLMODEL): one release of a run of serial numbers to a dealer company.
//
// Every writer stores the nine fields, then the search key SLMODEL66 built
// from them as stored: SLMODEL01, 04, 05, 06, 08 and 09 joined in that
// order with every blank removed, letter case kept, cut at the field's 170
// bytes. The searches look for a text inside it (release_search.h).
//
// Failures of the engine throw Failure. User-interface thread only, like
// the tables.

// The fields of one release, as texts.
struct ReleaseRecord {
  QString serialFrom;  // SLMODEL01
  QString serialTo;    // SLMODEL02
  QString date;        // SLMODEL03, "YYYY.MM.DD"
  QString model;       // SLMODEL04
  QString productSpecs;  // SLMODEL05, the product specs (제품사양)
  QString importer;    // SLMODEL06
  QString dealerCode;  // SLMODEL07, the dealer's company number, right-aligned in 10
  QString dealerName;  // SLMODEL08
  QString mapSerial;   // SLMODEL09
};

// The release releases stands on, every field as stored (blanks included).
ReleaseRecord readRelease(const dbf::Table& releases);

// Writes record over the row releases stands on, under its record lock:
// locks the row (a row just appended is locked already), sets the nine
// fields as given and SLMODEL66 from them as stored, unlocks and commits.
// Failure(Busy) when another user holds the row's lock; nothing is written
// then. REQUIRES: releases stands on a row.
void writeRelease(dbf::Table& releases, const ReleaseRecord& record);

// Marks the row releases stands on deleted, under its record lock, and
// commits. Failure(Busy) when another user holds the lock.
void deleteRelease(dbf::Table& releases);

// The search key of the row releases stands on, from its stored fields.
QString releaseSearchKey(const dbf::Table& releases);

// The dealer code of a company number: trimmed and right-aligned in 10
// characters, as SLM05 of the companies stores it.
QString releaseDealerCode(const QString& companyNumber);

// The filter of one company's releases: SLMODEL07 = "<dealer code>", the
// number quoted as a literal (dbf::quoteLiteral).
QString releaseCompanyFilter(const QString& companyNumber);

// The question asked before the release releases stands on is deleted:
// SLMODEL01 "~" SLMODEL02, a line break, SLMODEL03, two line breaks and
// closing, as stored.
QString releaseDeleteQuestion(const dbf::Table& releases, const QString& closing);

// The message of a delete on a table (or a company) without releases.
extern const QString kNoReleaseToDelete;
