#pragma once

#include "foundation/journal/journal_seal.h"

#include <QString>
#include <QStringList>

// The journal held against the documents, before any money run trusts it.
// The journal is the office's own: a journal deleted, cut short, replaced
// by an older copy or by a forged one, or documents put back to an older
// state while the journal stays, would make runs send again what went out,
// or book what never did. Two records stand against each other: the mark
// each document carries while its request is in flight (document_marks.h),
// and the journal's open rows; the journal's seal (journal_seal.h) vouches
// for its rows. The folder's name is the same through every path and share
// and in a whole-folder copy, so a folder moved or reached from another PC
// keeps its journal's trust; another office's journal copied in with its
// seal names another folder, and one of a branch begun from a copy of this
// folder holds rows that went out under identities this folder's requests
// never went out under.
//
// A row is trusted only with its document's mark or its seal. The check,
// run by every money run before it reads the journal:
//  - every open row the seal vouches for whose document still exists
//    carries the row's mark while the request may have gone out (a row that
//    never went out may or may not carry it yet; one whose booking is under
//    way may have lost it already);
//  - every open row the seal does not vouch for (the seal missing or not
//    matching, or the row after the seal's last) that may have gone out
//    carries its mark; every row is sealed when it is written, so a closed
//    row after the seal's last was put there by hand;
//  - every document that carries a mark is read, and each mark must stand
//    for an open row, whatever the seal says.
//  - the seal vouches for the journal, and every row went out under an
//    identity the folder's list holds.
// When all agrees the seal is written on to the journal's last row; a seal
// that cannot vouch is never written anew (journal_seal.h). When anything
// does not agree, the run stops: journalMismatchText() names each document
// and what is wrong, and the way out of the seal's doubt; nothing is sent
// or booked until the office has settled it on the request screen (each
// request and mark, and a person's vouch for the journal) or put its
// journal back.
//
// Engine failures of the documents throw Failure.

struct JournalCheck {
  QStringList mismatches;  // "<document label>: <what is wrong>"
  SealDoubt sealDoubt = SealDoubt::None;  // why the seal cannot vouch, one of the mismatches
  bool ok() const { return mismatches.isEmpty(); }
};

JournalCheck checkJournalAgainstDocuments(const QString& dataFolder);

// The message a run stops with: the first ten of check's mismatches, the
// count of the rest ("외 50건"), and what the office can do about them.
QString journalMismatchText(const JournalCheck& check);
// Throws Failure(Corruption) with journalMismatchText(check).
[[noreturn]] void throwJournalMismatch(const JournalCheck& check);
