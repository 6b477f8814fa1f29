#pragma once

#include "platform/dbf/index_sort.h"
#include "platform/dbf/index_tag.h"

#include <QByteArray>

#include <vector>

namespace dbf::nsx {

// Builds a tag's trees from the rows of a table at once: the entries are
// collected row by row and sorted in a fixed memory budget (ExternalSort),
// then written as nearly full pages bottom-up in one pass, a run of pages
// at a time, far faster than inserting them one at a time.
class TagBuilder {
 public:
  // budget: the memory the sort may take; spillBeside: the index file, the
  // sort's spill file goes beside it.
  TagBuilder(const IndexTag& tag, qint64 budget, const QString& spillBeside);

  // Takes the row's entry when the tag's condition holds for it.
  void add(const RowView& row);
  // ExternalSort::spilled() and release() of the entries.
  bool spilled() const { return m_sort.spilled(); }
  void release(qint64 budget) { m_sort.release(budget); }
  // Writes the trees at the end of file and sets the roots of record.
  void finish(IndexFile& file, TagRecord& record, int place);

 private:
  const IndexTag& m_tag;
  Geometry m_g;
  ExternalSort m_sort;
  QByteArray m_scratch;
  std::vector<char> m_record;
};

}  // namespace dbf::nsx
