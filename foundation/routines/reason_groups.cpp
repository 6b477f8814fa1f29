/*
 * Gathers subjects under their reasons in one pass, and joins a list of subjects for display with
 * an optional limit.
 */
#include "foundation/routines/reason_groups.h"

#include <QHash>

QList<ReasonGroup> groupByReason(const QList<std::pair<QString, QString>>& subjectsAndReasons) {
  QList<ReasonGroup> groups;
  // Holds indexes into groups, because appending may move the elements and leave pointers to them
  // invalid.
  QHash<QString, qsizetype> groupOf;
  for (const auto& [subject, reason] : subjectsAndReasons) {
    auto found = groupOf.constFind(reason);
    if (found == groupOf.constEnd()) {
      found = groupOf.insert(reason, groups.size());
      groups.append({reason, {}});
    }
    groups[*found].subjects.append(subject);
  }
  return groups;
}

QString firstOf(const QStringList& subjects, qsizetype listed) {
  // A limit of 0 on a list that is not empty gives just "...".
  if (listed < 0 || subjects.size() <= listed) return subjects.join(QStringLiteral(", "));
  return (subjects.first(listed) + QStringList{QStringLiteral("...")}).join(QStringLiteral(", "));
}
