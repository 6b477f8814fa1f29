#include "organiser/front/front_import.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/excel/excel_import.h"

#include <QScopeGuard>

void TSLFrontImport::Run(QWidget* parent) {
  dbf::Table& table = *DataSet;
  const int order = table.order();
  const QString filter = table.filter();
  const auto restore = qScopeGuard([&table, order, filter] {
    try {
      if (!table.isOpen()) return;
      table.setOrder(order);
      table.setFilter(filter);
    } catch (const Failure&) {
      // The grid reads the table again whatever happens here.
    }
  });
  table.setFilter(QString());
  table.setOrder(table.orderOf(u"SLFRONT01"));

  TFormExcel2DBF screen(parent);
  FrontRowImporter importer;
  importer.Table = &table;
  bool captionsRead = false;
  screen.Title = QStringLiteral(" 엑셀포맷을 지원합니다.");
  screen.TargetTable = &table;
  screen.InitAllowed = InitAllowed;
  screen.InitialFile = InitialFile;
  screen.OnImportRow = [&](const QString& mode, const QStringList& cells) {
    if (!captionsRead) {
      importer.setCaptionRow(screen.rows().value(0));
      captionsRead = true;
    }
    return importer.ImportRow(mode, cells);
  };
  screen.exec();
}
