/*
 * Gives a seeker's or placement's state its colours in two places: a callback the grid calls for
 * each cell, and item data set on a drop-down.
 */
#include "placement/registers/register_state_colours.h"

#include "foundation/forms/form_memory.h"
#include "placement/search/quick_search_colours.h"

#include <QComboBox>

RegisterScreen::CellColourSource stateCellColours(const StatusColouring& colouring) {
  // The callback keeps a reference, so colouring must outlive it.
  return [&colouring](const QModelIndex& cell) -> std::optional<RegisterScreen::CellColours> {
    const StatusColour* colour = colouring.colourOf(cell);
    if (!colour) return std::nullopt;
    return RegisterScreen::CellColours{fromWindowsColor(colour->background), fromWindowsColor(colour->foreground)};
  };
}

void paintStateItems(QComboBox& states, const QList<StatusColour>& colours) {
  // An item whose text matches no coloured state keeps its default look.
  for (int i = 0; i < states.count(); ++i)
    if (const StatusColour* colour = findStatusColour(colours, states.itemText(i))) {
      states.setItemData(i, fromWindowsColor(colour->background), Qt::BackgroundRole);
      states.setItemData(i, fromWindowsColor(colour->foreground), Qt::ForegroundRole);
    }
}
