/*
 * Keeps the dialogs' values in a settings file between showings. Reading and writing share
 * scopeKeys, which lays out the same keys in the same order; for reading, the values put into it
 * serve as defaults.
 */
#include "placement/filters/scope_memory.h"

#include "placement/filters/scope_expression.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"

namespace {

// The keys of every condition in the description's order, with defaults.
QList<ini::Assignment> scopeKeys(const ScopeDescription& scope, const QList<ScopeValue>& values) {
  // readScopeValues counts through the results in exactly this order: three keys for a range, two
  // for the others, so the offers' 12 conditions with 3 ranges make 27.
  QList<ini::Assignment> keys;
  for (qsizetype i = 0; i < scope.conditions.size(); ++i) {
    const ScopeCondition& condition = scope.conditions[i];
    const ScopeValue& value = values[i];
    const QString& name = condition.keyName.isEmpty() ? condition.field : condition.keyName;
    keys.append({scope.section, u'C' + name, value.ticked ? QStringLiteral("Y") : QStringLiteral("N")});
    keys.append({scope.section, u'F' + name, value.from});
    if (condition.kind == ScopeKind::Range) keys.append({scope.section, u'T' + name, value.to});
  }
  return keys;
}

}  // namespace

QList<ScopeValue> readScopeValues(const ScopeDescription& scope) {
  // Fresh values supply the defaults, unticked and "_".
  QList<ScopeValue> values(scope.conditions.size());
  const QStringList read = ini::readValues(perPcSettingsFile(scope.settingsFile), scopeKeys(scope, values));
  qsizetype next = 0;
  for (qsizetype i = 0; i < scope.conditions.size(); ++i) {
    const ScopeCondition& condition = scope.conditions[i];
    ScopeValue& value = values[i];
    value.ticked = read[next++] == QLatin1StringView("Y");
    value.from = read[next++];
    if (condition.kind == ScopeKind::Range) value.to = read[next++];
    if (condition.entry == ScopeEntry::Code) {
      // A never-saved "_" is padded as well, to nine blanks and "_"; the dialog trims it again on
      // entry and selects it.
      value.from = scopeCodeText(value.from);
      value.to = scopeCodeText(value.to);
    }
    // A masked edit cannot show the default: it stands empty until a value
    // of its own is saved.
    if (condition.entry == ScopeEntry::Date || condition.entry == ScopeEntry::Age) {
      if (value.from == kNeverSavedScopeValue) value.from.clear();
      if (value.to == kNeverSavedScopeValue) value.to.clear();
    }
  }
  return values;
}

void writeScopeValues(const ScopeDescription& scope, const QList<ScopeValue>& values) {
  ini::writeValues(perPcSettingsFile(scope.settingsFile), scopeKeys(scope, values));
}
