/*
 * Turns the ticked conditions and their values into one xBase expression, joining a piece per
 * condition with .and. and quoting each value on the way. It also holds the rules for trimming and
 * padding a value.
 */
#include "placement/filters/scope_expression.h"

#include "platform/dbf/expression.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kCodeWidth = 10;

QString piece(const ScopeCondition& condition, const ScopeValue& value) {
  const QString& x = condition.field;
  const QString from = dbf::quoteLiteral(value.from);
  switch (condition.kind) {
    case ScopeKind::Range:
      // One arg() call fills all places at once, so a value that itself contains "%2" stays as
      // typed; chained calls would replace it.
      return QStringLiteral(" .and. ( %1 >= %2 ) .and. ( %1 <= %3)").arg(x, from, dbf::quoteLiteral(value.to));
    case ScopeKind::Equal:
      return QStringLiteral(" .and. ( %1 = %2 )").arg(x, from);
    case ScopeKind::Contains:
      return QStringLiteral(" .and. ( %1 $ %2 )").arg(from, x);
    case ScopeKind::ContainsEither:
      return QStringLiteral(" .and. ( ( %1 $ %2 ) .or. ( %1 $ %3 ) )").arg(from, x, condition.otherField);
  }
  return {};
}

}  // namespace

QString scopeExpression(const ScopeDescription& scope, const QList<ScopeValue>& values) {
  QString expression = QStringLiteral(".T.");
  for (qsizetype i = 0; i < scope.conditions.size(); ++i)
    if (values[i].ticked) expression += piece(scope.conditions[i], values[i]);
  // ".T. .and" goes, so the expression begins with the first piece's " (".
  return expression.size() > 3 ? expression.mid(9) : expression;
}

ScopeValue takeScopeValue(const ScopeCondition& condition, bool ticked, const QString& from, const QString& to) {
  if (!condition.trimmed) return {ticked, from, to};
  return {ticked, from.trimmed(), to.trimmed()};
}

QString scopeCodeText(const QString& text) { return xPadLeft(text, kCodeWidth); }
