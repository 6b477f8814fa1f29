#pragma once

#include "platform/dbf/table.h"

#include <QString>

// The tables the caller-ID companion keeps open for its whole run: the call
// log it appends to and the three customer tables its lookup searches.
struct CallerTables {
  dbf::Table callLog;    // SLCIDT.DBF
  dbf::Table companies;  // SLC.DBF, tag SLM65
  dbf::Table seekers;    // ILM.DBF, tag SLM55
  dbf::Table offers;     // ILY.DBF, tag SLM55

  // Closes each table that is open.
  void close();
  void closeCustomers();
  // Opens the customer tables again through their openers on their search
  // tags: after the data folder could not be read, or after a restore took
  // their indexes away, their files are reached afresh. Engine
  // failures throw Failure, and so does a restore of the data folder under
  // way (folder_users.h), which the tables must not be held against.
  void reopenCustomers();
};

// What the user is told when the data folder was made by another version
// of the program.
QString dataVersionMessage();

// Whether the data folder's tables are of this version: the call log's key
// CIDSNUM and the companies' SLM64 are character fields. Opens the call log
// (xOpenSLCIDT, normal commit level) and, when its key passes, the
// companies (xOpenSLC) on tag SLM65; a company table that is missing or
// cannot be opened fails the check. When the check fails, both are closed.
// A call log that cannot be opened throws its Failure.
bool checkDataVersion(const QString& dataFolder, CallerTables& tables);

// After a passed check: opens the job seekers and the job offers on tag
// SLM55 and opens the call log again, writing at the commit level of
// real-time saving. Engine failures throw Failure.
void openCallerTables(const QString& dataFolder, CallerTables& tables);
