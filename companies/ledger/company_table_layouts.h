#pragma once

#include "foundation/tables/table_layouts.h"

#include <QList>

// The tables the customer-company ledger creates in a new data folder: the
// companies (SLC.DBF, opened through xOpenSLC; its derived search keys in
// company_search_keys.h), their transactions (SLLST.DBF, xOpenSLLST;
// transactions/), their satellites: the staff (SLCMEM.DBF) with the
// customer master (SLM.DBF), the other details (SLCOM.DBF) with their pick
// lists (SLCOMT.DBF), and the related persons (SLREL.DBF), the documents of
// a record (SLDOC.DBF) and the business registrations (ASDOC.DBF), which
// the tax invoices, the CMS screens and the caller-ID companion read as
// well, and the serial-number releases (SLMODEL.DBF, xOpenSLMODEL). The
// postcode books come installed with the program (POSTCODE.DBF and the
// road-name ZIPCODE.DBF) and are never created.

// Their layouts, for the layout registry.
QList<TableLayout> companyTableLayouts();

// Registers those layouts. Harmless when called again. User-interface
// thread only.
void registerCompanyTables();
