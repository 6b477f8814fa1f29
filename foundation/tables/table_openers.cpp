/*
 * Defines the routines that open or attach the shared tables. One X-macro list of table names is
 * expanded twice, once into the opener functions and once into the list of file names and function
 * pointers, so the two cannot drift apart. The postcode openers are written out because their
 * folder or file name is worked out at run time, and the attach routines because they pass no
 * tags.
 */
#include "foundation/tables/table_openers.h"

#include "platform/fs/path_case.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"

#include <QFileInfo>

namespace {

// Every standard opener, generated from the catalogue: the opener of table T
// opens T.DBF with the tags and order of its row.
#define PLACEON_SHARED_TABLES(X)                                                                               \
  X(SLC) X(SLBANK) X(SLG) X(SLLENT) X(SLL) X(SLCARD) X(SLD) X(SLMS) X(SLLST) X(SLFAM) X(SLM) X(SLCOM) X(ASDOC)  \
  X(ASDOCLST) X(SLCMEM) X(SLRASA) X(SLFRONT) X(SLSMS) X(SLCIDT) X(SLCID) X(SLMODEL) X(SLREL) X(SLTAX) X(SLTAXB) \
  X(SLDOC) X(SLCCM) X(SLSONG) X(SLCMS) X(SLCMSH) X(SLCMSB) X(SLCMSP) X(SLCMSD) X(SLCMSBK) X(SLTRANS) X(SLMAIL)   \
  X(SLGJ) X(SLGJS) X(SLBACK) X(SLECASH) X(SLSYNC)

// ZIPCODE is joined on without a separator, so programFolder() has to end in one.
QString zipcodeFolder() { return fs::resolveCase(programFolder() + QStringLiteral("ZIPCODE")); }

// The order of the texts matters: both callers select order 1, which is ZIPCODE.
const QList<dbf::TagDef>& postcodeTags() {
  static const QList<dbf::TagDef> tags = tagList({"ZIPCODE", "ETC"});
  return tags;
}

}  // namespace

// A name added to the table list also needs its row in sharedCatalogue(), where the opener finds
// its tags and order.
#define PLACEON_SHARED_OPENER(table) PLACEON_CATALOGUE_OPENER(table, sharedCatalogue())
PLACEON_SHARED_TABLES(PLACEON_SHARED_OPENER)
#undef PLACEON_SHARED_OPENER

const QList<NamedOpener>& sharedTableOpeners() {
  // Each expansion ends in a comma; a braced list allows the last one.
  static const QList<NamedOpener> openers = {PLACEON_SHARED_TABLES(PLACEON_NAMED_OPENER)};
  return openers;
}

#undef PLACEON_SHARED_TABLES

void xOpenPOSTCODE(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool /*rebuild*/) {
  const QString programZipcode = zipcodeFolder();
  // The presence of ZIPCODE.DBF decides the folder for POSTCODE.DBF too; POSTCODE.DBF itself is
  // not looked for here.
  const bool inProgram = QFileInfo::exists(fs::resolveCase(programZipcode + QStringLiteral("/ZIPCODE.DBF")));
  openIndexedTable(dataset, inProgram ? programZipcode : dataFolder, QStringLiteral("POSTCODE.DBF"), postcodeTags(), 1,
                   commitFlag, false);
}

void xOpenZIPCODE(const QString& /*dataFolder*/, dbf::Table& dataset, bool commitFlag, bool /*rebuild*/) {
  openIndexedTable(dataset, zipcodeFolder(), QStringLiteral("ZIPCODE.DBF"), postcodeTags(), 1, commitFlag, false);
}

void xOpenZipProvince(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool /*rebuild*/) {
  static const QList<dbf::TagDef> tags = tagList({"ETC"});
  openIndexedTable(dataset, fs::resolveCase(dataFolder + QStringLiteral("/ZIPCODE")), dataset.tableName(), tags, 1,
                   commitFlag, false);
}

void xAttachTable(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool /*rebuild*/) {
  dataset.setCommitLevel(openerCommitLevel(commitFlag));
  dataset.setFolder(dataFolder);
  dataset.open();
}

void xAttachTableShared(const QString& dataFolder, dbf::Table& dataset, bool commitFlag, bool /*rebuild*/) {
  dataset.setCommitLevel(openerCommitLevel(commitFlag));
  dataset.setFolder(dataFolder);
  // Closing comes first so that the cleared exclusive flag applies to the open() below, even when
  // the caller passes a dataset that is already open.
  dataset.close();
  dataset.setExclusive(false);
  dataset.open();
}

void xAttachTableAuto(const QString& dataFolder, dbf::Table& dataset, bool /*commitFlag*/, bool /*rebuild*/) {
  dataset.setCommitLevel(xAutoSaveMode() ? dbf::CommitLevel::Full : dbf::CommitLevel::Normal);
  dataset.setFolder(dataFolder);
  dataset.open();
}
