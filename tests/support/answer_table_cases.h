#pragma once

#include "foundation/journal/answer_outcome.h"

#include <QLatin1String>
#include <QList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline const char* outcomeName(AnswerOutcome outcome) {
  switch (outcome) {
    case AnswerOutcome::Done: return "Done";
    case AnswerOutcome::NotDone: return "NotDone";
    case AnswerOutcome::Unknown: return "Unknown";
  }
  return "?";
}

// A table-driven test of a service's answer table: each case names the
// line of the table it reaches (its kind and its answer as the table
// spells it), or none for an answer the table does not name. Every line of
// the table must be reached by a case, so that a line added without a case
// fails here.
template <typename Kind, typename Case>
void expectEveryLineHasACase(const QList<AnswerRule<Kind>>& table, const std::vector<Case>& cases) {
  for (const AnswerRule<Kind>& rule : table) {
    bool reached = false;
    for (const Case& c : cases)
      reached = reached || (c.kind == rule.kind && c.named && QLatin1String(c.named) == QLatin1String(rule.answer));
    EXPECT_TRUE(reached) << "no case for the line " << int(rule.kind) << " " << rule.answer;
  }
}
