/*
 * Edits a day's memo as a list of lines. Adding a line is built on removing it: plannerMemoWith
 * first calls plannerMemoWithout, then appends, which keeps a line from appearing twice.
 */
#include "organiser/planner/planner_memo.h"

#include "foundation/routines/wrap_routines.h"

#include <QStringList>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

QStringList memoLines(const QString& memo) {
  QString text = memo;
  // CR LF has to go first; replacing single CRs before it would turn each pair into two breaks and
  // add empty lines.
  text.replace(kLineBreak, QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text.split(u'\n');
}

// Only memoLine is trimmed here, so line must arrive trimmed.
bool sameLine(const QString& memoLine, const QString& line) {
  return memoLine.trimmed().compare(line, Qt::CaseInsensitive) == 0;
}

// A note left at the empty date mask of its edit counts as blank.
bool blankNote(const QString& note) {
  const QString trimmed = note.trimmed();
  return trimmed.isEmpty() || trimmed == u".  .";
}

}  // namespace

QString plannerMemoSummary(const QString& memo) { return xMemoToText(memoLines(memo), 0); }

QString plannerMemoWithout(const QString& memo, const QString& line) {
  const QString wanted = line.trimmed();
  // Without this, a blank line would match the memo's empty lines and remove them.
  if (wanted.isEmpty()) return memo;
  QStringList kept;
  for (const QString& memoLine : memoLines(memo))
    if (!sameLine(memoLine, wanted)) kept.append(memoLine);
  return kept.join(kLineBreak);
}

QString plannerMemoWith(const QString& memo, const QString& line) {
  const QString wanted = line.trimmed();
  if (wanted.isEmpty()) return memo;
  // The new spelling replaces the old: "A", "B" with "a" added becomes "B", "a".
  const QString rest = plannerMemoWithout(memo, wanted).trimmed();
  return rest.isEmpty() ? wanted : rest + kLineBreak + wanted;
}

QString anniversaryPlannerLine(const QString& text, const QString& note, const QString& name) {
  QString line = u'(' + text.trimmed();
  if (!blankNote(note)) line += u'/' + note.trimmed();
  return line + u')' + name.trimmed();
}

QString eventPlannerLine(const QString& text, const QString& note, const QString& name) {
  if (name.trimmed().isEmpty()) return text.trimmed();
  return anniversaryPlannerLine(text, note, name);
}
