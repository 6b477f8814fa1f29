#pragma once

#include "callmark/calls/caller_data.h"

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// Who is calling, from the three customer tables: the job seekers
// (ILM.DBF), then the job offers (ILY.DBF), then the companies (SLC.DBF).
//
// A received number is outside input: it reaches the engine only as a
// literal made by dbf::quoteLiteral, inside a substring test on the
// table's search key (SLM55 of the seekers and offers, SLM65 of the
// companies). The row a query finds is its first match in the order of
// the table's selected tag. Each query reads only as far as its first
// match (a pass in the file's order first tells whether there is one at
// all); a call runs at most five queries and loads nothing.

// A number as the search keys hold it, by its first characters: "02"
// (Seoul) loses those 2, "01" (mobile) stays, any other "0" (an area code)
// loses 3, anything else stays. The number is trimmed first.
QString normalisedCallerNumber(const QString& number);

// One query of a lookup.
struct CallerQuery {
  QString kind;       // the table: "M" seekers, "Y" offers, "C" companies
  QString condition;  // the xBase condition, such as "0101234" $ SLM55
  bool operator==(const CallerQuery&) const = default;
};

// The queries a lookup of number runs, in order, until one matches: the
// seekers and the offers with the trimmed number and then with the
// normalised one, the companies with the normalised one. A query that would
// repeat the one before it (the normalised number is the number itself) is
// not run again, one for an empty text would match every row and is left
// out, and so is one for a text no literal can hold (all three quote
// characters, or a character outside CP949): no key holds such a number.
QList<CallerQuery> callerQueries(const QString& number);

// The lookup over the data sets that the strip window opens for the run:
// seekers and offers with tag SLM55 selected, companies with tag SLM65.
// The tables are not owned and must outlive the lookup. Each query's filter
// is taken off again before the call returns, so the tables show all their
// rows between calls. Engine failures throw Failure.
// User-interface thread only.
class CallerLookup {
 public:
  CallerLookup(dbf::Table& seekers, dbf::Table& offers, dbf::Table& companies);

  // The caller of number: the first row, in tag order, of the first query
  // that matches (callerQueries), with its information text; kind "P" and
  // every other field empty when none does.
  TCallerData LookupCaller(const QString& number);

  // Whether a record of kind ("C" company, "M" job seeker, any other a job
  // offer) holds customerNo (trimmed or right-aligned) as its key. A blank
  // number is no record. The table's order is kept.
  bool CallerRecordExists(const QString& customerNo, const QString& kind);

 private:
  dbf::Table& tableOf(const QString& kind);
  bool runQuery(dbf::Table& table, const QString& condition);

  dbf::Table& m_seekers;
  dbf::Table& m_offers;
  dbf::Table& m_companies;
};
