/*
 * Computes a program's value for one row by walking its nodes recursively from the index asked
 * for. There is one accessor per value type, and operators call the accessor that fits their
 * operands, so the compile-time type checks are what keep a node from being read as the wrong
 * type. Text travels as views: fields, literals and cuts usually point at existing bytes, while
 * nodes that must build bytes write to their own range of the scratch area. Because those ranges
 * are disjoint, two operands can be held and compared together.
 */
#include "platform/dbf/expression_evaluator.h"

#include "platform/dbf/expression_text.h"
#include "platform/dbf/field_codec.h"

#include <QDate>

#include <cmath>
#include <cstring>

namespace dbf::expr {
namespace {

// For text, the left value is the result of compareText and the right is 0. Exact and plain
// equality differ only for text, so they share a case here.
template <typename T>
bool holds(Comparison comparison, const T& left, const T& right) {
  switch (comparison) {
    case Comparison::Equal:
    case Comparison::ExactEqual: return left == right;
    case Comparison::NotEqual: return left != right;
    case Comparison::Less: return left < right;
    case Comparison::LessEqual: return left <= right;
    case Comparison::Greater: return left > right;
    case Comparison::GreaterEqual: return left >= right;
  }
  return false;
}

}  // namespace

QByteArrayView Evaluator::raw(const Node& field) const {
  // A field of 5 bytes at offset 11 in a row of 13 bytes has 2 available. At or past the end of
  // the row the view is empty.
  const qsizetype available = m_row.bytes.size() - field.offset;
  if (available <= 0) return {};
  return m_row.bytes.sliced(field.offset, std::min<qsizetype>(field.size, available));
}

// NULs read as blanks, as the field codec reads them, so that a table
// another program padded with NULs compares and sorts as blanks.
QByteArrayView Evaluator::fieldText(const Node& field) const {
  const QByteArrayView bytes = raw(field);
  // The usual case returns the row's own bytes without copying.
  if (bytes.size() == field.size && std::memchr(bytes.data(), 0, size_t(bytes.size())) == nullptr) return bytes;
  char* out = m_scratch + field.scratch;
  // The whole width is blanked first, so both NULs and bytes missing from a short row end up as
  // blanks and the value keeps its full width.
  std::memset(out, ' ', size_t(field.size));
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') out[i] = bytes[i];
  }
  return {out, field.size};
}

QByteArrayView Evaluator::concat(const Node& node) const {
  char* out = m_scratch + node.scratch;
  qsizetype length = 0;
  for (int arg : node.args) {
    const QByteArrayView part = text(arg);
    if (!part.isEmpty()) std::memcpy(out + length, part.data(), size_t(part.size()));
    // Advances by the actual length, not the operand's declared width: after a TRIM that leaves 2
    // of 5 bytes, the next part starts at 2. The result can thus be shorter than node.width.
    length += part.size();
  }
  return {out, length};
}

QByteArrayView Evaluator::cut(const Node& node) const {
  const QByteArrayView source = text(node.args[0]);
  switch (node.op) {
    case Op::Substr: {
      // Without a count, the source's full size is used, which is enough to reach its end from any
      // start.
      const qint64 count = node.args.size() > 2 ? toCount(number(node.args[2])) : source.size();
      return substring(source, toCount(number(node.args[1])), count);
    }
    case Op::Left: return leftPart(source, toCount(number(node.args[1])));
    case Op::Right: return rightPart(source, toCount(number(node.args[1])));
    case Op::Trim: return trimRight(source);
    case Op::Ltrim: return trimLeft(source);
    default: return trimLeft(trimRight(source));  // Alltrim
  }
}

QByteArrayView Evaluator::text(int index) const {
  const Node& node = at(index);
  char* out = m_scratch + node.scratch;
  switch (node.op) {
    case Op::Field: return fieldText(node);
    case Op::Literal: return QByteArrayView(m_program.literals).sliced(node.offset, node.size);
    case Op::Concat: return concat(node);
    case Op::Upper: {
      const QByteArrayView source = text(node.args[0]);
      // Written to this node's range, because the source may be a view of the row or of the
      // literals, which must stay unchanged.
      upperAscii(source, out);
      return {out, source.size()};
    }
    case Op::Str:
      formatNumber(number(node.args[0]), node.width, node.decimals, out);
      return {out, node.width};
    case Op::Dtos:
      formatDay(day(node.args[0]), out);
      return {out, 8};
    // Only the chosen branch is evaluated, here and in the other accessors.
    case Op::Iif: return logical(node.args[0]) ? text(node.args[1]) : text(node.args[2]);
    default: return cut(node);
  }
}

double Evaluator::arithmetic(const Node& node) const {
  const double left = number(node.args[0]);
  const double right = number(node.args[1]);
  switch (node.op) {
    case Op::Add: return left + right;
    case Op::Subtract: return left - right;
    case Op::Multiply: return left * right;
    default: return right == 0 ? 0 : left / right;  // Divide: no row fails a whole filter or index
  }
}

double Evaluator::number(int index) const {
  const Node& node = at(index);
  switch (node.op) {
    case Op::Field: {
      const double value = codec::readNumber(raw(node));
      // A field that reads as infinity or NaN counts as 0, which keeps comparisons on it ordered.
      return std::isfinite(value) ? value : 0;
    }
    case Op::Literal: return node.number;
    case Op::RecNo: return double(m_row.recNo);
    case Op::Negate: return -number(node.args[0]);
    case Op::Val: return leadingNumber(text(node.args[0]));
    case Op::Iif: return logical(node.args[0]) ? number(node.args[1]) : number(node.args[2]);
    // What remains are the four arithmetic operators; the index must belong to a Numeric node.
    default: return arithmetic(node);
  }
}

qint64 Evaluator::day(int index) const {
  const Node& node = at(index);
  if (node.op == Op::Iif) return logical(node.args[0]) ? day(node.args[1]) : day(node.args[2]);
  const QDate date = codec::readDate(raw(node));  // Field: the only other Date node
  // An invalid or blank date becomes 0, the value EMPTY() tests for and one below the day number
  // of any date in the common era.
  return date.isValid() ? date.toJulianDay() : 0;
}

bool Evaluator::compare(const Node& node) const {
  const int left = node.args[0];
  const int right = node.args[1];
  // The left operand's type picks the accessor for both sides, so both must have the same type.
  switch (at(left).type) {
    case Value::Type::Character: {
      const QByteArrayView a = text(left);
      const QByteArrayView b = text(right);
      // Exact equality also compares length: a field holding "AB " is not == "AB", although =
      // holds, since it looks only at the first two bytes.
      if (node.comparison == Comparison::ExactEqual) return a == b;
      return holds(node.comparison, compareText(a, b), 0);
    }
    case Value::Type::Numeric: return holds(node.comparison, number(left), number(right));
    case Value::Type::Date: return holds(node.comparison, day(left), day(right));
    case Value::Type::Logical: return holds(node.comparison, logical(left), logical(right));
  }
  return false;
}

// Emptiness depends on the type: blank text, zero, the empty date, or false.
bool Evaluator::empty(int index) const {
  switch (at(index).type) {
    case Value::Type::Character: return isBlankText(text(index));
    case Value::Type::Numeric: return number(index) == 0;
    case Value::Type::Date: return day(index) == 0;
    case Value::Type::Logical: return !logical(index);
  }
  return false;
}

bool Evaluator::logical(int index) const {
  const Node& node = at(index);
  switch (node.op) {
    case Op::Field: return codec::readLogical(raw(node));
    case Op::Literal: return node.logical;
    // The first byte of the row is the deleted flag. A row without bytes counts as not deleted.
    case Op::Deleted: return !m_row.bytes.isEmpty() && m_row.bytes[0] == '*';
    case Op::And:
      for (int arg : node.args) {
        // Stops at the first false operand, as Or does at the first true one, so placing cheap
        // conditions first saves work on every row.
        if (!logical(arg)) return false;
      }
      return true;
    case Op::Or:
      for (int arg : node.args) {
        if (logical(arg)) return true;
      }
      return false;
    case Op::Not: return !logical(node.args[0]);
    case Op::Compare: return compare(node);
    case Op::Contains: return containsText(text(node.args[0]), text(node.args[1]));
    case Op::Empty: return empty(node.args[0]);
    case Op::Iif: return logical(node.args[0]) ? logical(node.args[1]) : logical(node.args[2]);
    default: return false;
  }
}

}  // namespace dbf::expr
