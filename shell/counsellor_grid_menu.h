#pragma once

#include <QString>

class QTableView;

// The popup menu of the counsellor grids: "&1. 폰트지정" sets the grid's
// and its titles' font through the font dialog (kept with the grid layout
// at closing), "&2. 셀순서 초기화" marks the grid layout stored under
// layoutKey as not to be used (xResetGridLayout), so the next showing has
// the designed columns. A failure to write the layout file is shown.
// User-interface thread only.
void installCounsellorGridMenu(QTableView* grid, const QString& layoutKey);
