#pragma once

#include "platform/dbf/expression_lexer.h"
#include "platform/dbf/expression_program.h"
#include "platform/dbf/field.h"

#include <QList>

// Builds a Program node by node for the parser and the function table,
// keeping the bounds of expression_program.h. Every method that refuses
// throws CompileError at the position it is given.
namespace dbf::expr {

class ProgramBuilder {
 public:
  ProgramBuilder(QStringView text, const QList<FieldDef>& fields);

  const Node& node(int index) const { return m_program.nodes[size_t(index)]; }
  Value::Type type(int index) const { return node(index).type; }

  // The field a Name token names; refuses an unknown field and a memo field.
  int field(const Token& name);
  // A Text, Number or Logical token.
  int literal(const Token& token);
  // Adds node over its args; its depth follows from theirs. Refuses a tree
  // deeper than kMaxDepth and a Character value wider than kMaxTextWidth.
  int add(Node node, qsizetype position);
  // left op right for the n-ary And, Or and Concat: when left is already
  // such a node, right joins its operands, so long chains stay shallow.
  int join(Op op, int left, int right, qsizetype position);
  // Negates a Numeric node; a literal is negated in place.
  int negate(int operand, qsizetype position);

  // The program with root as its value, each value it builds given its
  // place in the scratch area. Refuses a scratch area over kMaxScratch.
  Program finish(int root);

 private:
  void checkBounds(int depth, int width, qsizetype position);

  Program m_program;
  const QList<FieldDef>& m_fields;
  QList<int> m_offsets;  // of each field in a row
};

}  // namespace dbf::expr
