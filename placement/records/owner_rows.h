#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The rows of a table that hang on one owner, found through a tag whose key
// begins with the owner's key field.
struct OwnerRowsOf {
  QString tag;    // the tag to seek in
  QString field;  // the key field, the first part of the tag's key
  // Picks the owner's rows among the live rows whose field holds the key,
  // when given (a call of kind "M", an offer's business registration).
  std::function<bool(const dbf::Table&)> belongs{};
  // Writes what follows the key in a moved row (the placement's SLM67, the
  // anniversary's SLMS00), when given; called with the row locked and its
  // key already set.
  std::function<void(dbf::Table&)> alsoWrite{};
};

// Gives every live row of table whose key field holds oldKey (trailing
// blanks aside) and that rows.belongs takes the key newKey: each row locked,
// read again and tested again, written, unlocked and committed before the
// next. The table is left in the tag's order.
// Failure(NotFound) when the table lacks the tag; engine failures throw
// Failure, with the rows moved before left moved and no lock left behind.
void moveOwnerRows(dbf::Table& table, const OwnerRowsOf& rows, const QString& oldKey, const QString& newKey);
