/*
 * Saves a screen's grid as a dated workbook: the DOC folder is created before the export gets its
 * file name, and the whole run sits inside runShowingFailure.
 */
#include "cms/billing/collection/grid_export.h"

#include "foundation/excel/excel_export.h"
#include "foundation/settings/program_folder.h"
#include "foundation/widgets/message_boxes.h"

#include <QDate>
#include <QDir>

void exportShownGrid(QWidget* parent, QAbstractItemModel* grid, const QString& exportName, const QString& title) {
  runShowingFailure([&] {
    const QString folder = programFolder() + QStringLiteral("DOC");
    QDir().mkpath(folder);
    TFormDBF2Excel::exportGrid(parent, grid, exportName,
                               folder + u'/' + defaultExportFileName(title, QDate::currentDate()));
  });
}
