/*
 * Binds the general ledger importer to the company import's column scheme, and registers it with
 * the opener and file name of its table.
 */
#include "companies/register/company_importer.h"

#include "companies/register/company_import.h"
#include "foundation/tables/table_openers.h"

TSLCimport::TSLCimport() : LedgerImporter(companyImport(), QStringLiteral("거래처")) {}

QList<RegisteredImport> companyImports() {
  return {registeredLedgerImport(QStringLiteral("거래처"), xOpenSLC, companyImport, QStringLiteral("SLC.DBF"),
                                 [] { return std::make_unique<TSLCimport>(); })};
}
