#pragma once

#include "placement/filters/scope_conditions.h"

#include <QList>
#include <QString>

// The xBase expression of a filter dialog: ".T.", then for each ticked
// condition in the description's order one piece, each beginning with a
// blank:
//   range     ` .and. ( X >= "from" ) .and. ( X <= "to")`
//   equal     ` .and. ( X = "v" )`
//   contains  ` .and. ( "v" $ X )`
//   either    ` .and. ( ( "v" $ X ) .or. ( "v" $ Y ) )`
// and, when anything was added, without its first nine characters
// (".T. .and"), so it begins with " (". Nothing ticked gives ".T.".
//
// Every value reaches the expression only as a literal made by
// dbf::quoteLiteral: a value without a double quote stands in double quotes
// as above, one holding a double quote in single quotes or brackets, so
// it is searched for as itself. A value that no literal can hold (all
// three quote characters, or a character CP949 cannot hold) throws
// Failure(InvalidArgument) with the quoting's message.
// REQUIRES: values has one entry per condition, taken as the dialog takes
// them when it closes (takeScopeValue).
QString scopeExpression(const ScopeDescription& scope, const QList<ScopeValue>& values);

// The value of condition as the dialog takes it when it closes: trimmed
// when the condition says so, else exactly as its edits show it.
ScopeValue takeScopeValue(const ScopeCondition& condition, bool ticked, const QString& from, const QString& to);

// The edit text of a code condition: right-aligned with blanks to 10.
QString scopeCodeText(const QString& text);
