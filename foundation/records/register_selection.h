#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The working selection of a register: which rows the user picked for a
// group action (their mark field holds this selection's mark) and the
// filter the register's grid shows (the query: a multi-condition
// selection's expression, or a filter the register sets itself; empty for
// all rows).
//
// A group action runs narrowed: on the marked rows within the query when
// any row is marked, else on every row the grid shows. A new selection
// (the register's showing, "전체자료") drops the query, so rows marked after
// it are narrowed by their mark alone.
//
// The routines of selection_marks.h do the table work; engine failures reach
// the caller as Failure, and a table that is not open leaves everything as
// it was. Not thread-safe: it belongs to the user-interface thread.
class RegisterSelection {
 public:
  explicit RegisterSelection(QString markField) : m_markField(std::move(markField)) {}

  const QString& markField() const { return m_markField; }
  const QString& mark() const { return m_mark; }
  int markedCount() const { return m_markedCount; }
  const QString& query() const { return m_query; }
  // The rows the query counted, 0 when it counted none or there is none.
  int queryCount() const { return m_queryCount; }
  // Whether a row whose mark field holds stored is marked.
  bool isMarked(const QString& stored) const { return !m_mark.isEmpty() && stored.trimmed() == m_mark; }

  // A new, empty selection over all rows: a fresh mark, no query, nothing
  // marked; the table shows every row and stands on the last.
  void startNew(dbf::Table& table);
  // Marks every row filter finds with a fresh mark and keeps filter as the
  // query (and applied); the marked count and query count are the rows found.
  void markAll(dbf::Table& table, const QString& filter);
  // Marks or unmarks the current row and moves to the next.
  void toggle(dbf::Table& table);
  // Makes filter (counted as count rows) the query the grid shows, keeping
  // the marks; the caller applies it to the table.
  void setQuery(const QString& filter, int count);

  // The filter that keeps the rows of this selection's mark.
  QString markFilter() const;
  // Runs action on the table narrowed to the marked rows within the query
  // (left as it is when nothing is marked or no marked row is in view),
  // then puts the query back and returns to the row the table stood on,
  // also when action throws.
  void runNarrowed(dbf::Table& table, const std::function<void()>& action) const;

 private:
  QString m_markField;
  QString m_mark;
  int m_markedCount = 0;
  QString m_query;
  int m_queryCount = 0;
};
