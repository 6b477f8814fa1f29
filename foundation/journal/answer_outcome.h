#pragma once

#include <QLatin1String>
#include <QList>

// What an answer of a money service comes to, as each service's answer
// table reads it: the service did what it was asked (charged, issued,
// registered, cancelled), it did not, or the answer does not say. Whatever
// a table does not name is Unknown: the request stays open and named until
// the service is asked again or a person settles it, never read as "no".
enum class AnswerOutcome { Done, NotDone, Unknown };

// One line of a service's answer table: a request of kind answered answer
// (the table's own spelling) comes to outcome.
template <typename Kind>
struct AnswerRule {
  Kind kind;
  const char* answer;
  AnswerOutcome outcome;
};

// The outcome of the first line of table for kind whose answer covers
// holds; Unknown when none does.
template <typename Kind, typename Covers>
AnswerOutcome firstAnswerRule(const QList<AnswerRule<Kind>>& table, Kind kind, Covers covers) {
  for (const AnswerRule<Kind>& rule : table)
    if (rule.kind == kind && covers(QLatin1String(rule.answer))) return rule.outcome;
  return AnswerOutcome::Unknown;
}
