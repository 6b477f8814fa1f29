#include "platform/dbf/index_sort.h"

#include "platform/failure.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace dbf::nsx {
namespace {

// Runs are written in pieces of at most this size.
constexpr qint64 kIoBytes = 256 * 1024;
// The least a run being merged reads at a time.
constexpr qint64 kLeastRunBuffer = 4 * 1024;

// Sorts the indexes of records by their first keySize bytes, eight bytes at
// a time: each run of records that share the bytes so far is sorted by its
// next eight as one machine word, and then by its place, so records of one
// key keep their order. Keys of one table often share long prefixes
// (blanks, right-aligned codes) and repeat, and rows often come in key
// order already (codes, dates), which costs one pass.
class RecordSorter {
 public:
  RecordSorter(const char* records, int stride, int keySize) : m_records(records), m_stride(stride), m_keySize(keySize) {}

  void sort(std::vector<quint32>& order) {
    if (inOrder(order)) return;
    std::vector<Word> words(order.size());
    m_spare.resize(order.size());
    sort(order.data(), words.data(), order.size(), 0);
  }

 private:
  struct Word {
    quint64 bytes;
    quint32 record;
  };

  const char* record(quint32 i) const { return m_records + size_t(i) * size_t(m_stride); }

  bool inOrder(const std::vector<quint32>& order) const {
    for (size_t i = 1; i < order.size(); ++i)
      if (std::memcmp(record(order[i - 1]), record(order[i]), size_t(m_keySize)) > 0) return false;
    return true;
  }

  // Bytes depth to depth + 8 of a record's key, big-endian, zeros past it.
  quint64 wordAt(quint32 i, int depth) const {
    char bytes[8] = {};
    std::memcpy(bytes, record(i) + depth, size_t(std::min(8, m_keySize - depth)));
    return qFromBigEndian<quint64>(bytes);
  }

  void sort(quint32* order, Word* words, size_t count, int depth) {
    for (; count > 1 && depth < m_keySize; depth += 8) {
      bool same = true;
      for (size_t i = 0; i < count; ++i) {
        words[i] = {wordAt(order[i], depth), order[i]};
        same = same && words[i].bytes == words[0].bytes;
      }
      if (same) continue;  // one run: its next word
      order8(words, count);
      for (size_t i = 0; i < count; ++i) order[i] = words[i].record;
      for (size_t from = 0; from < count;) {
        size_t to = from + 1;
        while (to < count && words[to].bytes == words[from].bytes) ++to;
        if (to - from > 1) sort(order + from, words + from, to - from, depth + 8);
        from = to;
      }
      return;
    }
  }

  // Orders words by their bytes, words of equal bytes by record (the order
  // they come in): many a byte at a time from the lowest (a stable radix
  // sort that passes over the bytes all words share), few by comparison.
  void order8(Word* words, size_t count) {
    if (count < 256) {
      std::sort(words, words + count,
                [](const Word& a, const Word& b) { return a.bytes < b.bytes || (a.bytes == b.bytes && a.record < b.record); });
      return;
    }
    Word* from = words;
    Word* to = m_spare.data();
    for (int shift = 0; shift < 64; shift += 8) {
      std::array<size_t, 256> counts{};
      for (size_t i = 0; i < count; ++i) ++counts[(from[i].bytes >> shift) & 0xFF];
      if (counts[(from[0].bytes >> shift) & 0xFF] == count) continue;
      size_t sum = 0;
      for (size_t& c : counts) sum += std::exchange(c, sum);
      for (size_t i = 0; i < count; ++i) to[counts[(from[i].bytes >> shift) & 0xFF]++] = from[i];
      std::swap(from, to);
    }
    if (from != words) std::copy(from, from + count, words);
  }

  const char* m_records;
  int m_stride;
  int m_keySize;
  std::vector<Word> m_spare;
};

// A run being merged: its records read a buffer at a time.
struct RunReader {
  const DataFile* file = nullptr;
  qint64 next = 0;  // file offset of the next record not yet read
  qint64 left = 0;  // records not yet read
  std::vector<char> buffer;
  qint64 at = 0;     // byte in buffer of the current record
  qint64 size = 0;   // bytes of buffer filled
  int recordSize = 0;

  const char* current() const { return buffer.data() + at; }
  // To the next record; false at the end of the run.
  bool advance() {
    at += recordSize;
    if (at < size) return true;
    if (left == 0) return false;
    const qint64 records = std::min<qint64>(left, qint64(buffer.size()) / recordSize);
    size = records * recordSize;
    if (!file->readExactAt(next, buffer.data(), size))
      throw Failure(Failure::Kind::IoError, QStringLiteral("%1 파일을 읽을 수 없습니다.").arg(file->path()));
    next += size;
    left -= records;
    at = 0;
    return true;
  }
};

}  // namespace

ExternalSort::ExternalSort(int recordSize, int keySize, qint64 budget, const QString& spillBeside)
    : m_recordSize(recordSize),
      m_keySize(keySize),
      m_budget(budget),
      m_ioBytes(std::clamp<qint64>(budget / 8, recordSize, kIoBytes)),
      // A record takes its bytes, its place in the order and, while sorting,
      // a word and its place twice.
      m_capacity(std::max<qint64>(2, (budget - m_ioBytes) / (recordSize + 4 + 32))),
      m_spillPath(temporaryNameFor(spillBeside)) {}

ExternalSort::~ExternalSort() {
  if (m_spill) {
    m_spill->close();
    QFile::remove(m_spillPath);
  }
}

void ExternalSort::add(const char* record) {
  if (m_count == m_capacity) spill();
  if (m_buffer.empty()) m_buffer.resize(size_t(m_capacity) * size_t(m_recordSize));
  std::memcpy(m_buffer.data() + m_count * m_recordSize, record, size_t(m_recordSize));
  ++m_count;
}

void ExternalSort::release(qint64 budget) {
  if (m_count > 0) spill();
  m_buffer = {};
  m_order = {};
  m_budget = budget;
}

void ExternalSort::sortBuffer() {
  m_order.resize(size_t(m_count));
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = quint32(i);
  RecordSorter(m_buffer.data(), m_recordSize, m_keySize).sort(m_order);
}

void ExternalSort::spill() {
  sortBuffer();
  if (!m_spill) m_spill = DataFile::createNew(m_spillPath);
  const qint64 perWrite = std::max<qint64>(1, m_ioBytes / m_recordSize);
  QByteArray out;
  out.reserve(perWrite * m_recordSize);
  const qint64 start = m_spillEnd;
  for (qint64 i = 0; i < m_count; ++i) {
    out.append(m_buffer.data() + qint64(m_order[size_t(i)]) * m_recordSize, m_recordSize);
    if (out.size() < perWrite * m_recordSize && i + 1 < m_count) continue;
    m_spill->writeAt(m_spillEnd, out);
    m_spillEnd += out.size();
    out.clear();
  }
  m_runs.push_back({start, m_count});
  m_count = 0;
}

void ExternalSort::drain(const std::function<void(const char*)>& visit) {
  if (m_runs.empty()) {
    sortBuffer();
    for (quint32 i : m_order) visit(m_buffer.data() + qint64(i) * m_recordSize);
  } else {
    if (m_count > 0) spill();
    // The buffer's memory serves the merge.
    m_buffer = {};
    m_order = {};
    merge(std::move(m_runs), visit);
  }
  m_buffer = {};
  m_order = {};
  m_runs.clear();
  m_count = 0;
}

ExternalSort::Run ExternalSort::mergeToSpill(std::vector<Run> runs) {
  const qint64 start = m_spillEnd;
  qint64 count = 0;
  QByteArray out;
  const auto write = [&] {
    m_spill->writeAt(m_spillEnd, out);
    m_spillEnd += out.size();
    out.clear();
  };
  merge(std::move(runs), [&](const char* record) {
    out.append(record, m_recordSize);
    ++count;
    if (out.size() >= m_ioBytes) write();
  });
  write();
  return {start, count};
}

void ExternalSort::merge(std::vector<Run> runs, const std::function<void(const char*)>& visit) {
  const size_t fanIn = size_t(std::max<qint64>(2, m_budget / kLeastRunBuffer));
  // More runs than the budget reads at once: as few groups of neighbouring
  // runs as bring them down to fanIn are merged first, each into a longer
  // run in the place of its group, so that the runs stay in the order their
  // records came in, and no record is merged twice before the last merge
  // while one pass does (tags merged side by side each have a small budget
  // and many runs).
  while (runs.size() > fanIn) {
    // Each group of fanIn runs leaves fanIn - 1 fewer.
    const size_t groups = (runs.size() - 2) / (fanIn - 1);
    std::vector<Run> fewer;
    size_t at = 0;
    for (size_t group = 0; group < groups && at < runs.size(); ++group) {
      const size_t take = std::min(fanIn, runs.size() - at);
      fewer.push_back(mergeToSpill({runs.begin() + qsizetype(at), runs.begin() + qsizetype(at + take)}));
      at += take;
    }
    fewer.insert(fewer.end(), runs.begin() + qsizetype(at), runs.end());
    runs = std::move(fewer);
  }

  const qint64 perRun = std::max<qint64>(m_recordSize, m_budget / qint64(runs.size()) / m_recordSize * m_recordSize);
  std::vector<RunReader> readers(runs.size());
  std::vector<size_t> heap;
  for (size_t i = 0; i < runs.size(); ++i) {
    RunReader& reader = readers[i];
    reader = {&*m_spill, runs[i].offset, runs[i].count, std::vector<char>(size_t(perRun)), 0, 0, m_recordSize};
    reader.at = -m_recordSize;
    if (reader.advance()) heap.push_back(i);
  }
  // A min-heap of the runs by their current record; of equal keys, the
  // record of the earlier run comes first, as it was added first.
  const auto later = [&](size_t a, size_t b) {
    const int order = std::memcmp(readers[a].current(), readers[b].current(), size_t(m_keySize));
    return order > 0 || (order == 0 && a > b);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    RunReader& reader = readers[heap.back()];
    visit(reader.current());
    if (reader.advance()) std::push_heap(heap.begin(), heap.end(), later);
    else heap.pop_back();
  }
}

}  // namespace dbf::nsx
