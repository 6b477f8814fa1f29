#include "companies/register/company_importer.h"

#include "companies/register/company_import.h"

TSLCimport::TSLCimport() : LedgerImporter(companyImport()) {}
