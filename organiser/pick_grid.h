#pragma once

#include <functional>

class QDialog;
class QString;
class QTableView;

// Lays out a dialog that picks one row of grid: the grid over the buttons
// "자료선택[F12]" and cancelCaption at the bottom right. The button, F12 or
// a double click on a row call choose; the cancel button rejects. The
// grid selects whole rows, one at a time, read only, with the grids' pop-up
// menu kept under layoutKey.
void layOutPickGrid(QDialog* dialog, QTableView* grid, const QString& cancelCaption, const QString& layoutKey,
                    const std::function<void()>& choose);
