#pragma once

#include "messaging/labels/label_composition.h"

#include <QList>

struct LabelRequest;

namespace dbf {
class Table;
}

// Reads the label texts of a request's table row by row. The fields are
// looked up once, when the reader is made.
class LabelRowReader {
 public:
  // Throws Failure(NotFound) naming the table and the first field of
  // request that the table lacks, and Failure(InvalidArgument) when the
  // request has no table or no AddrChoice field.
  explicit LabelRowReader(const LabelRequest& request);

  // The texts of the table's current row, trailing blanks removed.
  LabelRow read() const;

 private:
  struct Slot {
    std::optional<QString> LabelRow::*member;
    int field;
  };

  const dbf::Table& m_table;
  QList<Slot> m_slots;
};
