/*
 * Joins the imports of the separate libraries into one list, built anew at each call; the order of
 * the terms is the order of the result. The lookup list brings a single import, hence its
 * wrapping.
 */
#include "shell/imports/every_import.h"

#include "cms/billing/results/billing_imports.h"
#include "companies/register/company_importer.h"
#include "companies/releases/release_imports.h"
#include "foundation/lookup_lists/lookup_list_rows.h"
#include "cms/members/imports/member_imports.h"
#include "office/lookup_tables/lookup_table_imports.h"
#include "organiser/exchange/organiser_imports.h"
#include "placement/imports/placement_imports.h"

QList<RegisteredImport> everyImport() {
  return placementImports() + companyImports() + releaseImports() + memberImports() + billingImports() +
         organiserImports() + lookupTableImports() + QList{lookupListImport()};
}
