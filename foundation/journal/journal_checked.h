#pragma once

#include <QString>

class RequestJournal;
struct JournalEntry;

// How far this PC last found the folder's journal agreeing with the
// folder's documents and list (journal_check.h), so that the next check
// holds only the rows written since against them: what the check reads
// grows with those rows, never with the journal's whole history. Kept on
// this PC (its LOG/SLREQSEEN.INI), never beside the journal: a journal and
// seal copied in from elsewhere bring no word of having been held against
// these documents. The row is trusted only while the journal's row there is
// the one that was checked (its fingerprint), kept by the folder's name and
// the path this PC reaches it by (two copies of a folder each their own);
// anything else (the file lost, planted, or another journal) makes
// the check read every row again. File errors throw Failure(IoError).

// The row through which the journal was last found agreeing; 0 when none is
// known for it.
qint64 journalCheckedThrough(const QString& dataFolder, RequestJournal& journal);

// Notes that the journal agrees through last, its last row.
void noteJournalChecked(const QString& dataFolder, const JournalEntry& last);
