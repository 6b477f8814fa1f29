#include "foundation/excel/replaced_rows.h"

#include "platform/dbf/table.h"

void startFromReplacedRow(const dbf::Table& replaced, dbf::Table& table) {
  for (int field = 0; field < replaced.fields().size(); ++field) table.setText(field, replaced.text(field));
}
