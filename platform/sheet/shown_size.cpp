#include "platform/sheet/shown_size.h"

#include "platform/sheet/sheet_formats.h"

namespace sheet::detail {

bool ShownSize::add(const QStringList& cells, const MergedCells& merges) {
  for (const QString& cell : cells) m_characters += cell.size();
  return m_characters <= kMaxSheetChars && merges.placedCharacters() <= kMaxMergedChars;
}

QString shownSizeCeiling() {
  return QStringLiteral("시트의 글자 모두 %1자, 병합된 칸이 채우는 글자 %2자")
      .arg(countText(kMaxSheetChars), countText(kMaxMergedChars));
}

}  // namespace sheet::detail
