/*
 * Reads the coloured states of a lookup table into a list and finds the colours for a grid cell by
 * the text in its row's state column.
 */
#include "placement/search/quick_search_colours.h"

#include "office/agency/record_keys.h"

namespace {

constexpr qsizetype kMaxColours = 30;
constexpr quint32 kWhite = 0xFFFFFF;

}  // namespace

QList<StatusColour> readStatusColours(TableOpener open, const QString& dataFolder) {
  dbf::Table lookup;
  open(dataFolder, lookup, false, false);
  selectTag(lookup, QStringLiteral("SEQ"));
  QList<StatusColour> colours;
  // The limit applies to the colours kept, not to the rows read, so rows skipped below do not use
  // it up.
  for (lookup.goTop(); !lookup.eof() && colours.size() < kMaxColours; lookup.skip()) {
    // Going through qint64 keeps negative values defined: -1 becomes 0xFFFFFFFF.
    const auto background = quint32(qint64(lookup.number(u"COLOR")));  // system colours are negative
    const auto foreground = quint32(qint64(lookup.number(u"FCOLOR")));
    if (background != kWhite || foreground != 0)
      colours.append({lookup.text(u"DATA").trimmed(), background, foreground});
  }
  return colours;
}

const StatusColour* findStatusColour(const QList<StatusColour>& colours, const QString& state) {
  const QString wanted = state.trimmed();
  for (const StatusColour& colour : colours)
    if (colour.text == wanted) return &colour;
  // The pointer returned above points into the caller's list and is valid only while that list is
  // unchanged.
  return nullptr;
}

const StatusColour* StatusColouring::colourOf(const QModelIndex& cell) const {
  if (stateColumn < 0 || !colouredColumns.contains(cell.column())) return nullptr;
  return findStatusColour(colours, cell.siblingAtColumn(stateColumn).data().toString());
}
