/*
 * Compiles function calls into nodes. buildCall() finds the name in a table and passes a Call,
 * which bundles the builder, the name token and the argument nodes, to that entry's build
 * function. The build function checks the count and types of the arguments first, then works out
 * the widest text the call can give and adds the node. That width matters beyond this step: it
 * sizes the scratch ranges and the index keys, so it may be too large but never too small.
 */
#include "platform/dbf/expression_functions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace dbf::expr {
namespace {

using Type = Value::Type;

constexpr int kStrDefaultWidth = 10;
constexpr int kStrMaxWidth = 255;

class Call {
 public:
  // Keeps references only, so a Call must not outlive the token and argument list it was made
  // from.
  Call(ProgramBuilder& builder, const Token& name, const QList<int>& args)
      : m_builder(builder), m_name(name), m_args(args) {}

  [[noreturn]] void fail(const QString& reason) const {
    expr::fail(m_name.position, QStringLiteral("%1 함수: %2").arg(m_name.spelling, reason));
  }

  qsizetype count() const { return m_args.size(); }

  void requireCount(int least, int most) const {
    if (count() >= least && count() <= most) return;
    if (least == most) fail(QStringLiteral("인수가 %1개 있어야 합니다.").arg(least));
    fail(QStringLiteral("인수가 %1개에서 %2개 있어야 합니다.").arg(least).arg(most));
  }

  // Checks the arguments from the first against types; the count first.
  void require(std::initializer_list<Type> types, int least = -1) const {
    // With least left at -1 every listed type is required; otherwise the types beyond it are
    // optional. SUBSTR lists three types with least 2, so its count may be omitted.
    requireCount(least < 0 ? int(types.size()) : least, int(types.size()));
    int i = 0;
    for (Type type : types) {
      // Optional arguments that were not given are skipped.
      if (i < count() && typeOf(i) != type)
        fail(QStringLiteral("%1번째 인수는 %2 값이어야 합니다.").arg(i + 1).arg(typeName(type)));
      ++i;
    }
  }

  Type typeOf(int i) const { return m_builder.type(m_args[i]); }
  int widthOf(int i) const { return m_builder.node(m_args[i]).width; }

  // The value of argument i when it is a number literal.
  std::optional<double> constant(int i) const {
    // A missing argument gives the same answer as one that is not a literal; callers that must
    // tell them apart check count() first.
    if (i >= count()) return std::nullopt;
    const Node& node = m_builder.node(m_args[i]);
    // Only a plain literal qualifies: 1+1 is an Add node and counts as unknown, while -5 was
    // already folded into a literal.
    if (node.op != Op::Literal || node.type != Type::Numeric) return std::nullopt;
    return node.number;
  }

  int make(Op op, Type type, int width = 0, int decimals = 0) const {
    Node node;
    node.op = op;
    node.type = type;
    node.width = width;
    node.decimals = decimals;
    // All arguments become operands, even the width and decimals of STR, which the evaluator takes
    // from the node's own fields instead.
    node.args = m_args;
    return m_builder.add(node, m_name.position);
  }

 private:
  ProgramBuilder& m_builder;
  const Token& m_name;
  const QList<int>& m_args;
};

// The most bytes a cut of a value of width bytes keeps, when start and
// count are known.
int cutWidth(int width, std::optional<double> start, std::optional<double> count) {
  // For a value 10 wide, start 4 and count 20 give min(10 - 3, 20) = 7; start 12 gives -1, raised
  // to 0. An unknown start or count does not narrow the result. Working in double lets huge
  // literals be clamped before the conversion to int.
  double most = width;
  if (start && *start > 1) most = std::min(most, width - (std::trunc(*start) - 1));
  if (count) most = std::min(most, std::trunc(*count));
  return int(std::max(most, 0.0));
}

int substrCall(const Call& call) {
  call.require({Type::Character, Type::Numeric, Type::Numeric}, 2);
  return call.make(Op::Substr, Type::Character, cutWidth(call.widthOf(0), call.constant(1), call.constant(2)));
}

int leftOrRight(const Call& call, Op op) {
  call.require({Type::Character, Type::Numeric});
  // RIGHT uses the same bound as LEFT: which end is kept does not change how many bytes remain.
  return call.make(op, Type::Character, cutWidth(call.widthOf(0), std::nullopt, call.constant(1)));
}

int strCall(const Call& call) {
  call.require({Type::Numeric, Type::Numeric, Type::Numeric}, 1);
  // An omitted argument takes its default, while one given but not a literal stays empty and is
  // refused below. The width must be known now because it fixes the size of the value.
  const std::optional<double> width = call.count() > 1 ? call.constant(1) : kStrDefaultWidth;
  const std::optional<double> decimals = call.count() > 2 ? call.constant(2) : 0;
  if (!width || !decimals) call.fail(QStringLiteral("길이와 소수 자릿수는 숫자 상수여야 합니다."));
  if (*width < 1 || *width > kStrMaxWidth || *width != std::trunc(*width))
    call.fail(QStringLiteral("길이는 1에서 %1 사이의 정수여야 합니다.").arg(kStrMaxWidth));
  // STR(n, 5, 4) passes and STR(n, 5, 5) is refused; a width of 1 allows no decimals.
  if (*decimals < 0 || *decimals >= *width || *decimals != std::trunc(*decimals))
    call.fail(QStringLiteral("소수 자릿수는 0 이상이고 길이보다 작은 정수여야 합니다."));
  return call.make(Op::Str, Type::Character, int(*width), int(*decimals));
}

int iifCall(const Call& call) {
  call.requireCount(3, 3);
  if (call.typeOf(0) != Type::Logical) call.fail(QStringLiteral("1번째 인수는 논리 값이어야 합니다."));
  if (call.typeOf(1) != call.typeOf(2))
    call.fail(QStringLiteral("2번째와 3번째 인수의 형이 같아야 합니다 (%1, %2).")
                  .arg(typeName(call.typeOf(1)), typeName(call.typeOf(2))));
  // Either branch may be chosen for a row, so the wider one counts: branches of 3 and 8 bytes give
  // 8.
  return call.make(Op::Iif, call.typeOf(1), std::max(call.widthOf(1), call.widthOf(2)));
}

int textToText(const Call& call, Op op) {
  call.require({Type::Character});
  // Trimming may remove nothing and UPPER keeps the length, so the argument's width is the bound
  // for all of these.
  return call.make(op, Type::Character, call.widthOf(0));
}

// The functions by name (upper case), each checking its arguments and
// adding its node.
struct Function {
  const char16_t* name;
  int (*build)(const Call& call);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Function.
const Function kFunctions[] = {
    {u"DELETED", [](const Call& c) {
       c.require({});
       return c.make(Op::Deleted, Type::Logical);
     }},
    {u"RECNO", [](const Call& c) {
       c.require({});
       return c.make(Op::RecNo, Type::Numeric);
     }},
    {u"SUBSTR", substrCall},
    {u"LEFT", [](const Call& c) { return leftOrRight(c, Op::Left); }},
    {u"RIGHT", [](const Call& c) { return leftOrRight(c, Op::Right); }},
    {u"UPPER", [](const Call& c) { return textToText(c, Op::Upper); }},
    {u"TRIM", [](const Call& c) { return textToText(c, Op::Trim); }},
    {u"RTRIM", [](const Call& c) { return textToText(c, Op::Trim); }},
    {u"LTRIM", [](const Call& c) { return textToText(c, Op::Ltrim); }},
    {u"ALLTRIM", [](const Call& c) { return textToText(c, Op::Alltrim); }},
    {u"STR", strCall},
    {u"VAL", [](const Call& c) {
       c.require({Type::Character});
       return c.make(Op::Val, Type::Numeric);
     }},
    {u"DTOS", [](const Call& c) {
       c.require({Type::Date});
       return c.make(Op::Dtos, Type::Character, 8);
     }},
    {u"EMPTY", [](const Call& c) {
       // Only the count is checked, since the evaluator has a test of emptiness for each of the
       // four types.
       c.requireCount(1, 1);
       return c.make(Op::Empty, Type::Logical);
     }},
    {u"IIF", iifCall},
};

}  // namespace

int buildCall(ProgramBuilder& builder, const Token& name, const QList<int>& args) {
  for (const Function& function : kFunctions) {
    // An exact comparison, so the token's name must already be in upper case to match; the
    // spelling as typed is kept for messages.
    if (name.name == QStringView(function.name)) return function.build(Call(builder, name, args));
  }
  fail(name.position, QStringLiteral("'%1' 함수는 없습니다.").arg(name.spelling));
}

}  // namespace dbf::expr
