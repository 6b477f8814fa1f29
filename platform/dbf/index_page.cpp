#include "dbf/index_page.h"

#include <algorithm>

namespace dbf::nsx {

void splice(char* page, int at, int removed, QByteArrayView inserted) {
  const int from = at + removed, to = at + int(inserted.size());
  if (from != to) {
    const int moved = kPageSize - std::max(from, to);
    std::memmove(page + to, page + from, size_t(moved));
    if (to < from) std::memset(page + to + moved, 0, size_t(from - to));
  }
  if (!inserted.isEmpty()) std::memcpy(page + at, inserted.data(), size_t(inserted.size()));
}

void Page::splice(int at, int removed, QByteArrayView inserted) {
  nsx::splice(bytes.get(), at, removed, inserted);
  if (sink) sink->spliced(number, at, removed, inserted);
}

void Page::setCounts(int count, int used, int deleted) {
  char numbers[6];
  qToLittleEndian<quint16>(quint16(count), numbers);
  qToLittleEndian<quint16>(quint16(used), numbers + 2);
  qToLittleEndian<quint16>(quint16(deleted), numbers + 4);
  set(field::kCount, QByteArrayView(numbers, 6));
}

void Page::format(quint16 tree, int level) {
  // The sequence number stays: it is the journal's business.
  char head[field::kSequence] = {};
  head[field::kKind] = char(level == 0 ? kLeafPage : kInternalPage);
  head[field::kLevel] = char(level);
  qToLittleEndian<quint16>(tree, head + field::kTree);
  qToLittleEndian<quint16>(quint16(kPageHeader), head + field::kUsed);
  set(0, QByteArrayView(head, sizeof head));
  if (std::any_of(bytes.get() + kPageHeader, bytes.get() + kPageSize, [](char c) { return c != 0; }))
    splice(kPageHeader, kPageSize - kPageHeader, {});
}

int storedLength(const char* key, const Geometry& g) {
  int length = g.width;
  while (length > 0 && key[length - 1] == g.pad) --length;
  return length;
}

int encodeEntry(char* out, const Geometry& g, int level, const char* previous, int previousLength, const char* sort,
                const EntryFields& fields) {
  const int length = storedLength(sort, g);
  const int most = std::min(length, previousLength);
  int shared = 0;
  while (shared < most && previous[shared] == sort[shared]) ++shared;
  out[0] = char(shared);
  out[1] = char(length - shared);
  std::memcpy(out + 2, sort + shared, size_t(length - shared));
  char* p = out + 2 + (length - shared);
  quint64 value = qFromBigEndian<quint32>(sort + g.width);
  if (level == 0) value = value * 2 + (fields.deleted ? 1 : 0);
  for (; value >= 0x80; value >>= 7) *p++ = char((value & 0x7F) | 0x80);
  *p++ = char(value);
  if (level > 0) {
    qToLittleEndian<quint32>(fields.child, p);
    qToLittleEndian<quint32>(fields.count, p + 4);
    qToLittleEndian<quint32>(fields.deletedBelow, p + 8);
    p += kChildFields;
  }
  return int(p - out);
}

int readVarint(const char* p, const char* limit, quint64* value) {
  quint64 v = 0;
  for (int i = 0; i < kMaxVarint && p + i < limit; ++i) {
    const quint8 byte = quint8(p[i]);
    v |= quint64(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      *value = v;
      return i + 1;
    }
  }
  return 0;
}

EntryReader::EntryReader(const Page& page, const Geometry& g)
    : m_page(page.bytes.get()),
      m_used(std::clamp(page.used(), kPageHeader, kPageSize)),
      m_count(page.count()),
      m_level(page.level()),
      m_g(g) {
  std::memset(m_entry.sort.data(), g.pad, size_t(g.width));
}

void EntryReader::resume(const Entry& e, int slot) {
  m_entry = e;
  m_slot = slot;
}

bool EntryReader::next() {
  if (m_damaged || m_slot + 1 >= m_count) return false;
  const int at = m_slot < 0 ? kPageHeader : m_entry.end;
  const char* p = m_page + at;
  const char* limit = m_page + m_used;
  const int previousLength = m_slot < 0 ? 0 : m_entry.length;
  if (limit - p < 2) return !(m_damaged = true);
  const int shared = quint8(p[0]), tail = quint8(p[1]);
  if (shared > previousLength || shared + tail > m_g.width || limit - p < 2 + tail) return !(m_damaged = true);
  char* key = m_entry.sort.data();
  std::memcpy(key + shared, p + 2, size_t(tail));
  const int length = shared + tail;
  if (previousLength > length) std::memset(key + length, m_g.pad, size_t(previousLength - length));
  quint64 value = 0;
  const int varint = readVarint(p + 2 + tail, limit, &value);
  if (varint == 0) return !(m_damaged = true);
  int end = at + 2 + tail + varint;
  EntryFields& fields = m_entry.fields;
  if (m_level == 0) {
    fields.deleted = (value & 1) != 0;
    value >>= 1;
  } else {
    if (m_used - end < kChildFields) return !(m_damaged = true);
    const char* f = m_page + end;
    fields.child = qFromLittleEndian<quint32>(f);
    fields.count = qFromLittleEndian<quint32>(f + 4);
    fields.deletedBelow = qFromLittleEndian<quint32>(f + 8);
    end += kChildFields;
  }
  if (value > 0xFFFFFFFFu) return !(m_damaged = true);
  qToBigEndian<quint32>(quint32(value), key + m_g.width);
  m_entry.length = length;
  m_entry.shared = shared;
  m_entry.offset = at;
  m_entry.end = end;
  ++m_slot;
  return true;
}

}  // namespace dbf::nsx
