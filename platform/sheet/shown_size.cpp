/*
 * Totals the characters of a sheet's rows as they are added and words the ceilings for a refusal.
 */
#include "platform/sheet/shown_size.h"

#include "platform/sheet/sheet_formats.h"

namespace sheet::detail {

bool ShownSize::add(const QStringList& cells, const MergedCells& merges) {
  // Counts UTF-16 units, so an emoji outside the basic plane counts as two.
  for (const QString& cell : cells) m_characters += cell.size();
  return m_characters <= m_ceilings.characters && merges.placedCharacters() <= m_ceilings.mergedCharacters;
}

QString ShownSize::charactersCeiling() const {
  return QStringLiteral("시트의 글자 모두 %1자, 병합된 칸이 채우는 글자 %2자")
      .arg(countText(m_ceilings.characters), countText(m_ceilings.mergedCharacters));
}

QString ShownSize::cellsCeiling() const {
  return QStringLiteral("시트의 칸 모두 %1칸 (빈 칸 포함)").arg(countText(m_ceilings.cells));
}

}  // namespace sheet::detail
