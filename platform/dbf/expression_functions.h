#pragma once

#include "platform/dbf/expression_builder.h"

// The functions of the expression language, as calls are compiled.
namespace dbf::expr {

// The node of a call of the function name names, over args (built already):
// DELETED(), RECNO(), SUBSTR(c, start[, count]), LEFT(c, n), RIGHT(c, n),
// UPPER(c), TRIM(c), RTRIM(c), LTRIM(c), ALLTRIM(c), STR(n[, width[,
// decimals]]), VAL(c), DTOS(d), EMPTY(x), IIF(l, a, b).
// The width and decimals of STR are number literals (they fix the width
// of its value). Throws CompileError at the name for an unknown function
// and for a wrong count or type of arguments.
int buildCall(ProgramBuilder& builder, const Token& name, const QList<int>& args);

}  // namespace dbf::expr
