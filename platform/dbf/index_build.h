#pragma once

#include "dbf/index_tag.h"

#include <vector>

namespace dbf::nsx {

// Builds a tag's trees from the rows of a table at once: the entries are
// collected row by row, sorted, and written as nearly full pages bottom-up,
// a level at a time in a few large writes, far faster than inserting them
// one at a time.
class TagBuilder {
 public:
  // rows: how many rows there are, to size the memory once.
  TagBuilder(const IndexTag& tag, qint64 rows);

  // Takes the row's entry when the tag's condition holds for it. Builders
  // of one tag may add rows on several threads at once, one each.
  void add(const RowView& row);
  // Takes the entries a builder of the same tag collected from later rows.
  void append(TagBuilder&& later);
  // Writes the trees at the end of file and sets the roots of record.
  void finish(IndexFile& file, TagRecord& record, int place);

 private:
  const IndexTag& m_tag;
  Geometry m_g;
  std::vector<char> m_entries;  // leaf entries, in row order
  qint64 m_count = 0;
  QByteArray m_scratch;
};

}  // namespace dbf::nsx
