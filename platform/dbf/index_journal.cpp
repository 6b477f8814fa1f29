/*
 * Lays out the edits of an update as one journal record, reads such records back and replays their
 * page edits on pages that lag behind. RecordWriter gathers edits until finish() seals them;
 * readRecord() then vouches for the record as a whole and forEachEdit() for each edit in it.
 * Overlay relies on both checks and on records being added in rising order, since it replays edits
 * in the order they came.
 */
#include "platform/dbf/index_journal.h"

#include "platform/dbf/crc32.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace dbf::nsx {
namespace {

const QByteArray kMark = QByteArrayLiteral("NSJ1");
constexpr int kRecordHeader = 32;
constexpr int kSizeOffset = 4;
constexpr int kSeqOffset = 8;
constexpr int kIdOffset = 16;
constexpr int kCrcOffset = 24;
// No kind is 0, because the zeros that pad a record are read as the end of its edits.
enum EditKind : char { kPageEdit = 1, kTableEdit = 2 };
// A page edit's kind, page, at, removed and length, before its bytes.
constexpr int kPageEditHead = 11;


// The checksum's own field counts as four zeros, so the result is the same before finish() fills
// it in and after, when readRecord() checks it.
quint32 recordCrc(QByteArrayView record) {
  quint32 crc = crc32::update(crc32::kStart, record.first(kCrcOffset));
  crc = crc32::update(crc, QByteArrayView("\0\0\0\0", 4));
  return crc32::finish(crc32::update(crc, record.sliced(kCrcOffset + 4)));
}

}  // namespace

QList<TableWrite> joinedWrites(QList<TableWrite> writes) {
  // Stable, so that of two writes at the same offset the later in the list wins. A write that just
  // touches the run joins it: 50 bytes at 150 after 50 bytes at 100 give at = 50 and one run of
  // 100 bytes.
  std::stable_sort(writes.begin(), writes.end(),
                   [](const TableWrite& a, const TableWrite& b) { return a.offset < b.offset; });
  QList<TableWrite> joined;
  for (const TableWrite& write : writes) {
    if (joined.isEmpty() || write.offset > joined.last().offset + joined.last().bytes.size()) {
      joined.append(write);
      continue;
    }
    TableWrite& run = joined.last();
    const qsizetype at = write.offset - run.offset;
    run.bytes.resize(std::max(run.bytes.size(), at + write.bytes.size()));
    std::memcpy(run.bytes.data() + at, write.bytes.constData(), size_t(write.bytes.size()));
  }
  return joined;
}

void RecordWriter::spliced(quint32 page, int at, int removed, QByteArrayView inserted) {
  char head[kPageEditHead];
  head[0] = char(kPageEdit);
  qToLittleEndian<quint32>(page, head + 1);
  qToLittleEndian<quint16>(quint16(at), head + 5);
  qToLittleEndian<quint16>(quint16(removed), head + 7);
  qToLittleEndian<quint16>(quint16(inserted.size()), head + 9);
  m_edits.insert(m_edits.end(), head, head + sizeof head);
  m_edits.insert(m_edits.end(), inserted.begin(), inserted.end());
  m_pages = true;
}

void RecordWriter::write(const TableWrite& write) {
  char head[13];
  head[0] = char(kTableEdit);
  qToLittleEndian<quint64>(quint64(write.offset), head + 1);
  qToLittleEndian<quint32>(quint32(write.bytes.size()), head + 9);
  m_edits.insert(m_edits.end(), head, head + sizeof head);
  m_edits.insert(m_edits.end(), write.bytes.begin(), write.bytes.end());
}

// The size is rounded up to a multiple of 8: 17 bytes of edits make 32 + 17 = 49, so 56 with 7
// zeros of padding. The checksum comes last, as it covers all the rest.
QByteArray RecordWriter::finish(quint64 seq, quint64 fileId) {
  const qsizetype size = qsizetype(kRecordHeader + m_edits.size() + 7) / 8 * 8;
  QByteArray record(size, '\0');
  char* p = record.data();
  std::memcpy(p, kMark.constData(), 4);
  qToLittleEndian<quint32>(quint32(size), p + kSizeOffset);
  qToLittleEndian<quint64>(seq, p + kSeqOffset);
  qToLittleEndian<quint64>(fileId, p + kIdOffset);
  std::memcpy(p + kRecordHeader, m_edits.data(), m_edits.size());
  qToLittleEndian<quint32>(recordCrc(record), p + kCrcOffset);
  clear();
  return record;
}

void RecordWriter::clear() {
  m_edits.clear();  // keeps its room for the next record
  m_pages = false;
}

// The edits handed back are a view into bytes, padding included, so bytes must outlive the record.
bool readRecord(QByteArrayView bytes, quint64 seq, quint64 fileId, Record* record) {
  if (bytes.size() < kRecordHeader || !bytes.startsWith(kMark)) return false;
  const quint32 size = qFromLittleEndian<quint32>(bytes.data() + kSizeOffset);
  if (size < quint32(kRecordHeader) || size % 8 != 0 || size > quint64(bytes.size()) ||
      qFromLittleEndian<quint64>(bytes.data() + kSeqOffset) != seq ||
      qFromLittleEndian<quint64>(bytes.data() + kIdOffset) != fileId)
    return false;
  const QByteArrayView whole = bytes.first(size);
  if (recordCrc(whole) != qFromLittleEndian<quint32>(bytes.data() + kCrcOffset)) return false;
  *record = {seq, int(size), whole.sliced(kRecordHeader)};
  return true;
}

// The callbacks run as the edits are read, so some may have been called before false comes back. A
// caller that must take all or nothing gathers them first, as applyRecord() does.
bool forEachEdit(QByteArrayView edits, const std::function<void(const PageEdit&)>& page,
                 const std::function<void(const TableWrite&)>& table) {
  const char* p = edits.data();
  const char* end = p + edits.size();
  while (p < end) {
    const qsizetype offset = p - edits.data();
    const char kind = *p++;
    if (kind == 0) return std::all_of(p, end, [](char c) { return c == 0; });  // the padding
    if (kind == kPageEdit) {
      if (end - p < 10) return false;
      PageEdit edit{qFromLittleEndian<quint32>(p), qFromLittleEndian<quint16>(p + 4), qFromLittleEndian<quint16>(p + 6), {},
                    offset};
      const int length = qFromLittleEndian<quint16>(p + 8);
      p += 10;
      if (end - p < length || edit.at + edit.removed > kPageSize || edit.at + length > kPageSize) return false;
      edit.inserted = QByteArrayView(p, length);
      p += length;
      page(edit);
    } else if (kind == kTableEdit) {
      if (end - p < 12) return false;
      // An offset too large for qint64 turns negative here and is refused below.
      const qint64 offset = qint64(qFromLittleEndian<quint64>(p));
      const quint32 length = qFromLittleEndian<quint32>(p + 8);
      p += 12;
      if (offset < 0 || end - p < qint64(length)) return false;
      table({offset, QByteArray(p, length)});
      p += length;
    } else {
      return false;
    }
  }
  return true;
}

void Overlay::add(const Record& record, qsizetype journalBytes) {
  if (m_bytes.capacity() < size_t(journalBytes)) m_bytes.reserve(size_t(journalBytes));
  // Noted even for a record without page edits, which then shares its start with the next one.
  // seqAt() picks the last record starting at or before an offset, so the edits there still get
  // the right number.
  m_records.emplace_back(qsizetype(m_bytes.size()), record.seq);
  // The record read, so its edits do too. Of the record, only the page
  // edits are kept: the rows it wrote to the table (most of its bytes when
  // a row is appended) are not needed here.
  forEachEdit(
      record.edits,
      [&](const PageEdit& edit) {
        m_edits[edit.page].push_back(quint32(m_bytes.size()));
        const char* from = record.edits.data() + edit.offset;
        m_bytes.insert(m_bytes.end(), from, from + kPageEditHead + edit.inserted.size());
      },
      [](const TableWrite&) {});
}

quint64 Overlay::seqAt(qsizetype offset) const {
  const auto after = std::upper_bound(m_records.begin(), m_records.end(), offset,
                                      [](qsizetype at, const std::pair<qsizetype, quint64>& r) { return at < r.first; });
  return std::prev(after)->second;
}

bool Overlay::bringUpToDate(Page& page) const {
  const auto found = m_edits.find(page.number);
  if (found == m_edits.end()) return false;
  const quint64 held = page.sequence();
  quint64 newest = held;
  for (const quint32 offset : found->second) {
    const quint64 seq = seqAt(offset);
    // Compared with the number the page came with, not with newest: a record may edit one page
    // several times, and its second edit would otherwise be skipped.
    if (seq <= held) continue;
    // An edit as RecordWriter lays it out: kind, page, at, removed, length.
    const char* p = m_bytes.data() + offset + 1;
    const int at = qFromLittleEndian<quint16>(p + 4);
    const int removed = qFromLittleEndian<quint16>(p + 6);
    const int length = qFromLittleEndian<quint16>(p + 8);
    splice(page.bytes.get(), at, removed, QByteArrayView(p + 10, length));
    newest = seq;
  }
  setPageSequence(page.bytes.get(), newest);
  page.restarts.reset();
  return true;
}

// The map has no order; sorted numbers let writeCommittedPages() write neighbouring pages in one
// go.
std::vector<quint32> Overlay::pages() const {
  std::vector<quint32> pages;
  pages.reserve(m_edits.size());
  for (const auto& [page, edits] : m_edits) pages.push_back(page);
  std::sort(pages.begin(), pages.end());
  return pages;
}

void Overlay::clear() {
  m_bytes = {};
  m_records = {};
  m_edits.clear();
}

// Set this only once the page holds all edits up to seq, since bringUpToDate() skips those
// numbered seq or lower.
void setPageSequence(char* page, quint64 seq) { qToLittleEndian<quint64>(seq, page + field::kSequence); }

}  // namespace dbf::nsx
