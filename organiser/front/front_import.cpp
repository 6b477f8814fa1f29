/*
 * Runs the import screen modally over the log's own table, with order and filter changed for the
 * length of the import and put back by a scope guard.
 */
#include "organiser/front/front_import.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/excel/excel_import.h"
#include "organiser/exchange/organiser_imports.h"

#include <QScopeGuard>

void TSLFrontImport::Run(QWidget* parent) {
  dbf::Table& table = *DataSet;
  const int order = table.order();
  const QString filter = table.filter();
  // Set up before the first change, so it also runs when setFilter or setOrder below throws. It
  // runs in a destructor, where an escaping exception would end the program.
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
  screen.Title = QStringLiteral(" 엑셀포맷을 지원합니다.");
  screen.setImport(frontSheetImport(importer));
  screen.InitAllowed = InitAllowed;
  screen.InitialFile = InitialFile;
  screen.exec();
}
