/*
 * Runs the quick search by setting order and filter on the caller's cursor, then reports the hits
 * as a count and an outcome.
 */
#include "organiser/anniversaries/anniversary_seek.h"

#include "platform/dbf/table.h"

namespace {

using Outcome = AnniversarySeekResult::Outcome;

AnniversarySeekResult counted(qint64 count) {
  return {count == 0 ? Outcome::None : count == 1 ? Outcome::One : Outcome::Many, count};
}

}  // namespace

AnniversarySeekResult seekAnniversary(dbf::Table& table, AnniversarySeekItem item, const QString& text) {
  // Comes before the blank test, so a blank search also leaves the cursor unfiltered.
  table.setFilter({});
  if (text.trimmed().isEmpty()) return {};
  table.setOrder(table.orderOf(anniversarySeekTag(item)));
  if (item == AnniversarySeekItem::Code) {
    // No base filter applies to a code search, hence the separate test for deleted rows.
    const bool found = table.seek(anniversaryCodeKey(text)) && !table.isDeleted();
    return counted(found ? 1 : 0);
  }
  // The brackets keep each condition whole should it contain an .or. of its own.
  table.setFilter(QStringLiteral("( ") + anniversaryBaseFilter() + QStringLiteral(" ) .and. ( ") +
                  anniversarySeekFilter(item, text) + QStringLiteral(" )"));
  table.goTop();
  return counted(table.visibleCount());
}

QString anniversarySeekMessage(const AnniversarySeekResult& result) {
  switch (result.outcome) {
    case Outcome::Blank:
      return QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    case Outcome::None:
      return QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
    case Outcome::One:
      break;
    case Outcome::Many:
      return QStringLiteral("해당자료가 %1개 존재합니다.").arg(result.count);
  }
  return {};
}
