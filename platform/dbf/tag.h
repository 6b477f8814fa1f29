#pragma once

#include <QString>

namespace dbf {

// One tag of a table's compound index file (.NSX): the rows of the table
// ordered by the value of an expression.
struct TagDef {
  QString name;        // up to 10 ASCII characters, found without regard to case
  QString key;         // xBase key expression: "SLM05", "SLB02+SLB03+SLB01"
  QString condition;   // xBase logical expression; empty for every row
  bool descending = false;
  bool unique = false;  // xBase unique: only the first row of each key is in the tag

  bool operator==(const TagDef&) const = default;
};

}  // namespace dbf
