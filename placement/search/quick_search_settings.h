#pragma once

#include <QString>

// What a quick search dialog keeps between showings, per PC, under its
// dialog key: the search key in SLFOUND.INI [SET], the rest in SLSTRING.INI
// [dialog key] (read back in ASCII capitals, a blank default as "_", as
// every value of that file).
struct QuickSearchState {
  int button = 0;               // SLFOUND.INI: index of the search key
  bool nameOrder = true;        // SORT: "1" ticked, "2" not
  bool continueSearch = false;  // NEXT: "Y" ticked, "N" not
  int order = 1;                // ORDER: the dataset's order at close
  QString query;                // QUERY: the last filter of a continue step; "_" for none
  QString count;                // COUNT: restore switch, written back as read
  QString searchText;           // SDATA: the search text at close
  qint64 recNo = 1;             // RECNO: the record number at close

  // COUNT greater than 0: show restores ORDER, QUERY and RECNO.
  bool restoresPosition() const;
  // QUERY, or empty for the placeholder of a blank value.
  QString restoredQuery() const;
};

// Reads and writes the state of key. Failure(IoError) when a settings file
// cannot be read or written; Failure(InvalidArgument) for a search text
// that the settings file cannot hold (a line break, a character outside
// CP949). User-interface thread only.
QuickSearchState readQuickSearchState(const QString& key);
void writeQuickSearchState(const QString& key, const QuickSearchState& state);
