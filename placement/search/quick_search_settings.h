#pragma once

#include <QString>

struct QuickSearchLedger;

// What a quick search dialog keeps between showings, per PC, under its
// ledger's dialog key: the search key in SLFOUND.INI [SET], the rest in
// SLSTRING.INI [dialog key] (read back in ASCII capitals, a blank default
// as "_", as every value of that file).
struct QuickSearchState {
  int button = 0;               // SLFOUND.INI: index of the search key
  bool nameOrder = true;        // SORT, in the ledger's values ("1"/"2" or "Y"/"N")
  bool continueSearch = false;  // NEXT: "Y" ticked, "N" not
  int order = 1;                // ORDER: the dataset's order at close
  QString query;                // QUERY: the remembered list's filter; "_" for none
  QString count;                // COUNT: the remembered list's row count; restore switch
  QString searchText;           // SDATA: the search text at close
  qint64 recNo = 1;             // RECNO: the record number at close

  // COUNT greater than 0: show restores ORDER, QUERY and RECNO.
  bool restoresPosition() const;
  // QUERY, or empty for the placeholder of a blank value.
  QString restoredQuery() const;
};

// Reads and writes the state of ledger's dialog. Failure(IoError) when a
// settings file cannot be read or written; Failure(InvalidArgument) for a
// search text that the settings file cannot hold (a line break, a character
// outside CP949). User-interface thread only.
QuickSearchState readQuickSearchState(const QuickSearchLedger& ledger);
void writeQuickSearchState(const QuickSearchLedger& ledger, const QuickSearchState& state);
