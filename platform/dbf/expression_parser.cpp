/*
 * Compiles an expression by recursive descent, with one method per precedence level. Each level
 * calls the next tighter one for its operands, down to primary(), which returns to orExpression()
 * for parentheses and name() for arguments. The methods return indexes of nodes held by m_builder,
 * so operands exist before the operator that uses them and their types can be checked at once.
 * After the outermost expression the token list must be used up, and the builder then turns the
 * root index into the Program.
 */
#include "platform/dbf/expression_parser.h"

#include "platform/dbf/expression_builder.h"
#include "platform/dbf/expression_functions.h"
#include "platform/dbf/expression_lexer.h"

#include <optional>

namespace dbf::expr {
namespace {

using ExpressionParserType = Value::Type;

// Gives nothing for "$" as well, which comparison() tests separately because it becomes another Op
// and takes only Character operands.
std::optional<Comparison> comparisonOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::Equal: return Comparison::Equal;
    case TokenKind::ExactEqual: return Comparison::ExactEqual;
    case TokenKind::NotEqual: return Comparison::NotEqual;
    case TokenKind::Less: return Comparison::Less;
    case TokenKind::LessEqual: return Comparison::LessEqual;
    case TokenKind::Greater: return Comparison::Greater;
    case TokenKind::GreaterEqual: return Comparison::GreaterEqual;
    default: return std::nullopt;
  }
}

class Parser {
 public:
  // The whole text is tokenized before parsing starts, so a bad character at the end is reported
  // ahead of a syntax error at the beginning.
  Parser(QStringView text, const QList<FieldDef>& fields) : m_tokens(tokenize(text)), m_builder(text, fields) {}

  Program run() {
    if (peek().kind == TokenKind::End) fail(0, QStringLiteral("식이 비어 있습니다."));
    const int root = orExpression();
    // Catches text left over after a complete expression: "A B" parses A as the root and fails at
    // B.
    if (peek().kind != TokenKind::End)
      fail(peek().position, QStringLiteral("'%1' 앞에서 식이 끝나야 합니다.").arg(peek().spelling));
    return m_builder.finish(root);
  }

 private:
  // Counts the parser's own nesting (parentheses, arguments, chains of
  // unary operators), so that no text can exhaust the stack.
  class Nesting {
   public:
    // The outermost orExpression() already counts as 1, so with kMaxDepth at 100 this check admits
    // 99 nested pairs of parentheses and fails on the next.
    explicit Nesting(Parser& parser) : m_parser(parser) {
      if (++m_parser.m_nesting > kMaxDepth)
        fail(m_parser.peek().position,
             QStringLiteral("식이 너무 깊게 중첩되어 있습니다 (%1단계까지 쓸 수 있습니다).").arg(kMaxDepth));
    }
    ~Nesting() { --m_parser.m_nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& m_parser;
  };

  const Token& peek() const { return m_tokens[m_at]; }
  // Stays on the End token once there, so m_at never leaves the list. The reference remains valid
  // while further operands are parsed, because the list does not change after construction; the
  // operator methods rely on this when they hold op across recursive calls.
  const Token& take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
  bool next(TokenKind kind) const { return peek().kind == kind; }

  void expectClose() {
    if (!next(TokenKind::RightParen)) fail(peek().position, QStringLiteral("')'가 와야 합니다."));
    take();
  }

  [[noreturn]] void mismatch(const Token& op, int left, int right) const {
    fail(op.position, QStringLiteral("'%1' 연산자를 %2 값과 %3 값에 쓸 수 없습니다.")
                          .arg(op.spelling, typeName(m_builder.type(left)), typeName(m_builder.type(right))));
  }

  void requireTypes(const Token& op, int left, int right, ExpressionParserType type) const {
    if (m_builder.type(left) != type || m_builder.type(right) != type) mismatch(op, left, right);
  }

  void requireType(const Token& op, int operand, ExpressionParserType type) const {
    if (m_builder.type(operand) != type)
      fail(op.position,
           QStringLiteral("'%1' 연산자를 %2 값에 쓸 수 없습니다.").arg(op.spelling, typeName(m_builder.type(operand))));
  }

  // The comparison argument matters only for Op::Compare; other nodes carry the default. args
  // holds node indexes in operand order.
  int make(Op op, ExpressionParserType type, QList<int> args, qsizetype position, Comparison comparison = Comparison::Equal) {
    Node node;
    node.op = op;
    node.type = type;
    node.comparison = comparison;
    node.args = std::move(args);
    return m_builder.add(node, position);
  }

  // Parentheses and function arguments both come back through here, so one Nesting in this method
  // counts them all. A long chain such as A .OR. B .OR. C runs in the loop and adds no nesting.
  int orExpression() {
    const Nesting nesting(*this);
    int left = andExpression();
    while (next(TokenKind::Or)) {
      const Token& op = take();
      const int right = andExpression();
      requireTypes(op, left, right, ExpressionParserType::Logical);
      left = m_builder.join(Op::Or, left, right, op.position);
    }
    return left;
  }

  int andExpression() {
    int left = notExpression();
    while (next(TokenKind::And)) {
      const Token& op = take();
      const int right = notExpression();
      requireTypes(op, left, right, ExpressionParserType::Logical);
      left = m_builder.join(Op::And, left, right, op.position);
    }
    return left;
  }

  // Recurses into itself for .NOT. .NOT. A without passing orExpression(), hence its own Nesting.
  // The operand is a whole comparison, so .NOT. A = B negates A = B, while A = .NOT. B is a syntax
  // error unless the right side is in parentheses.
  int notExpression() {
    if (!next(TokenKind::Not)) return comparison();
    const Nesting nesting(*this);
    const Token& op = take();
    const int operand = notExpression();
    requireType(op, operand, ExpressionParserType::Logical);
    return make(Op::Not, ExpressionParserType::Logical, {operand}, op.position);
  }

  int comparison() {
    int left = additive();
    for (;;) {
      const std::optional<Comparison> kind = comparisonOf(peek().kind);
      if (!kind && !next(TokenKind::Dollar)) return left;
      const Token& op = take();
      const int right = additive();
      if (kind) {
        // Both sides need the same type, whichever it is. In A = B = C the left side of the second
        // "=" is the Logical result of the first, so C must be Logical too.
        if (m_builder.type(left) != m_builder.type(right)) mismatch(op, left, right);
        left = make(Op::Compare, ExpressionParserType::Logical, {left, right}, op.position, *kind);
      } else {
        requireTypes(op, left, right, ExpressionParserType::Character);
        left = make(Op::Contains, ExpressionParserType::Logical, {left, right}, op.position);
      }
    }
  }

  int additive() {
    int left = multiplicative();
    while (next(TokenKind::Plus) || next(TokenKind::Minus)) {
      const Token& op = take();
      const int right = multiplicative();
      // Only "+" between two Character values concatenates. Every other mix falls through to the
      // Numeric check, so 'A' - 'B' and 'A' + 1 are both reported as mismatches at the operator.
      if (op.kind == TokenKind::Plus && m_builder.type(left) == ExpressionParserType::Character &&
          m_builder.type(right) == ExpressionParserType::Character) {
        left = m_builder.join(Op::Concat, left, right, op.position);
        continue;
      }
      requireTypes(op, left, right, ExpressionParserType::Numeric);
      left = make(op.kind == TokenKind::Plus ? Op::Add : Op::Subtract, ExpressionParserType::Numeric, {left, right}, op.position);
    }
    return left;
  }

  int multiplicative() {
    int left = unary();
    while (next(TokenKind::Star) || next(TokenKind::Slash)) {
      const Token& op = take();
      const int right = unary();
      requireTypes(op, left, right, ExpressionParserType::Numeric);
      left = make(op.kind == TokenKind::Star ? Op::Multiply : Op::Divide, ExpressionParserType::Numeric, {left, right}, op.position);
    }
    return left;
  }

  // Binds tighter than "*", so -2 * 3 negates 2 before multiplying. A unary plus adds no node and
  // returns its operand's index, but only after the type check, so +'A' still fails.
  int unary() {
    if (!next(TokenKind::Plus) && !next(TokenKind::Minus)) return primary();
    const Nesting nesting(*this);
    const Token& op = take();
    const int operand = unary();
    requireType(op, operand, ExpressionParserType::Numeric);
    return op.kind == TokenKind::Minus ? m_builder.negate(operand, op.position) : operand;
  }

  int primary() {
    const Token& token = peek();
    switch (token.kind) {
      case TokenKind::Text:
      case TokenKind::Number:
      case TokenKind::Logical: return m_builder.literal(take());
      case TokenKind::Name: return name();
      // Parentheses leave no node behind; they only restart parsing at the loosest level and hand
      // back the inner index.
      case TokenKind::LeftParen: {
        take();
        const int inner = orExpression();
        expectClose();
        return inner;
      }
      case TokenKind::End: fail(token.position, QStringLiteral("식이 끝나지 않았습니다: 값이나 필드가 와야 합니다."));
      default: fail(token.position, QStringLiteral("'%1' 자리에 값이나 필드가 와야 합니다.").arg(token.spelling));
    }
  }

  // A name is a function exactly when "(" follows, otherwise a field. An empty list is accepted
  // here, but after a comma an argument must come, so F(A,) fails at the ")". Judging the name and
  // its arguments is left to buildCall().
  int name() {
    const Token& name = take();
    if (!next(TokenKind::LeftParen)) return m_builder.field(name);
    take();
    QList<int> args;
    if (!next(TokenKind::RightParen)) {
      args.append(orExpression());
      while (next(TokenKind::Comma)) {
        take();
        args.append(orExpression());
      }
    }
    expectClose();
    return buildCall(m_builder, name, args);
  }

  QList<Token> m_tokens;
  qsizetype m_at = 0;
  int m_nesting = 0;
  ProgramBuilder m_builder;
};

}  // namespace

Program parse(QStringView text, const QList<FieldDef>& fields) { return Parser(text, fields).run(); }

}  // namespace dbf::expr
