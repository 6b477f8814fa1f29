/*
 * Feeds table rows through the reader and labelsOfRow() to a sheet, either one row repeated or a
 * walk to the end. MarkedRowsView narrows the table before such a walk and restores it afterwards.
 * Nothing here calls finish(), so the caller must.
 */
#include "messaging/labels/label_walk.h"

#include "messaging/labels/label_row_reader.h"
#include "messaging/labels/label_sheet.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"

int addCurrentRowSheet(const dbf::Table& table, const LabelRowReader& reader, const TPaperData& paper,
                       LabelSheet& sheet) {
  if (table.eof()) return 0;
  const QList<LabelLines> labels = labelsOfRow(reader.read(), paper);
  if (labels.isEmpty()) return 0;
  // Two labels A and B on five cells give A B A B A.
  for (int cell = 0; cell < sheet.cells(); ++cell) sheet.add(labels[cell % labels.size()]);
  return sheet.cells();
}

int addRowsFromCurrent(dbf::Table& table, const LabelRowReader& reader, const TPaperData& paper, LabelSheet& sheet,
                       const std::function<bool()>& stopped) {
  const RowKeeper back(table);
  int rows = 0;
  for (; !table.eof(); table.skip()) {
    if (stopped && stopped()) break;
    for (const LabelLines& label : labelsOfRow(reader.read(), paper)) sheet.add(label);
    ++rows;
  }
  return rows;
}

MarkedRowsView::MarkedRowsView(dbf::Table& table, const QString& markFilter)
    : m_row(table), m_table(table), m_callerFilter(table.filter()) {
  const QString own = m_callerFilter.trimmed();
  // The brackets keep an .OR. in either filter from reaching into the other.
  table.setFilter(own.isEmpty() ? markFilter : QStringLiteral("(%1) .AND. (%2)").arg(own, markFilter));
  try {
    table.goTop();
  } catch (const Failure&) {
    // The destructor does not run for a constructor that throws, so the filter is put back here;
    // m_row, already built, still gets its own destructor.
    table.setFilter(m_callerFilter);
    throw;
  }
}

MarkedRowsView::~MarkedRowsView() {
  try {
    m_table.setFilter(m_callerFilter);
  } catch (const Failure&) {
    // The caller's own filter compiled when the caller set it; a destructor
    // could not report it anyway.
  }
}

bool MarkedRowsView::empty() const { return m_table.eof(); }
