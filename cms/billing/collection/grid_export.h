#pragma once

#include <QString>

class QAbstractItemModel;
class QWidget;

// Writes a screen's grid as it shows it through TFormDBF2Excel (grid mode,
// the columns chosen under exportName) into the file
// "DOC/PELNOR-" + title + "-YY-MM-DD.xlsx" beside the program; the folder
// is created when missing. Failures are shown. User-interface thread only.
void exportShownGrid(QWidget* parent, QAbstractItemModel* grid, const QString& exportName, const QString& title);
