/*
 * Describes the SLECASH.DBF layout as strings of field name, type and width and hands it to the
 * layout registry; the numbering jumps from SLEC18 to SLEC21 and from SLEC24 to SLEC65.
 */
#include "tax/cash_receipts/cash_receipt_tables.h"

QList<TableLayout> cashReceiptTableLayouts() {
  return {
      {QStringLiteral("SLECASH.DBF"),
       fieldList({"SLEC01 C10", "SLEC02 C7",  "SLEC03 C4",  "SLEC04 C20", "SLEC05 C9",  "SLEC06 N10",
                  "SLEC07 N10", "SLEC08 N10", "SLEC09 N10", "SLEC10 C8",  "SLEC11 C9",  "SLEC12 C10",
                  "SLEC13 C20", "SLEC14 C10", "SLEC15 C30", "SLEC16 C1",  "SLEC17 C20", "SLEC18 C10",
                  "SLEC21 C10", "SLEC22 C9",  "SLEC23 C20", "SLEC24 C14", "SLEC65 C70", "SLEC99 C4"})},
  };
}

void registerCashReceiptTables() { registerTableLayouts(cashReceiptTableLayouts()); }
