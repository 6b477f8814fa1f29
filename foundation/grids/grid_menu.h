#pragma once

#include <QString>

class QMenu;
class QTableView;

// The grid commands every list screen offers in its pop-up menu: the
// grid's font and the reset of its column order. User-interface thread only.

// Shows the font dialog (TFormFontChange) preset with grid's font name and
// size; on OK, grid and its column titles take the chosen name and size
// (kept in the grid's layout file when the screen saves its layout).
// REQUIRES: grid is not null.
void changeGridFont(QTableView* grid);

// Adds the two entries to menu, numbered on from the last number menu's
// entries carry ("&3. ..." makes N 4; none makes it 1):
// "&N. 폰트지정 - …" runs changeGridFont(grid), "&N+1. 셀순서 초기화 - …"
// marks the layout stored under layoutKey as not to be used
// (xResetGridLayout), so the next showing has the designed columns; a
// failure to write the layout file is shown in the OK box.
// REQUIRES: menu and grid are not null; grid outlives menu's entries.
void addGridMenuEntries(QMenu* menu, QTableView* grid, const QString& layoutKey);

// Gives grid a pop-up menu holding only those two entries, numbered from 1,
// shown where the user right-clicks. The menu is owned by grid.
// REQUIRES: grid is not null.
void installGridMenu(QTableView* grid, const QString& layoutKey);
