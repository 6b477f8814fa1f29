#pragma once

class QTableView;

// Moving the current row of a read-only grid that selects whole rows (one
// at a time). User-interface thread only.

// Makes row of the grid's model the current and only selected row and
// scrolls to it. The current column stays; with none, firstColumn becomes
// current. A row outside the model (such as -1) leaves no row current and
// none selected.
void selectGridRow(QTableView* grid, int row, int firstColumn = 0);

// Moves the current row by step, held to the model's rows; with no row
// current it counts from the first. An empty grid stays empty.
void stepGridRow(QTableView* grid, int step);
