#pragma once

#include "foundation/print/template_lines.h"

#include <QString>

namespace dbf {
class Table;
}

// The tokens of the issue lists of the tax-invoice book (SLPRT#51 to
// SLPRT#53), each with its caption, the heading of its spreadsheet column.
// Texts without the blanks that fill their field; amounts in
// "99,999,999,999", "#"s when too wide. Pure; thread-safe.

// The document the cursor of SLTAX.DBF stands on, its row number seq as
// shown; businessNo false leaves ".TAX04" empty.
TemplateEntries invoiceListTokens(const dbf::Table& document, const QString& seq, bool businessNo = true);

// The item line the cursor of SLTAXB.DBF stands on; empty values for none.
// A gross line (SLTAXB09 "Y") shows its supply as the amount less its VAT
// and its total as the amount.
TemplateEntries itemListTokens(const dbf::Table* line);

// Three sums under prefix (".Tot" or ".Sum") and suffixes 13, 14, 15.
TemplateEntries sumListTokens(const QString& prefix, qint64 supply, qint64 vat, qint64 total);

// The entries that are spreadsheet columns (those with a caption).
TemplateEntries excelColumns(const TemplateEntries& entries);
