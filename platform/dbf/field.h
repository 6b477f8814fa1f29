#pragma once

#include <QString>

namespace dbf {

// One field of a table, as its 32-byte descriptor in the table header holds
// it. Names are up to 10 ASCII characters and are found without regard to
// case; widths count CP949 bytes.
struct FieldDef {
  QString name;
  char type = 'C';   // 'C' character, 'N' numeric, 'D' date, 'L' logical, 'M' memo
  int width = 0;     // bytes in the record (D is 8, L is 1, M is 10)
  int decimals = 0;  // N only

  bool operator==(const FieldDef&) const = default;
};

}  // namespace dbf
