#pragma once

#include "platform/dbf/expression_program.h"
#include "platform/dbf/field.h"

#include <QList>

namespace dbf::expr {

// The program of text over fields (in table order), with every operand's
// type checked. Precedence, tightest first: unary + and -; * and /; + and
// -; the comparisons and $; .NOT. and !; .AND.; .OR. All binary operators
// group from the left.
// Throws CompileError for a syntax error, an unknown field or function,
// wrong arguments, a type mismatch, and for an expression beyond the
// bounds of expression_program.h.
Program parse(QStringView text, const QList<FieldDef>& fields);

}  // namespace dbf::expr
