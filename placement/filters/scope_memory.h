#pragma once

#include "placement/filters/scope_conditions.h"

#include <QList>
#include <QString>

// The memory of the filter dialogs: the description's settings file
// (IKSCOPE.INI for the job ledgers) in the per-PC settings folder, one
// section per dialog. Per condition, in the description's
// order: "C" + field ("Y" ticked, anything else not; default "N"), "F" +
// field (the value or the range's start; default "_") and, for ranges,
// "T" + field (the range's end; default "_"), with the condition's keyName
// in place of field where it has one. Failure(IoError) naming the file when
// it cannot be read or written; nothing is cached.

// The value of a key never saved, as a text box shows it.
inline const QString kNeverSavedScopeValue = QStringLiteral("_");

// The values of every condition as the dialog shows them: those of code
// edits right-aligned with blanks to 10, the never-saved "_" of a date or
// age edit (masked, it cannot show it) empty.
QList<ScopeValue> readScopeValues(const ScopeDescription& scope);

// Writes every key of the section in one go (creating the settings folder
// when missing); values as given, ticks as "Y" / "N".
// REQUIRES: values has one entry per condition.
void writeScopeValues(const ScopeDescription& scope, const QList<ScopeValue>& values);
