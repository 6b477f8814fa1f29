/*
 * Describes the two tables as data and hands them to the layout registry. A line belongs to its
 * header by number: SLTAXB01 is as wide as SLTAX01, ten characters, and the one-character SLTAXB02
 * tells the lines of one document apart, so both number widths must change together.
 */
#include "tax/invoices/tax_invoice_tables.h"

QList<TableLayout> taxTableLayouts() {
  return {
      {QStringLiteral("SLTAX.DBF"),
       fieldList({"SLTAX01 C10", "SLTAX02 C10", "SLTAX03 C10", "SLTAX04 C12", "SLTAX05 C26", "SLTAX06 C16",
                  "SLTAX07 C40", "SLTAX08 C40", "SLTAX09 C32", "SLTAX10 C32", "SLTAX13 N11", "SLTAX14 N11",
                  "SLTAX15 N11", "SLTAX16 N11", "SLTAX17 N11", "SLTAX18 N11", "SLTAX19 C42", "SLTAX20 C42",
                  "SLTAX21 C4", "SLTAX22 C1", "SLTAX23 C4", "SLTAX24 C30", "SLTAX25 C20", "SLTAX26 C40",
                  "SLTAX27 C30", "SLTAX28 C24", "SLTAX29 C8", "SLTAX34 C12", "SLTAX65 C48", "SLTAX99 C4"})},
      {QStringLiteral("SLTAXB.DBF"),
       fieldList({"SLTAXB01 C10", "SLTAXB02 C1", "SLTAXB03 C10", "SLTAXB04 C20", "SLTAXB05 C12", "SLTAXB06 N11",
                  "SLTAXB07 N8", "SLTAXB08 N11", "SLTAXB09 C1", "SLTAXB10 N10", "SLTAXB11 C6"})},
  };
}

void registerTaxTables() { registerTableLayouts(taxTableLayouts()); }
