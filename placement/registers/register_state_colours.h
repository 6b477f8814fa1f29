#pragma once

#include "foundation/screens/register_screen.h"

class QComboBox;
struct StatusColour;
struct StatusColouring;

// The cell colours of a register whose rows take their state's colours:
// the background and text colour of the row's state in the coloured
// columns (colouring, read at each paint, so a register may fill it after
// the grid is built); every other cell keeps the grid's own colours.
RegisterScreen::CellColourSource stateCellColours(const StatusColouring& colouring);

// Paints each item of a register's state list in the colours of its state.
void paintStateItems(QComboBox& states, const QList<StatusColour>& colours);
