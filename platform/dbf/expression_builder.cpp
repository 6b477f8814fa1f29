/*
 * Assembles the node program that the evaluator runs. The nodes sit in one growing vector and
 * refer to each other by index, since a reference may dangle once another node is added. Operands
 * are built first and their indexes handed to the node above them; new nodes go through add(),
 * which derives depth and checks the bounds. finish() comes last: it lays out the scratch area and
 * moves the program out, after which the builder is spent.
 */
#include "platform/dbf/expression_builder.h"

#include "platform/dbf/field_codec.h"

#include <algorithm>

namespace dbf::expr {
namespace {

Value::Type typeOfField(char type) {
  if (codec::isNumeric(type)) return Value::Type::Numeric;
  if (type == 'D') return Value::Type::Date;
  if (type == 'L') return Value::Type::Logical;
  return Value::Type::Character;  // C, and types the engine reads as text
}

// Whether the node builds its value in the scratch area. A Character field
// does when its bytes hold NULs (read as blanks) or the row is cut short.
bool buildsBytes(const Node& node) {
  switch (node.op) {
    case Op::Field: return node.type == Value::Type::Character;
    case Op::Concat:
    case Op::Upper:
    case Op::Str:
    case Op::Dtos: return true;
    // The cutting functions and Iif return views of their operands' bytes, so they need no room of
    // their own.
    default: return false;
  }
}

}  // namespace

// Offsets are running sums of the widths: fields 10 and 5 wide start at 1 and 11. The list must be
// in table order, and must outlive the builder, which keeps a reference to it.
ProgramBuilder::ProgramBuilder(QStringView text, const QList<FieldDef>& fields) : m_fields(fields) {
  m_program.text = text.toString();
  int offset = 1;  // after the deleted flag
  for (const FieldDef& field : fields) {
    m_offsets.append(offset);
    offset += field.width;
  }
}

int ProgramBuilder::field(const Token& name) {
  // If two fields share a name, the first one is taken.
  const auto it = std::find_if(m_fields.cbegin(), m_fields.cend(),
                               [&](const FieldDef& field) { return field.name.compare(name.name, Qt::CaseInsensitive) == 0; });
  if (it == m_fields.cend()) fail(name.position, QStringLiteral("'%1' 필드가 없습니다.").arg(name.spelling));
  if (it->type == 'M') fail(name.position, QStringLiteral("메모 필드 '%1'은(는) 식에 쓸 수 없습니다.").arg(name.spelling));
  Node node;
  node.op = Op::Field;
  node.type = typeOfField(it->type);
  node.offset = m_offsets[it - m_fields.cbegin()];
  node.size = std::max(it->width, 0);
  node.width = node.size;
  return add(node, name.position);
}

int ProgramBuilder::literal(const Token& token) {
  Node node;
  switch (token.kind) {
    case TokenKind::Text:
      node.type = Value::Type::Character;
      // Text literals share one byte array: "AB" followed by "CDE" gives offsets 0 and 2.
      node.offset = int(m_program.literals.size());
      node.size = int(token.bytes.size());
      node.width = node.size;
      m_program.literals.append(token.bytes);
      break;
    case TokenKind::Number:
      node.type = Value::Type::Numeric;
      node.number = token.number;
      break;
    // Any other token kind is taken as Logical, so callers must pass only the three kinds.
    default:
      node.type = Value::Type::Logical;
      node.logical = token.logical;
      break;
  }
  return add(node, token.position);
}

int ProgramBuilder::add(Node node, qsizetype position) {
  // The operands must already be in the program. A node without any keeps its default depth.
  for (int arg : node.args) node.depth = std::max(node.depth, this->node(arg).depth + 1);
  checkBounds(node.depth, node.width, position);
  m_program.nodes.push_back(std::move(node));
  return int(m_program.nodes.size()) - 1;
}

// For a .AND. b .AND. c, the first call makes a node over a and b, and the second appends c to it
// instead of nesting. An operand can therefore have a higher index than its node, so index order
// is not evaluation order.
int ProgramBuilder::join(Op op, int left, int right, qsizetype position) {
  Node& head = m_program.nodes[size_t(left)];
  const int width = head.width + node(right).width;
  if (head.op != op) {
    Node node;
    node.op = op;
    node.type = head.type;
    node.width = width;
    node.args = {left, right};
    return add(node, position);
  }
  const int depth = std::max(head.depth, node(right).depth + 1);
  // Checked before the node is touched, so a refused operand leaves it unchanged.
  checkBounds(depth, width, position);
  head.args.append(right);
  head.width = width;
  head.depth = depth;
  return left;
}

void ProgramBuilder::checkBounds(int depth, int width, qsizetype position) {
  if (depth > kMaxDepth)
    fail(position, QStringLiteral("식이 너무 깊게 중첩되어 있습니다 (%1단계까지 쓸 수 있습니다).").arg(kMaxDepth));
  if (width > kMaxTextWidth)
    fail(position, QStringLiteral("문자열 값이 너무 깁니다 (%1바이트까지 쓸 수 있습니다).").arg(kMaxTextWidth));
}

int ProgramBuilder::negate(int operand, qsizetype position) {
  Node& target = m_program.nodes[size_t(operand)];
  // Keeping -5 a literal lets the function table read it as a constant. The operand must be
  // Numeric.
  if (target.op == Op::Literal) {
    target.number = -target.number;
    return operand;
  }
  Node node;
  node.op = Op::Negate;
  node.type = Value::Type::Numeric;
  node.args = {operand};
  return add(node, position);
}

Program ProgramBuilder::finish(int root) {
  m_program.root = root;
  int scratch = 0;
  for (Node& node : m_program.nodes) {
    if (!buildsBytes(node)) continue;
    // Written as a subtraction so that the running sum cannot overflow. Each building node gets a
    // range of its own, which lets several values be alive at once.
    if (node.width > kMaxScratch - scratch) fail(0, QStringLiteral("식이 너무 큽니다."));
    node.scratch = scratch;
    scratch += node.width;
  }
  m_program.scratchSize = scratch;
  return std::move(m_program);
}

}  // namespace dbf::expr
