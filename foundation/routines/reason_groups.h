#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The lines of a closing box that give one reason for many things (rows of
// a sheet an import refused, bills a run passed over), gathered so that a
// reason stands once with its count and the first things it was given for,
// never once a thing. Plain logic, thread-safe.

struct ReasonGroup {
  QString reason;
  QStringList subjects;  // in the order they were given
};

// subjectsAndReasons (a subject and its reason each) gathered by reason,
// each reason in the order it first came.
QList<ReasonGroup> groupByReason(const QList<std::pair<QString, QString>>& subjectsAndReasons);

// The first `listed` of subjects joined by ", ", then "..." when there are
// more; all of them when listed is negative.
QString firstOf(const QStringList& subjects, qsizetype listed = -1);
