#pragma once

#include "platform/dbf/field.h"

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
// Also * and / on numbers (a division by zero gives 0).
//
// Values: a C field is its raw CP949 bytes, blank-padded (NULs read as
// blanks); N the number it holds (0 when blank); D its date; L its logical.
// M fields cannot be used. Character values compare byte by byte, and as
// xBase does with exactness off: = <> # != < <= > >= compare the left side
// only up to the length of the right side (so X = "" holds for every X);
// == is exact (same length, same bytes). A $ B holds when the text A
// occurs in B starting at a character boundary of B (never across two
// characters); an empty A occurs nowhere. UPPER changes ASCII letters only;
// SUBSTR, LEFT and RIGHT count bytes from 1.
//
// A default-constructed Expression is empty: a Logical condition that holds
// for every row.
//
// Thread-safe for evaluation once compiled. Evaluating the usual shapes
// (fields, literals, comparisons, $, .AND./.OR., concatenations of fields)
// allocates nothing but the Value or key it returns.
class Expression {
 public:
  // Compiles text against fields (in table order). Throws
  // Failure(InvalidArgument) whose message names the expression and the
  // 1-based position of the fault: a syntax error, an unknown field or
  // function, a wrong argument, a type mismatch, a literal CP949 cannot
  // hold, a memo field, or an expression nested more than 100 deep or
  // with a text value over 65,535 bytes.
  static Expression compile(QStringView text, const QList<FieldDef>& fields);

  Expression();
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // True for a default-constructed Expression.
  bool isEmpty() const;
  QString text() const;
  Value::Type type() const;
  // For a Character expression, the width of its value in bytes when every
  // row gives the same width (field concatenations: the sum of the widths);
  // the width of the longest value otherwise. For the other types, the
  // width of their keys: Numeric 8, Date 8, Logical 1.
  int width() const;

  Value evaluate(const RowView& row) const;
  // For conditions and filters: the Logical value. Failure(InvalidArgument)
  // when the expression is not Logical (compile-time checked by
  // compileLogical).
  bool isTrue(const RowView& row) const;
  // For index keys: the value as bytes that sort, compared with memcmp, in
  // the value's order, always width() bytes:
  // - Character: as is, padded with blanks to width();
  // - Numeric: numericKey();
  // - Date: "YYYYMMDD" (as DTOS), 8 blanks for the empty date, which sorts
  //   first;
  // - Logical: "F" or "T".
  QByteArray key(const RowView& row) const;
  // The same into into, reusing its memory: no allocation per row.
  void key(const RowView& row, QByteArray& into) const;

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
// seeking a number in a tag whose key is numeric: 8 bytes, the IEEE 754
// bits of value big-endian, with the sign bit set for a positive value and
// every bit inverted for a negative one, so that memcmp orders them as the
// numbers. -0 is stored as 0 (and NaN, which no field holds, as 0 too).
QByteArray numericKey(double value);

}  // namespace dbf
