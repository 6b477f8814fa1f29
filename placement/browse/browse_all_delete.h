#pragma once

#include "dbf/table.h"

#include <QString>

// The delete command of the browse-all dialogs: one job seeker (ILM.DBF) or
// job offer (ILY.DBF) and everything that hangs on it.
struct BrowseAllLedger {
  QString kind;       // the audit row's kind: the table's tag "ILM" / "ILY"
  QString codeField;  // ILM01 / ILY01
  QString nameField;  // ILM03 / ILY03
  bool withPictures;  // the record's picture files go as well (job seekers)
  void (*deleteDependants)(const QString& code);  // the cascade (dependant_delete.h)
};

const BrowseAllLedger& jobSeekerBrowse();
const BrowseAllLedger& jobOfferBrowse();

// The question asked before the delete of the record named name (the name
// field as stored): name, the warning and the note that past care records
// stay, lines separated by CR.
QString browseAllDeleteQuestion(const QString& name);

// Deletes the record dataSet stands on, the user having said yes:
//  1. locks the record (waiting up to the lock time-out) and reads it again;
//  2. writes the audit row into eventTable (open on SLEVENT.DBF): kind,
//     "삭제", the code as stored, no code after;
//  3. job seekers: removes the picture files of the trimmed code (.jpg,
//     .jpeg, .bmp, .ico, .emf, .wmf in the data folder's Image folder);
//  4. runs the ledger's cascade with the code as stored;
//  5. sets the record's deleted flag, unlocks it and commits.
// The lock comes first, so a record that another PC holds stops the delete
// before anything is written: Failure(Busy). A record another PC deleted
// meanwhile is left alone and false is returned; true once deleted. A
// failure after the lock ends the call with the steps done so far left
// done and the record unlocked. Nothing happens, and false is returned,
// when dataSet stands at the end.
bool deleteFromBrowse(const BrowseAllLedger& ledger, dbf::Table& dataSet, dbf::Table& eventTable);
