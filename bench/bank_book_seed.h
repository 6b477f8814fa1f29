#pragma once

#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"

#include <functional>

// A bank book SLBANK.DBF of rows rows made at path, with its tags: row n
// (1 to rows) dated along the year 2024 in row order, its other fields set
// by fill.
inline void seedBankBook(const QString& path, int rows, const std::function<void(dbf::Table& book, int n)>& fill) {
  registerOrganiserTables();
  dbf::Table::create(path, findTableLayout(u"SLBANK.DBF")->fields);
  dbf::Table table;
  table.setTableName(path);
  table.setExclusive(true);
  table.open();
  table.createTags(findCatalogueRow(QStringLiteral("SLBANK.DBF"))->tags);
  table.setFastMode(true);
  for (int n = 1; n <= rows; ++n) {
    table.append();
    table.setText(u"SLB01", QStringLiteral("2024.%1.%2")
                                .arg(1 + n * 12 / (rows + 1), 2, 10, QLatin1Char('0'))
                                .arg(1 + n % 28, 2, 10, QLatin1Char('0')));
    fill(table, n);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}
