#pragma once

#include "platform/dbf/expression_program.h"

// Evaluates the nodes of a Program on one row. Each value is read by the
// accessor of its node's type; Character values are views of the row, of
// the program's literals, or of the scratch area, valid while all three
// live and until the same node is evaluated again.
// Never allocates and never fails: a row shorter than the fields reads as
// blanks past its end.
namespace dbf::expr {

class Evaluator {
 public:
  // REQUIRES: scratch holds program.scratchSize bytes.
  Evaluator(const Program& program, const RowView& row, char* scratch)
      : m_program(program), m_row(row), m_scratch(scratch) {}

  QByteArrayView text(int node) const;
  double number(int node) const;
  qint64 day(int node) const;  // Julian day, 0 for the empty date
  bool logical(int node) const;

 private:
  const Node& at(int node) const { return m_program.nodes[size_t(node)]; }
  // The field's bytes that the row holds (fewer past the end of a short row).
  QByteArrayView raw(const Node& field) const;
  QByteArrayView fieldText(const Node& field) const;
  QByteArrayView concat(const Node& node) const;
  QByteArrayView cut(const Node& node) const;
  double arithmetic(const Node& node) const;
  bool compare(const Node& node) const;
  bool empty(int node) const;

  const Program& m_program;
  const RowView& m_row;
  char* m_scratch;
};

}  // namespace dbf::expr
