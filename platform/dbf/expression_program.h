#pragma once

#include "platform/dbf/expression.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// The compiled form of an xBase expression: a tree of typed nodes in one
// array, evaluated on the raw bytes of a row (expression_evaluator.h). Every
// Character node has a width known when compiling, the most bytes its value
// can have, so the values that evaluation builds (concatenations, UPPER,
// STR ...) each get a fixed place in one scratch area and a row is
// evaluated without allocating.
namespace dbf::expr {

// Bounds that keep a hostile or mistyped expression from exhausting the
// stack or memory.
constexpr int kMaxDepth = 100;             // nesting of the tree and of the parser
constexpr int kMaxTextWidth = 65535;       // bytes of one Character value
constexpr int kMaxScratch = 1024 * 1024;   // bytes of all built values of one expression

enum class Op : quint8 {
  Field,    // offset and size in the row; the field's type is the node's type
  Literal,  // Character: size bytes at offset in Program::literals; else number or logical
  RecNo,
  Deleted,
  Concat,   // Character + Character + ...
  Substr,
  Left,
  Right,
  Upper,
  Trim,     // TRIM and RTRIM
  Ltrim,
  Alltrim,
  Str,      // width and decimals fixed when compiling
  Dtos,
  Add,
  Subtract,
  Multiply,
  Divide,
  Negate,
  Val,
  And,      // n-ary
  Or,       // n-ary
  Not,
  Compare,
  Contains,
  Empty,
  Iif,
};

enum class Comparison : quint8 { Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Node {
  Op op = Op::Literal;
  Value::Type type = Value::Type::Character;
  Comparison comparison = Comparison::Equal;
  int width = 0;      // Character: the most bytes the value can have
  int scratch = -1;   // where the node builds its value in the scratch area; -1 when it builds none
  int offset = 0;     // Field: in the row; Character literal: in Program::literals
  int size = 0;       // Field: width; Character literal: length
  int decimals = 0;   // Str
  double number = 0;  // Numeric literal
  bool logical = false;  // Logical literal
  int depth = 1;
  QList<int> args;    // indexes of the operands in Program::nodes
};

struct Program {
  QString text;
  std::vector<Node> nodes;
  QByteArray literals;
  int root = -1;
  int scratchSize = 0;
};

// A fault found while compiling: the 0-based index in the text where it
// lies, and the reason for the user.
struct CompileError {
  qsizetype position = 0;
  QString reason;
};

[[noreturn]] inline void fail(qsizetype position, const QString& reason) { throw CompileError{position, reason}; }

// The name of a type for messages: "문자열", "숫자", "논리", "날짜".
QString typeName(Value::Type type);

// The character of text at index, both halves of a surrogate pair when it
// starts one, for messages.
QString characterAt(QStringView text, qsizetype index);

}  // namespace dbf::expr
