#pragma once

#include <QString>

#include <optional>

class RequestJournal;
struct JournalEntry;

// The journal's seal: SLREQ.CHK beside the journal, a file no backup
// carries. It keeps the name of the data folder it was written in
// (folder_identity.h), the journal's number of rows and a fingerprint of
// the last it saw, so that a journal that lost rows or was replaced is
// noticed (journal_check.h holds the journal against it and against the
// documents). Every row is sealed as it is written, and only onto a seal
// that vouches for the rows before it. The seal vouches for no row the
// folder's documents say against (journal_contradictions.h): a journal and
// seal copied in from a live copy of the folder name the folder and agree
// with each other, but not with the documents here.
//
// A seal that cannot vouch is never written anew by a run: sealing would
// forget what the journal's rows say went out, and a document put back
// from an archive would go again. Only a journal begun where none was, or
// an empty one, is sealed without a word more; any other, a seal of an
// earlier version among them, is vouched for by a person
// (journal_vouch.h).
//
// The seal is read and written only as a plain file: a link, a FIFO or a
// folder in its place is refused at once. File errors throw
// Failure(IoError); engine failures of the journal throw Failure.

inline constexpr char kJournalSealFile[] = "SLREQ.CHK";

// Why the seal cannot vouch for the journal as it stands.
enum class SealDoubt {
  None,
  Missing,         // no seal, while the journal has rows
  EarlierVersion,  // a seal of an earlier version, naming the journal file by its number on disk
  NoFolderName,    // the folder's name (SLFOLDER.ID) is gone while the seal names one
  OtherFolder,     // the seal names another data folder
  Shorter,         // the journal holds fewer rows than the seal
  LastRowOther,    // the row the seal saw last is not the journal's row there
  Contradicted,    // the folder's documents say against rows the seal vouches for (journal_contradictions.h)
};

// What the seal says of the journal as it stands.
struct SealReading {
  SealDoubt doubt = SealDoubt::None;
  QString why;          // the doubt in words, as the runs and the request screen name it
  qint64 rows = 0;      // the journal's rows
  QString lastRow;      // the fingerprint of the last of them, empty when none
  qint64 sealedRows = 0;  // the rows the seal says the journal held (0 without a seal)
  // No doubt, but a seal is due without a word: none yet for a journal
  // without rows.
  bool due = false;
};

// Reads the seal against journal, changing nothing.
SealReading readJournalSeal(const QString& dataFolder, RequestJournal& journal);
// The same for the data folder's journal; for a journal that is gone,
// readSealOfAMissingJournal.
SealReading readJournalSeal(const QString& dataFolder);

// Writes the seal reading says is due (none when it says nothing is): a
// journal without rows sealed in the folder's name (made now when it has
// none).
void writeDueSeal(const QString& dataFolder, const SealReading& reading);

// Seals the journal on to last, its last row, when the seal vouches for
// the rows before it (never fewer rows than it holds already). A seal of
// another folder or of an earlier version, none past the journal's first
// row, or one whose last row is not the journal's is left as it is.
void sealJournal(RequestJournal& journal, const JournalEntry& last);
// The name of the folder the seal was written in; none without a seal, or
// with one of an earlier version (which named no folder).
std::optional<QString> sealedFolderName(const QString& dataFolder);
// Seals a journal just made where none was, empty, in the folder's name
// (made now when it has none).
void startJournalSeal(const QString& dataFolder);
// What the seal says of a journal that is gone: SealDoubt::Shorter when it
// vouched for rows (the journal was deleted or moved: its rows say what
// went out), no doubt when there is no seal or it vouched for none.
SealReading readSealOfAMissingJournal(const QString& dataFolder);
// Writes the seal a person vouches with (journal_vouch.h): reading's rows,
// its last row, every row trusted, in the folder's name; for a journal the
// documents say against, the rows held against them from then on only past
// reading's rows (the person vouched for what they say of the rows up to
// there). REQUIRES: the folder has a name.
void writeVouchedSeal(const QString& dataFolder, const SealReading& reading);
// The first row of the journal a seal vouches for: the rows before it are
// not trusted to tell what went out (1 when all are).
qint64 journalTrustedFrom(const QString& dataFolder);
