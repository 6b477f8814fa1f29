#pragma once

#include <QString>

// The customer memo files the call window shows and edits, shared with the
// record screens: "<data>/MEMO/<prefix>-<customer number>.TXT", prefix
// "SLC" for a company (kind "C"), "ILM" for a job seeker ("M") and "ILY"
// for every other kind, the number trimmed. CP949 text (record_files.h).
//
// The customer number comes from the shared call log, which any PC of the
// office writes: only a record code (letters, digits and the blanks that
// align it) names a memo file, so no row can lead to a file outside MEMO.

// The memo file of customerNo and kind in dataFolder (found without regard
// to letter case), or an empty text when customerNo is not a record code.
QString callerMemoPath(const QString& dataFolder, const QString& customerNo, const QString& kind);

// The memo of the customer; empty when the file is missing or the number
// names none. Failure(IoError) when the file cannot be read.
QString LoadCallerMemo(const QString& dataFolder, const QString& customerNo, const QString& kind);

// Saves text as the customer's memo, creating the MEMO folder when missing
// and replacing the file (an empty text removes it). False, writing
// nothing, when the number names no memo file. Failure(IoError) when the
// file cannot be written; the old file then stays as it was.
bool SaveCallerMemo(const QString& dataFolder, const QString& text, const QString& customerNo, const QString& kind);
