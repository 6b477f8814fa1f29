/*
 * Keeps the mark, the query and their counts between calls and passes them to the selection
 * routines, which work on the table and update them. Narrowing for an action leaves these members
 * alone and puts the table back from them afterwards.
 */
#include "foundation/records/register_selection.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/records/selection_marks.h"

void RegisterSelection::startNew(dbf::Table& table) {
  // The old query goes only when xSelectNew reports success; otherwise it stays in force.
  if (xSelectNew(table, m_markField, m_mark, m_markedCount, m_queryCount))
    m_query.clear();
}

void RegisterSelection::markAll(dbf::Table& table, const QString& filter) {
  xMarkAll(table, m_markField, filter, m_mark, m_markedCount, m_query, m_queryCount);
}

void RegisterSelection::toggle(dbf::Table& table) { xSelectToggle(table, m_markField, m_mark, m_markedCount); }

void RegisterSelection::setQuery(const QString& filter, int count) {
  m_query = filter;
  m_queryCount = count;
}

QString RegisterSelection::markFilter() const {
  return m_markField + QStringLiteral(" = ") + dbf::quoteLiteral(m_mark);
}

void RegisterSelection::runNarrowed(dbf::Table& table, const std::function<void()>& action) const {
  qint64 recNo = 0;
  // The query passed here is the one the grid shows, never an older one
  // that a new selection dropped.
  xSelectQuery(table, m_markField, m_mark, m_markedCount, m_query, m_queryCount, recNo);
  // A flag for whether a query exists, used in place of m_queryCount, which can be 0 although a
  // query is set.
  const int shown = m_query.isEmpty() ? 0 : 1;
  try {
    action();
  } catch (...) {
    xSelectRestore(table, m_query, shown, recNo);
    throw;
  }
  xSelectRestore(table, m_query, shown, recNo);
}
