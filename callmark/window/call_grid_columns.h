#pragma once

class CallGridModel;
class QTableView;

// The widths of the call grid's columns, found from the cells the model
// holds in memory, so that sizing never reads the call log: the newest
// rows' cells, and for the memo column (read from the log as a row is
// first shown) those of a screenful.

// Fits every column to its header and to those cells.
void fitCallGridColumns(QTableView& grid, const CallGridModel& model);
// Widens the columns whose cells of row would be cut; they never narrow,
// so the grid does not jump for a new call.
void widenCallGridColumnsFor(QTableView& grid, const CallGridModel& model, int row);
