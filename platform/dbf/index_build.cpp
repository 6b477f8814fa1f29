#include "platform/dbf/index_build.h"

#include "platform/dbf/dbf_header.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace dbf::nsx {
namespace {

// How full bulk-built pages are filled. Rows added later go in at the end
// of the tag when its keys come in row order (codes), and after the last row
// of their key: a page of few keys (blank fields, a handful of values) takes
// them at those few places only, where a full page splits and the pages
// after it fill up in turn, so such pages are filled full. A page of many
// keys (names) takes them all over, and filled full would split under the
// first tenth of new rows into two half-empty ones: it keeps a tenth free.
constexpr int kRoomy = kPageHeader + (kPageSize - kPageHeader) * 9 / 10;
// A page holds few keys when it holds at most this many.
constexpr int kFewKeys = 8;
// Keys come in row order when at most one row in this many goes back.
constexpr qint64 kInOrder = 1000;

// Pages are written in runs of this many (64 KiB), one run held per tree
// being written.
constexpr int kIndexBuildRunPages = 16;

// Pages laid out in order and written a run at a time; each is numbered as
// it is added, a run being the pages of consecutive numbers (all of them
// when one tree is built at a time).
class PageOutput {
 public:
  explicit PageOutput(PageSpace& space) : m_space(space) {}

  quint32 add(const char* page) {
    const quint32 number = m_space.take();
    if (!m_run.empty() && (number != m_first + runPages() || runPages() == kIndexBuildRunPages)) flush();
    if (m_run.empty()) m_first = number;
    m_run.insert(m_run.end(), page, page + kPageSize);
    return number;
  }
  void flush() {
    if (m_run.empty()) return;
    m_space.write(m_first, QByteArrayView(m_run.data(), qsizetype(m_run.size())));
    m_run.clear();
  }

 private:
  quint32 runPages() const { return quint32(m_run.size() / kPageSize); }

  PageSpace& m_space;
  quint32 m_first = 0;
  std::vector<char> m_run;
};

// Lays out one tree bottom-up from its leaf entries in order: an open page
// per level, written out when the next entry no longer fits, its first
// entry going up as the separator in the level above.
class TreeWriter {
 public:
  // inOrder: the keys came in row order.
  TreeWriter(PageOutput& out, quint16 tree, const Geometry& g, bool inOrder)
      : m_out(out), m_tree(tree), m_g(g), m_inOrder(inOrder) {}

  void add(const char* sort, bool deleted) { addAt(0, sort, {deleted, 0, 0, 0}); }

  TreeRoot finish() {
    at(0);
    for (int level = 0;; ++level) {
      // The one page of the top level is the root.
      if (level + 1 == int(m_levels.size()) && m_levels[size_t(level)].written == 0) return {close(level), level + 1};
      closeAndRaise(level);
    }
  }

 private:
  struct Level {
    std::vector<char> page = std::vector<char>(kPageSize);
    int used = kPageHeader;
    int count = 0;
    int deleted = 0;
    qint64 below = 0;
    qint64 deletedBelow = 0;
    SortBytes first{};
    SortBytes previous{};
    int previousLength = 0;
    int keys = 0;     // distinct keys on the page
    int written = 0;  // pages of the level already written

    void restart() {
      used = kPageHeader;
      count = deleted = keys = 0;
      below = deletedBelow = 0;
      previousLength = 0;
    }
  };

  Level& at(int level) {
    while (int(m_levels.size()) <= level) m_levels.emplace_back();
    return m_levels[size_t(level)];
  }

  void addAt(int level, const char* sort, const EntryFields& fields) {
    char entry[kMaxEntrySize];
    Level* open = &at(level);
    const int length = storedLength(sort, m_g);
    const int shared = sharedPrefix(open->previous.data(), open->previousLength, sort, length);
    int size = encodeEntry(entry, m_g, level, open->previousLength, shared, sort, length, fields);
    if (open->count > 0 && open->used + size > filled(*open)) {
      closeAndRaise(level);
      open = &at(level);
      size = encodeEntry(entry, m_g, level, 0, 0, sort, length, fields);
    }
    std::memcpy(open->page.data() + open->used, entry, size_t(size));
    if (open->count == 0 || shared < length || length < open->previousLength) ++open->keys;
    if (open->count == 0) std::memcpy(open->first.data(), sort, size_t(m_g.sortSize()));
    open->used += size;
    ++open->count;
    std::memcpy(open->previous.data(), sort, size_t(length));
    open->previousLength = length;
    if (level == 0) {
      ++open->below;
      open->deleted += fields.deleted ? 1 : 0;
      open->deletedBelow += fields.deleted ? 1 : 0;
    } else {
      open->below += fields.count;
      open->deletedBelow += fields.deletedBelow;
    }
  }

  // The bytes the open page of a level is filled to.
  int filled(const Level& open) const {
    return m_inOrder || open.keys <= kFewKeys ? kPageSize : kRoomy;
  }

  // Writes the open page of level out and starts an empty one; its number.
  quint32 close(int level) {
    Level& open = at(level);
    char* page = open.page.data();
    std::memset(page, 0, kPageHeader);
    std::memset(page + open.used, 0, size_t(kPageSize - open.used));
    page[field::kKind] = char(level == 0 ? kLeafPage : kInternalPage);
    page[field::kLevel] = char(level);
    qToLittleEndian<quint16>(m_tree, page + field::kTree);
    qToLittleEndian<quint16>(quint16(open.count), page + field::kCount);
    qToLittleEndian<quint16>(quint16(open.used), page + field::kUsed);
    qToLittleEndian<quint16>(quint16(level == 0 ? open.deleted : 0), page + field::kDeleted);
    const quint32 number = m_out.add(page);
    ++open.written;
    open.restart();
    return number;
  }

  void closeAndRaise(int level) {
    Level& open = at(level);
    const SortBytes first = open.first;
    EntryFields up{false, 0, quint32(open.below), quint32(open.deletedBelow)};
    up.child = close(level);
    addAt(level + 1, first.data(), up);
  }

  PageOutput& m_out;
  quint16 m_tree;
  Geometry m_g;
  bool m_inOrder;
  std::vector<Level> m_levels;
};

// A sorted record: the sort bytes and the deleted flag.
constexpr int kFlagSize = 1;

}  // namespace

TagBuilder::TagBuilder(const IndexTag& tag, qint64 budget, const QString& spillBeside)
    : m_tag(tag),
      m_g(tag.geometry()),
      // Rows come in record-number order: entries of one key stay in it.
      m_sort(m_g.sortSize() + kFlagSize, m_g.width, budget, spillBeside),
      m_record(size_t(m_g.sortSize() + kFlagSize)) {}

void TagBuilder::add(const RowView& row) {
  if (!m_tag.includes(row)) return;
  m_tag.sortBytes(row, m_record.data(), m_scratch);
  m_record[size_t(m_g.sortSize())] = char(row.bytes[0] == header::kDeletedFlag ? 1 : 0);
  m_sort.add(m_record.data());
  const size_t width = size_t(m_g.width);
  if (m_entries++ > 0 && std::memcmp(m_record.data(), m_previous.data(), width) < 0) ++m_backwards;
  std::memcpy(m_previous.data(), m_record.data(), width);
}

void TagBuilder::finish(PageSpace& space, TagRecord& record, int place) {
  PageOutput out(space);
  const bool inOrder = m_backwards * kInOrder <= m_entries;
  TreeWriter all(out, treeId(place, false), m_g, inOrder);
  std::optional<TreeWriter> firsts;
  if (record.def.unique) firsts.emplace(out, treeId(place, true), m_g, inOrder);
  // The first row of each key goes to the unique tag's second tree.
  SortBytes previous{};
  bool any = false;
  m_sort.drain([&](const char* entry) {
    const bool deleted = entry[m_g.sortSize()] != 0;
    all.add(entry, deleted);
    if (!firsts) return;
    if (!any || std::memcmp(previous.data(), entry, size_t(m_g.width)) != 0) firsts->add(entry, deleted);
    std::memcpy(previous.data(), entry, size_t(m_g.width));
    any = true;
  });
  record.all = all.finish();
  record.firsts = firsts ? firsts->finish() : TreeRoot{};
  out.flush();
}

namespace {

// Failures of the threads of a build: the first is thrown once all ended.
class Failures {
 public:
  void keep() {
    const std::lock_guard lock(m_mutex);
    if (!m_first) m_first = std::current_exception();
  }
  void rethrow() const {
    if (m_first) std::rethrow_exception(m_first);
  }

 private:
  std::mutex m_mutex;
  std::exception_ptr m_first;
};

// Runs work(t) for t in 0..threads-1, 0 on the calling thread; the first
// failure is thrown when all have ended.
void onThreads(int threads, const std::function<void(int)>& work) {
  Failures failures;
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) {
    pool.emplace_back([&, t] {
      try {
        work(t);
      } catch (...) {
        failures.keep();
      }
    });
  }
  try {
    work(0);
  } catch (...) {
    failures.keep();
  }
  for (std::thread& thread : pool) thread.join();
  failures.rethrow();
}

// Makes the entries of the tags share names for every row, the rows read
// a run of about runBytes at a time into a buffer of this thread's own.
// Each thread of a build reads the rows itself: none ever waits for
// another (on a busy machine a thread woken from a wait waits far longer
// than a run of rows takes to go through).
void makeEntries(const std::vector<std::unique_ptr<TagBuilder>>& builders, const std::vector<size_t>& share,
                 const RowSource& rows, qint64 runBytes) {
  std::vector<char> run;
  const qint64 perRun = std::max<qint64>(1, runBytes / rows.recordLength);
  for (qint64 first = 1; first <= rows.count; first += perRun) {
    const qint64 count = std::min(perRun, rows.count - first + 1);
    run.resize(size_t(count * rows.recordLength));
    rows.read(first, count, run.data());
    for (qint64 i = 0; i < count; ++i) {
      const RowView row{QByteArrayView(run.data() + i * rows.recordLength, rows.recordLength), first + i};
      for (size_t tag : share) builders[tag]->add(row);
    }
  }
}

// The tags each thread makes entries for: the costliest first, each to the
// thread with the least to do so far.
std::vector<std::vector<size_t>> shareOut(const std::vector<std::unique_ptr<TagBuilder>>& builders, int threads) {
  std::vector<size_t> byCost(builders.size());
  std::iota(byCost.begin(), byCost.end(), size_t(0));
  std::stable_sort(byCost.begin(), byCost.end(),
                   [&](size_t a, size_t b) { return builders[a]->recordSize() > builders[b]->recordSize(); });
  std::vector<std::vector<size_t>> shares(static_cast<size_t>(threads));
  std::vector<qint64> load(size_t(threads), 0);
  for (size_t tag : byCost) {
    const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
    shares[least].push_back(tag);
    load[least] += builders[tag]->recordSize();
  }
  return shares;
}

}  // namespace

int buildThreads() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

void buildTags(IndexFile& file, const std::vector<IndexTag>& tags, std::vector<TagRecord>& records, int firstPlace,
               const RowSource& rows, qint64 budget, int threads) {
  threads = std::clamp(threads, 1, std::max(1, int(tags.size())));
  // With threads, the runs of rows they read take a quarter of the budget.
  const qint64 runBytes = threads > 1 ? budget / 4 / threads : 0;
  const qint64 sortBudget = budget - threads * runBytes;
  std::vector<std::unique_ptr<TagBuilder>> builders;
  for (const IndexTag& tag : tags)
    builders.push_back(std::make_unique<TagBuilder>(tag, sortBudget / qint64(tags.size()), file.path()));

  if (threads == 1) {
    std::vector<size_t> all(builders.size());
    std::iota(all.begin(), all.end(), size_t(0));
    makeEntries(builders, all, rows, qint64(1) << 20);
  } else {
    // Each thread makes the entries of its share of the tags, each tag's
    // expressions on one thread only.
    const std::vector<std::vector<size_t>> shares = shareOut(builders, threads);
    onThreads(threads, [&](int t) { makeEntries(builders, shares[size_t(t)], rows, runBytes); });
  }

  // When the rows did not fit, every tag's entries go to its spill file
  // before any tag merges, so that the tags merge their runs in the whole
  // budget, shared by the threads that merge at once, and not beside the
  // entries other tags still hold.
  const bool spilled = std::any_of(builders.begin(), builders.end(), [](const auto& builder) { return builder->spilled(); });
  if (spilled) {
    std::atomic<size_t> next{0};
    onThreads(threads, [&](int) {
      for (size_t at; (at = next.fetch_add(1)) < builders.size();) builders[at]->release(budget / threads);
    });
  }
  // The tags are written the costliest first, each by the next thread free.
  std::vector<size_t> order(builders.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return builders[a]->recordSize() > builders[b]->recordSize(); });
  std::atomic<size_t> next{0};
  PageSpace space(file);
  onThreads(threads, [&](int) {
    for (size_t at; (at = next.fetch_add(1)) < order.size();) {
      const size_t tag = order[at];
      builders[tag]->finish(space, records[tag], firstPlace + int(tag));
      builders[tag].reset();
    }
  });
  space.close();
}

}  // namespace dbf::nsx
