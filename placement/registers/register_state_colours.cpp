#include "registers/register_state_colours.h"

#include "forms/form_memory.h"
#include "search/quick_search_colours.h"

RegisterScreen::CellColourSource stateCellColours(const StatusColouring& colouring) {
  return [&colouring](const QModelIndex& cell) -> std::optional<RegisterScreen::CellColours> {
    const StatusColour* colour = colouring.colourOf(cell);
    if (!colour) return std::nullopt;
    return RegisterScreen::CellColours{fromWindowsColor(colour->background), fromWindowsColor(colour->foreground)};
  };
}
