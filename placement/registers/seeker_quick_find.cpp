/*
 * Turns typed text into a "contained in" condition on one field and has the table jump to the
 * first row that meets it.
 */
#include "placement/registers/seeker_quick_find.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/records/first_match.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kSeekerQuickFindCodeWidth = 10;

}  // namespace

QString seekerFindCondition(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.startsWith(u'/')) {
    // "/123" becomes seven blanks and "123", ten characters in all.
    const QString code = text.mid(1, kSeekerQuickFindCodeWidth).trimmed();
    if (code.isEmpty()) return {};
    return dbf::quoteLiteral(code.rightJustified(kSeekerQuickFindCodeWidth, u' ')) + QStringLiteral(" $ ILM01");
  }
  QString key = toUpperAscii(text);
  key.remove(u'-');
  key.remove(u' ');
  if (key.isEmpty()) return {};
  return dbf::quoteLiteral(key) + QStringLiteral(" $ SLM55");
}

bool findSeeker(dbf::Table& seekers, const QString& typed, bool fromTop) {
  const QString condition = seekerFindCondition(typed);
  // An empty condition returns false before the table is touched.
  return !condition.isEmpty() && goToFirstMatch(seekers, condition, !fromTop);
}
