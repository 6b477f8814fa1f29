#pragma once

#include <QString>

namespace dbf {
class Table;
}

// For the length of a scope: the ledger table in the order of its code tag
// and without its filter, so that numbering, the duplicate test and a jump
// see every row of the code whatever the screen's filter leaves out. When
// the scope ends the table gets its order and filter back and returns to
// the row it stood on, unless keepRow() was called.
class CodeOrder {
 public:
  // Failure(NotFound) when the table has no tag named codeField.
  CodeOrder(dbf::Table& table, const QString& codeField);
  ~CodeOrder();
  CodeOrder(const CodeOrder&) = delete;
  CodeOrder& operator=(const CodeOrder&) = delete;

  // The scope ends on the row the table then stands on.
  void keepRow() { m_keepRow = true; }

 private:
  dbf::Table& m_table;
  int m_order;
  QString m_filter;
  qint64 m_recNo;
  bool m_keepRow = false;
};
