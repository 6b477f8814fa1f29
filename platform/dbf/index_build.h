#pragma once

#include "platform/dbf/index_sort.h"
#include "platform/dbf/index_tag.h"

#include <QByteArray>

#include <atomic>
#include <functional>

#include <vector>

namespace dbf::nsx {

// The pages at the end of an index file that tags being built take, one
// number at a time, from several threads at once.
class PageSpace {
 public:
  explicit PageSpace(IndexFile& file) : m_file(file), m_next(file.pageCount()) {}

  quint32 take() { return m_next.fetch_add(1, std::memory_order_relaxed); }
  // Writes pages taken, numbered from first on.
  void write(quint32 first, QByteArrayView pages) { m_file.writePages(first, pages); }
  // Counts the pages taken in the file; once every writer is done.
  void close() { m_file.extendTo(m_next.load()); }

 private:
  IndexFile& m_file;
  std::atomic<quint32> m_next;
};

// Builds a tag's trees from the rows of a table at once: the entries are
// collected row by row and sorted in a fixed memory budget (ExternalSort),
// then written as pages bottom-up in one pass, a run of pages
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
  // Writes the trees in pages of space and sets the roots of record.
  void finish(PageSpace& space, TagRecord& record, int place);
  // The bytes of a sort record: what the entries of this tag cost to sort.
  int recordSize() const { return int(m_record.size()); }

 private:
  const IndexTag& m_tag;
  Geometry m_g;
  ExternalSort m_sort;
  QByteArray m_scratch;
  std::vector<char> m_record;
  // The key of the entry added last, the entries and how many of them
  // sorted before the one added before them: whether keys come in row order.
  SortBytes m_previous{};
  qint64 m_entries = 0;
  qint64 m_backwards = 0;
};

// The rows of a table as a build reads them: read(first, count, into) puts
// the bytes of rows first to first + count - 1 (numbered from 1) in into.
struct RowSource {
  qint64 count = 0;
  int recordLength = 0;
  std::function<void(qint64 first, qint64 count, char* into)> read;
};

// The threads a build may use: the cores this process may run on.
int buildThreads();

// Builds tags together: the tags' entries are made, sorted and written as
// trees on up to threads threads (each tag on one of them), each thread
// reading the rows a run at a time for its tags (with one thread, once for
// all), all of it in budget bytes of memory.
// records[i] gets the roots of tags[i], which takes place firstPlace + i;
// the caller adds them to file. With one thread, all of it happens on the
// calling thread. Failure as reading the rows and sorting do.
void buildTags(IndexFile& file, const std::vector<IndexTag>& tags, std::vector<TagRecord>& records, int firstPlace,
               const RowSource& rows, qint64 budget, int threads);

}  // namespace dbf::nsx
