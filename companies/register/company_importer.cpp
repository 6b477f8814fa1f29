#include "register/company_importer.h"

#include "register/company_import.h"

TSLCimport::TSLCimport() : LedgerImporter(companyImport()) {}
