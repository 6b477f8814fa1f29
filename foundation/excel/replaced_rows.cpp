/*
 * Copies by field position, not by name, so both tables must hold their fields in the same order.
 */
#include "foundation/excel/replaced_rows.h"

#include "platform/dbf/table.h"

void startFromReplacedRow(const dbf::Table& replaced, dbf::Table& table, const QSet<QString>& importsWrite) {
  for (int field = 0; field < replaced.fields().size(); ++field)
    if (!importsWrite.contains(replaced.fields()[field].name)) table.setText(field, replaced.text(field));
}
