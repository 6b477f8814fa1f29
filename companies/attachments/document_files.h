#pragma once

#include <QString>

// The document folder of this PC and the files the documents window keeps
// in it. The folder is key PATH of section SLDOC of the per-PC SLDOC.INI;
// a missing, blank or "_" value means the data folder's DOCRUN folder.
//
// A record's documents are copies named by the record: the owner's name
// cleaned to a prefix, then the chosen file's name, such as
// "(주)한빛_견적서.xls". A copy never takes the place of a file that
// another record, or another slot, names.
//
// Files are found without regard to letter case. Failures throw Failure
// naming the file or folder: IoError when a file cannot be copied or a
// folder made, NotFound for a source file that is not there,
// InvalidArgument for a name a slot cannot hold. User-interface thread only.

// The width of a slot's file name in SLDOC.DBF, in CP949 bytes.
constexpr int kDocumentNameWidth = 100;

// The document folder the documents window uses (dataFolder as the openers
// take it). Creates the per-PC settings folder when missing.
QString documentFolder(const QString& dataFolder);

// The folder the settings dialog proposes for a data folder: on a network
// path ("\\server\..." or "//server/...") the server's DOCRUN, spelled as
// the data folder is; on a drive ("D:\...") the drive's DOCRUN; else the
// DOCRUN beside the data folder, in the folder that holds it.
QString proposedDocumentFolder(const QString& dataFolder);

// The stored PATH trimmed, or proposal when none is stored; and the
// writing of it, as the settings dialog confirms it.
QString documentFolderSetting(const QString& proposal);
void setDocumentFolderSetting(const QString& folder);

// The prefix of a record's copies: ownerName without blanks and without
// the characters \ / : * ? " < > |, followed by "_". A name that leaves
// nothing gives no prefix at all.
QString documentPrefix(const QString& ownerName);

// The name of the copy of fileName: prefix, then fileName with every
// occurrence of prefix removed (without regard to case), so that a file
// that already carries the prefix keeps one.
QString documentCopyName(const QString& prefix, const QString& fileName);

// name when no file of folder holds it, else the first of name(2),
// name(3), ... (the number before the extension: "견적서(2).xls") that none
// holds.
QString freeDocumentName(const QString& folder, const QString& name);

// Why name cannot be a slot's file name, as a message for the user, or the
// empty text when it can: a folder part ("/" or "\") or a name
// of dots only ("..") would reach outside the document folder; a name of
// more than kDocumentNameWidth bytes, or with a character CP949 cannot
// hold, would not be stored as it is.
QString documentNameProblem(const QString& name);

// Whether the slot's file is in folder. A name that documentNameProblem
// refuses is never looked up: it counts as missing.
bool documentExists(const QString& folder, const QString& name);
// The path of the slot's file in folder, as it is spelled on disk.
QString documentPath(const QString& folder, const QString& name);

// Copies source into folder (created when missing) as the copy of a
// record with prefix, for a slot that names slotFileName now, and returns
// the copy's file name. Nothing is copied when source already is that copy.
// A file of the copy's name is replaced only when the slot names it;
// otherwise the copy takes a free name (freeDocumentName). A failure leaves
// every file as it was.
QString attachDocument(const QString& source, const QString& folder, const QString& prefix,
                       const QString& slotFileName);
