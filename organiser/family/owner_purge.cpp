#include "organiser/family/owner_purge.h"

#include "organiser/planner/planner_posting.h"
#include "organiser/planner/year_file.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"

#include <QDate>

#include <memory>

namespace {

struct OwnerTables {
  dbf::Table anniversaries;
  dbf::Table family;
  dbf::Table planner;  // this year's, held open so it is known to open
};

// Deletes the owner's live rows of table, whose key field keyField begins
// the current tag's key; onRow runs on each row before it goes.
void deleteOwnerRows(dbf::Table& table, QStringView keyField, const QString& ownerKey,
                     const std::function<void()>& onRow = {}) {
  if (!table.seek(ownerKey)) return;
  for (; !table.eof() && table.text(keyField) == ownerKey; table.skip()) {
    if (table.isDeleted()) continue;
    if (onRow) onRow();
    table.lockRecord();
    table.deleteRecord();
    table.unlockRecord();
    table.commit();
  }
}

}  // namespace

FamilyPurge PurgeOwner(const QString& dataFolder, const QString& ownerKey) {
  auto tables = std::make_shared<OwnerTables>();
  const int year = QDate::currentDate().year();
  xOpenSLMS(dataFolder, tables->anniversaries, true, false);
  selectTag(tables->anniversaries, QStringLiteral("SLMS01"));
  xOpenSLFAM(dataFolder, tables->family, true, false);
  selectTag(tables->family, QStringLiteral("SLFAM01"));
  openYearFile(dataFolder, tables->planner, year);
  return [tables, dataFolder, ownerKey, year] {
    dbf::Table& rows = tables->anniversaries;
    deleteOwnerRows(rows, u"SLMS01", ownerKey, [&] {
      PostYearlyToPlanner(dataFolder, QStringLiteral("D"), year, rows.text(u"SLMS02"), rows.text(u"SLMS04"),
                          rows.text(u"SLMS08"), rows.text(u"SLMS06"), rows.text(u"SLMS03"));
    });
    deleteOwnerRows(tables->family, u"SLFAM01", ownerKey);
  };
}

void installOrganiserFamilyPurge() { setFamilyPurgeHook(PurgeOwner); }
