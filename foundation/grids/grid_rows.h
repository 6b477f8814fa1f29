#pragma once

class QAbstractItemModel;
class QColor;
class QTableView;

// Moving the current row of a read-only grid that selects whole rows (one
// at a time). User-interface thread only.

// Shows model in grid as such a grid: read-only, whole rows selected one at
// a time, no row headers, Tab leaving it for the next field; named "DBGrid1",
// as the screens name their grid. A current row in view stays in view as the
// grid changes size.
void setUpRowGrid(QTableView* grid, QAbstractItemModel* model);

// Paints the grid's column titles in colour (a form's colour, so the titles
// match the form).
void setGridTitleColor(QTableView* grid, const QColor& colour);

// Makes row of the grid's model the current and only selected row and
// scrolls to it. The current column stays; with none, firstColumn becomes
// current. A row outside the model (such as -1) leaves no row current and
// none selected.
void selectGridRow(QTableView* grid, int row, int firstColumn = 0);

// Moves the current row by step, held to the model's rows; with no row
// current it counts from the first. An empty grid stays empty.
void stepGridRow(QTableView* grid, int step);
