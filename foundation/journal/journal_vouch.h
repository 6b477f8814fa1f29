#pragma once

#include "foundation/journal/journal_seal.h"

#include <QString>

// A person's vouch for the journal. While the journal's seal cannot vouch
// for it (journal_seal.h) every money run stops; where the office has no
// copy of its seal, folder name or journal to put back, a person with the
// administrator right vouches, on the request screen, for the journal as
// it stands: deleting it would lose every row, and with them what went
// out.
//
// The vouch writes a new seal for every row of the journal, each trusted
// to tell what went out (a document put back from an archive is booked
// from its row, never sent again), in the folder's name. A folder without
// its name (one of an earlier version, or one that lost SLFOLDER.ID) gets
// one, its list begun with what the journal's rows went out under, each
// held against the codes the folder's documents keep (sent_under.h): a
// journal whose service's documents keep none of its codes is another's. A seal of an earlier version is vouched for so, like
// any other. Once the seal is written, who vouched, when and why goes to
// the audit log and to SLSEAL.LOG beside the seal. Nothing else the check holds changes: a
// journal whose rows went out under identities the folder never used
// (another office's, a branch's) is refused, before the vouch and after
// it, and every mark without a row still stops the runs.

inline constexpr char kSealLogFile[] = "SLSEAL.LOG";

// The way out of doubt that the office has, for the message a run stops
// with, in short lines.
QString sealWayOut(SealDoubt doubt);

// What vouching for the journal means, for reading's doubt: the person's
// last question.
QString vouchMeaning(const SealReading& reading);

// Vouches, by who, for the journal as answered read it (what the person
// was asked about). Returns, in words, what was done and whether the runs
// go now. Failure(NotFound) when the seal vouches by now;
// Failure(InvalidArgument) when the journal or its seal changed since, or
// when rows went out under identities the folder never used (named):
// nothing is written then. Engine and file failures throw Failure.
QString vouchForJournal(const QString& dataFolder, const SealReading& answered, const QString& who);
