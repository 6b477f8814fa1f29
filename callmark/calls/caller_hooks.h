#pragma once

#include "callmark/calls/caller_data.h"

#include <QString>

#include <functional>

// What the strip window lends the call window, and the call window hands on
// to the big window, the auto-close dialog and the call-log browser: the
// caller lookup and the routines that reach the record screens and the
// customer memo files. The call window knows nothing of the record screens.
// An empty slot disables the commands that need it.
//
// Numbers are the displayed (dash-formatted) number of a call, customer
// numbers right-aligned in 10 characters, kinds "C", "M", "Y" (and "P" for
// no customer), call keys the call's CIDSNUM. Every slot runs on the
// user-interface thread for a command the user gave, and waits for the data
// folder; engine failures throw Failure and end the command that called it.
struct CallerHooks {
  // The caller of a received number (caller_lookup.h).
  std::function<TCallerData(const QString& number)> lookup;
  // Does a record of kind hold the customer number.
  std::function<bool(const QString& customerNo, const QString& kind)> recordExists;
  // Shows the record screen of kind on the customer's record, keeping the
  // call key so that a record saved afterwards is linked to the call. The
  // date and the line label are passed on unused.
  std::function<void(const QString& date, const QString& number, const QString& customerNo, const QString& kind,
                     const QString& lineLabel, const QString& callKey)>
      openRecord;
  // Starts a new job offer or job seeker with the caller's number.
  std::function<void(const QString& number, const QString& lineLabel, const QString& callKey)> newOffer;
  std::function<void(const QString& number, const QString& lineLabel, const QString& callKey)> newSeeker;
  // Starts a consultation entry for the caller.
  std::function<void(const QString& customerNo, const QString& name, const QString& number)> consult;
  // The customer's memo file, read and written (caller_memo.h); save
  // answers whether the number named a memo file. These two run on the
  // caller folder's lane (caller_folder.h), never the window's thread.
  std::function<QString(const QString& customerNo, const QString& kind)> loadMemo;
  std::function<bool(const QString& text, const QString& customerNo, const QString& kind)> saveMemo;
  // Opens the picture window of a record picture key (record_picture_file.h)
  // to look at and edit the picture; ownerName and address as its caption.
  std::function<void(const QString& pictureKey, const QString& ownerName, const QString& address)> editPicture;
  // Prints the call's label; no program installs one yet.
  std::function<void(const QString& date, const QString& customerNo, const QString& number, const QString& time)>
      printLabel;
};
