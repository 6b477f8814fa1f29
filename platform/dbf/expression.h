#pragma once

#include "field.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace dbf {

// A row as the expressions see it: its raw bytes (the deleted flag, then the
// fields at their offsets) and its record number.
struct RowView {
  QByteArrayView bytes;
  qint64 recNo = 0;
};

// The value of an expression. Character values are CP949 bytes, compared
// byte by byte (the collation of the system's Korean texts).
struct Value {
  enum class Type { Character, Numeric, Logical, Date };
  Type type = Type::Character;
  QByteArray text;      // Character
  double number = 0;    // Numeric
  bool logical = false; // Logical
  qint64 day = 0;       // Date: Julian day, 0 for the empty date
};

// An xBase expression compiled once against the fields of a table, then
// evaluated on many rows: index keys, tag conditions and filters.
//
// The language: field names (without regard to case), string literals in
// double quotes, single quotes or square brackets, numbers, .T. and .F.,
// + (concatenation, or addition of numbers), - , $ (is contained in),
// = (xBase non-exact: the left side compared up to the length of the right
// side), ==, <>, #, !=, <, >, <=, >=, .AND., .OR., .NOT. and !, parentheses,
// and the functions DELETED(), RECNO(), SUBSTR(), UPPER(), TRIM(), RTRIM(),
// LTRIM(), ALLTRIM(), LEFT(), RIGHT(), STR(), VAL(), DTOS(), EMPTY(), IIF().
//
// Thread-safe for evaluation once compiled.
class Expression {
 public:
  // Compiles text against fields (in table order). Throws
  // Failure(InvalidArgument) whose message names the expression and the
  // 1-based position of the fault: a syntax error, an unknown field or
  // function, a wrong argument, a type mismatch, or a literal CP949 cannot
  // hold.
  static Expression compile(QStringView text, const QList<FieldDef>& fields);

  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  QString text() const;
  Value::Type type() const;
  // For a Character expression, the width of its value in bytes when every
  // row gives the same width (field concatenations: the sum of the widths);
  // the width of the longest value otherwise.
  int width() const;

  Value evaluate(const RowView& row) const;
  // For conditions and filters: the Logical value. Failure(InvalidArgument)
  // when the expression is not Logical (compile-time checked by
  // compileLogical).
  bool isTrue(const RowView& row) const;
  // For index keys: the value as bytes that sort, compared with memcmp, in
  // the value's order (Character as is, Numeric and Date in an
  // order-preserving encoding, Logical "F" < "T").
  QByteArray key(const RowView& row) const;

  // compile(), also requiring a Logical result.
  static Expression compileLogical(QStringView text, const QList<FieldDef>& fields);

 private:
  struct Program;
  std::unique_ptr<Program> m_program;
};

// The xBase string literal of text, for building a filter from text a user
// typed or a file brought in: in double quotes, else single quotes, else
// square brackets, whichever the text does not contain. Throws
// Failure(InvalidArgument) with a clear message when the text contains all
// three (such a text cannot be searched for), and for a character CP949
// cannot hold.
QString quoteLiteral(QStringView text);

// The same key encoding Expression::key() gives a Numeric value, for
// seeking a number in a tag whose key is numeric.
QByteArray numericKey(double value);

}  // namespace dbf
