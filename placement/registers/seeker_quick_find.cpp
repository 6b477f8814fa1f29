#include "registers/seeker_quick_find.h"

#include "dbf/expression.h"
#include "dbf/table.h"
#include "routines/text_routines.h"

namespace {

constexpr int kCodeWidth = 10;

// The first row from the top, or after the current one, that condition
// takes among the rows the table's own filter shows: the engine's filter
// does the reading, so the rows it refuses are passed over in one move.
bool goToFirstMatch(dbf::Table& table, const QString& condition, bool fromTop) {
  const qint64 start = table.recNo();
  const bool startAtEnd = table.eof();
  const QString shown = table.filter();
  qint64 match = 0;
  try {
    table.setFilter(shown.isEmpty() ? condition : QStringLiteral("(%1) .and. (%2)").arg(shown, condition));
    if (fromTop)
      table.goTop();
    else if (!startAtEnd)
      table.skip(1);
    if (!table.eof() && (fromTop || !startAtEnd)) match = table.recNo();
  } catch (...) {
    table.setFilter(shown);
    table.go(start);
    throw;
  }
  table.setFilter(shown);
  table.go(match > 0 ? match : start);
  return match > 0;
}

}  // namespace

QString seekerFindCondition(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.startsWith(u'/')) {
    const QString code = text.mid(1, kCodeWidth).trimmed();
    if (code.isEmpty()) return {};
    return dbf::quoteLiteral(code.rightJustified(kCodeWidth, u' ')) + QStringLiteral(" $ ILM01");
  }
  QString key = toUpperAscii(text);
  key.remove(u'-');
  key.remove(u' ');
  if (key.isEmpty()) return {};
  return dbf::quoteLiteral(key) + QStringLiteral(" $ SLM55");
}

bool findSeeker(dbf::Table& seekers, const QString& typed, bool fromTop) {
  const QString condition = seekerFindCondition(typed);
  if (condition.isEmpty()) return false;
  return goToFirstMatch(seekers, condition, fromTop);
}
