#pragma once

#include <QString>

#include "platform/dbf/table.h"
#include "placement/search/quick_search_ledgers.h"

// The host's filter as a seek routine hands it to a quick search: in force
// when filterOn is greater than 0 and the expression is not blank.
struct HostFilter {
  int filterOn = 0;
  QString expression;

  bool inForce() const;
};

// How a search ended. Chosen: the table stands on the row to hand back
// (a "/"-code found, or exactly one row under the filter). Many: several
// rows; None: no row; NoCode: a "/"-code that no row holds.
enum class QuickSearchOutcome { Chosen, Many, None, NoCode };

struct QuickSearchResult {
  QuickSearchOutcome outcome = QuickSearchOutcome::None;
  QString message;   // for the dialog's message line; empty when Chosen
  qint64 count = 0;  // rows under the filter; 0 after a "/"-code seek
};

// The search of a quick search dialog over its own open dataset of the
// ledger table: builds the filter from the typed text and the chosen
// search key, sets order and filter on the dataset and counts the rows.
//
// The typed text reaches the filter only as a literal (dbf::quoteLiteral),
// so any character typed is searched for as itself. The host's filter is
// joined to the search with .and. around the whole search condition.
//
// The dataset is the caller's and must stay open while this object lives.
// Failures of the engine (a host filter that does not compile, a text with
// all three quote characters or a character CP949 cannot hold) throw
// Failure; the dataset's order may then have changed. User-interface
// thread only.
class QuickSearch {
 public:
  QuickSearch(const QuickSearchLedger& ledger, dbf::Table& dataset);

  // Selects the name tag when nameOrder is set and the ledger has one, else
  // the code tag.
  void applyOrder(bool nameOrder);

  // Runs the search of text with search key button (0 to the number of
  // buttons - 1):
  //  - a blank text counts the rows of the host filter (or of the table);
  //    for a ledger with a blank-text message it only sets the host filter
  //    and answers None with that message;
  //  - with button 0 a text that begins with "/" (blanks removed) seeks the
  //    rest, right-aligned in 10 characters or cut to its first 10, in the
  //    code tag, under the host filter (unless the ledger seeks no codes);
  //  - otherwise the text, prepared by the button's step (SearchStep), is
  //    looked for inside the step's fields; with continueSearch and no row
  //    found, button 0 goes on with the continue steps in turn, each
  //    becoming the remembered query.
  // With one row the dataset stands on it; with several it stands on the
  // first. A ledger that remembers every search remembers its filter and
  // its count (0 after a "/"-code seek).
  QuickSearchResult search(const QString& text, int button, bool nameOrder, bool continueSearch,
                           const HostFilter& host);

  // The remembered list: the filter and the row count the dialog stores at
  // close (QUERY, COUNT) and restores at its next showing.
  const QString& storedQuery() const { return m_storedQuery; }
  void setStoredQuery(const QString& query) { m_storedQuery = query; }
  const QString& storedCount() const { return m_storedCount; }
  void setStoredCount(const QString& count) { m_storedCount = count; }

  // The filter that finds text inside fields, then the host's filter:
  // `"T" $ F1` for one field, `( ( "T" $ F1 ) .or. ( "T" $ F2 ) )` for two,
  // followed by ` .and. ( host ) ` when the host's filter is in force.
  // Continue steps put their one field in parentheses: `( "T" $ F1 )`.
  static QString containsFilter(const QString& text, const QStringList& fields, const HostFilter& host,
                                bool parenthesised = false);

  // The text step looks for when text is typed (see SearchStep).
  static QString preparedText(const QString& text, const SearchStep& step);

 private:
  QuickSearchResult seekCode(const QString& code);
  QuickSearchResult filterCode(const QString& code);
  QuickSearchResult countRows();
  QuickSearchResult remembered(const QuickSearchResult& result);

  const QuickSearchLedger& m_ledger;
  dbf::Table& m_dataset;
  QString m_storedQuery;
  QString m_storedCount;
};
