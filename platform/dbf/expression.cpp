/*
 * Turns compiled xBase expressions into row values, filter verdicts and index keys. compile() has
 * the parser build a node program, and a compile error leaves as a Failure that quotes the
 * expression and the place of the error. Evaluation then takes one path: get a scratch area of the
 * program's scratchSize, set an Evaluator over it and the row, and call the accessor matching the
 * root node's type. The program is only read and each call has its own scratch area, so calls
 * share no working memory. An expression without a program is answered separately, as a condition
 * true for every row.
 */
#include "platform/dbf/expression.h"

#include "platform/dbf/expression_evaluator.h"
#include "platform/dbf/expression_parser.h"
#include "platform/dbf/expression_program.h"
#include "platform/dbf/expression_text.h"
#include "platform/failure.h"

#include <QVarLengthArray>

#include <bit>
#include <cmath>
#include <cstring>

namespace dbf {

// A derived type rather than an alias, so that the header can declare it without including the
// node structures.
struct Expression::Program : expr::Program {};

namespace {

// Rows of the usual expressions are evaluated with the scratch area on the
// stack; only larger ones take it from the heap.
using Scratch = QVarLengthArray<char, 4096>;

constexpr int kNumericKeyWidth = 8;
constexpr int kDateKeyWidth = 8;

[[noreturn]] void refuse(QStringView text, const expr::CompileError& error) {
  // One arg() call: the expression's own text may hold "%1".
  throw Failure(Failure::Kind::InvalidArgument,
                QStringLiteral("식 \"%1\"의 %2번째 글자에 오류가 있습니다: %3")
                    .arg(text.toString(), QString::number(error.position + 1), error.reason));
}

// The IEEE bits of value, turned so that they compare as unsigned in the
// value's order: the sign bit set for positives, every bit inverted for
// negatives. -0 and NaN are stored as 0.
void writeNumericKey(double value, char* out) {
  // -0 compares equal to 0, so this also drops its sign bit; otherwise the two zeros would get
  // different keys.
  if (value == 0 || std::isnan(value)) value = 0;
  constexpr quint64 kSign = quint64(1) << 63;
  quint64 bits = std::bit_cast<quint64>(value);
  // 1.0 is 3FF0000000000000 and becomes BFF0000000000000; -1.0 is BFF0000000000000 and becomes
  // 400FFFFFFFFFFFFF; 0 becomes 8000000000000000, between them. Negatives need every bit inverted
  // because a larger magnitude has larger bits but is the smaller number.
  bits = (bits & kSign) ? ~bits : bits | kSign;
  // Filled from the last byte back, which puts the most significant byte first, where memcmp
  // starts.
  for (int i = kNumericKeyWidth - 1; i >= 0; --i) {
    out[i] = char(bits & 0xFF);
    bits >>= 8;
  }
}

}  // namespace

namespace expr {

QString typeName(Value::Type type) {
  switch (type) {
    case Value::Type::Character: return QStringLiteral("문자열");
    case Value::Type::Numeric: return QStringLiteral("숫자");
    case Value::Type::Logical: return QStringLiteral("논리");
    case Value::Type::Date: return QStringLiteral("날짜");
  }
  return {};
}

QString characterAt(QStringView text, qsizetype index) {
  // A character beyond 16 bits takes two units and must not be split; a lone surrogate is returned
  // by itself. The index must lie inside the text.
  const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
  return text.sliced(index, pair ? 2 : 1).toString();
}

}  // namespace expr

Expression::Expression() = default;
// Defaulted here because unique_ptr needs the complete Program to delete it.
Expression::~Expression() = default;
// The source is left without a program, so it then acts as an empty expression and holds for every
// row.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::compile(QStringView text, const QList<FieldDef>& fields) {
  Expression expression;
  try {
    expression.m_program = std::make_unique<Program>(Program{expr::parse(text, fields)});
  } catch (const expr::CompileError& error) {
    refuse(text, error);
  }
  return expression;
}

Expression Expression::compileLogical(QStringView text, const QList<FieldDef>& fields) {
  Expression expression = compile(text, fields);
  // The fault is the result type, not one character, so position 0 is passed and the message shows
  // 1.
  if (expression.type() != Value::Type::Logical)
    refuse(text, {0, QStringLiteral("참이나 거짓이 되는 논리식이어야 하는데 %1 값입니다.").arg(expr::typeName(expression.type()))});
  return expression;
}

bool Expression::isEmpty() const { return !m_program; }

QString Expression::text() const { return m_program ? m_program->text : QString(); }

Value::Type Expression::type() const {
  return m_program ? m_program->nodes[size_t(m_program->root)].type : Value::Type::Logical;
}

int Expression::width() const {
  switch (type()) {
    // Safe to dereference without a check: with no program, type() is Logical and this case is not
    // reached.
    case Value::Type::Character: return m_program->nodes[size_t(m_program->root)].width;
    case Value::Type::Numeric: return kNumericKeyWidth;
    case Value::Type::Date: return kDateKeyWidth;
    case Value::Type::Logical: return 1;
  }
  return 0;
}

Value Expression::evaluate(const RowView& row) const {
  Value value;
  value.type = type();
  if (!m_program) {
    value.logical = true;
    return value;
  }
  Scratch scratch(m_program->scratchSize);
  const expr::Evaluator evaluator(*m_program, row, scratch.data());
  const int root = m_program->root;
  switch (value.type) {
    // The view may point into the scratch area, which ends with this call, so the bytes are
    // copied.
    case Value::Type::Character: value.text = evaluator.text(root).toByteArray(); break;
    case Value::Type::Numeric: value.number = evaluator.number(root); break;
    case Value::Type::Logical: value.logical = evaluator.logical(root); break;
    case Value::Type::Date: value.day = evaluator.day(root); break;
  }
  return value;
}

bool Expression::isTrue(const RowView& row) const {
  if (!m_program) return true;
  if (type() != Value::Type::Logical)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("식 \"%1\"은(는) 논리식이 아니라서 조건으로 쓸 수 없습니다.").arg(m_program->text));
  Scratch scratch(m_program->scratchSize);
  return expr::Evaluator(*m_program, row, scratch.data()).logical(m_program->root);
}

QByteArray Expression::key(const RowView& row) const {
  QByteArray key;
  this->key(row, key);
  return key;
}

void Expression::key(const RowView& row, QByteArray& into) const {
  // With no program the width is 1, so the fill below gives the single byte of a true Logical key.
  into.resize(width());
  if (!m_program) {
    into.fill('T');
    return;
  }
  Scratch scratch(m_program->scratchSize);
  const expr::Evaluator evaluator(*m_program, row, scratch.data());
  const int root = m_program->root;
  char* out = into.data();
  switch (type()) {
    case Value::Type::Character: {
      const QByteArrayView text = evaluator.text(root);
      // Relies on the width fixed at compile time being an upper bound of the text's length; a
      // node that understated its width would make this write past the key.
      if (!text.isEmpty()) std::memcpy(out, text.data(), size_t(text.size()));
      std::memset(out + text.size(), ' ', size_t(into.size() - text.size()));
      break;
    }
    case Value::Type::Numeric: writeNumericKey(evaluator.number(root), out); break;
    case Value::Type::Date: expr::formatDay(evaluator.day(root), out); break;
    case Value::Type::Logical: out[0] = evaluator.logical(root) ? 'T' : 'F'; break;
  }
}

QByteArray numericKey(double value) {
  QByteArray key(kNumericKeyWidth, Qt::Uninitialized);
  writeNumericKey(value, key.data());
  return key;
}

}  // namespace dbf
