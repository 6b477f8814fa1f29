#include "placement/records/code_order.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

CodeOrder::CodeOrder(dbf::Table& table, const QString& codeField)
    : m_table(table), m_order(table.order()), m_filter(table.filter()), m_recNo(table.recNo()) {
  selectTag(table, codeField);
  if (!m_filter.isEmpty()) table.setFilter(QString());
}

CodeOrder::~CodeOrder() {
  try {
    const qint64 row = m_keepRow ? m_table.recNo() : m_recNo;
    m_table.setFilter(m_filter);
    m_table.setOrder(m_order);
    m_table.go(row);
  } catch (const Failure&) {
    // Putting the order back only reads; a failure here leaves the cursor
    // elsewhere, and its next move reports the trouble.
  }
}
