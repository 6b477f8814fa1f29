#include "platform/dbf/index_entries.h"

#include <algorithm>

namespace dbf::nsx {

EntryReader::EntryReader(const Page& page, const Geometry& g)
    : m_source(page),
      m_page(page.bytes.get()),
      m_used(std::clamp(page.used(), kPageHeader, kPageSize)),
      m_count(page.count()),
      m_level(page.level()),
      m_g(g) {
  std::memset(m_entry.sort.data(), g.pad, size_t(g.width));
}

int EntryReader::restartFor(const char* target, int size, bool strict, bool passFirst) const {
  const Restarts& r = restarts();
  const int sortSize = m_g.sortSize();
  // The points before the goal, then the rest: the last of the first.
  int low = passFirst ? 1 : 0, high = int(r.points.size());
  while (low < high) {
    const int mid = (low + high) / 2;
    const int order = compareBytes(r.sorts.data() + size_t(mid) * size_t(sortSize), sortSize, target, size);
    if (strict ? order <= 0 : order < 0) low = mid + 1;
    else high = mid;
  }
  return low - 1 >= (passFirst ? 1 : 0) ? low - 1 : -1;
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
  int shared = 0, tail = 0;
  const int head = readHead(p, limit, previousLength, &shared, &tail);
  if (head == 0 || shared < 0 || shared > previousLength || shared + tail > m_g.width || limit - p < head + tail)
    return !(m_damaged = true);
  char* key = m_entry.sort.data();
  const int length = shared + tail;
  // Where the entry first differs from the one before (whose key the
  // buffer still holds, padded): mostly at shared; past both stored keys
  // the two are pad bytes alike.
  const int longest = std::max(length, previousLength);
  int lcp = shared;
  const char* stored = p + head;
  while (lcp < longest && key[lcp] == (lcp < length ? stored[lcp - shared] : m_g.pad)) ++lcp;
  if (lcp == longest) lcp = m_g.width;  // the same key: the record numbers differ (below)
  // Tails are mostly a few bytes: copied byte by byte.
  for (int i = 0; i < tail; ++i) key[shared + i] = stored[i];
  for (int i = length; i < previousLength; ++i) key[i] = m_g.pad;
  const char* number = stored + tail;
  quint64 value = 0;
  int varint = 1;
  if (number < limit && quint8(*number) < 0x80) value = quint8(*number);
  else varint = readVarint(number, limit, &value);
  if (varint == 0) return !(m_damaged = true);
  int end = at + head + tail + varint;
  EntryFields& fields = m_entry.fields;
  if (m_level == 0) {
    fields.deleted = (value & 1) != 0;
    value >>= 1;
  } else {
    if (m_used - end < kChildFields) return !(m_damaged = true);
    fields = childFields(m_page + end);
    end += kChildFields;
  }
  if (value > 0xFFFFFFFFu) return !(m_damaged = true);
  if (lcp == m_g.width && m_slot >= 0) {
    char recNo[kRecNoSize];
    qToBigEndian<quint32>(quint32(value), recNo);
    while (lcp < m_g.sortSize() && recNo[lcp - m_g.width] == key[lcp]) ++lcp;
  }
  qToBigEndian<quint32>(quint32(value), key + m_g.width);
  m_entry.lcp = m_slot < 0 ? 0 : lcp;
  m_entry.length = length;
  m_entry.shared = shared;
  m_entry.offset = at;
  m_entry.end = end;
  ++m_slot;
  return true;
}

Restarts& EntryReader::restarts() const {
  if (!m_source.restarts) m_source.restarts = std::make_unique<Restarts>();
  return *m_source.restarts;
}

bool EntryReader::pointDue(int slot) const {
  // Asked for every entry a seek passes: the points are looked at only for
  // every kRestartEvery-th.
  if (slot % kRestartEvery != 0) return false;
  const std::vector<Restarts::Point>& points = restarts().points;
  return slot == (points.empty() ? 0 : points.back().slot + kRestartEvery);
}

void EntryReader::notePoint() {
  if (!pointDue(m_slot)) return;
  Restarts& points = restarts();
  const Entry& e = m_entry;
  points.points.push_back(
      {quint16(m_slot), quint16(e.offset), quint16(e.end), quint16(e.length), quint16(e.shared)});
  points.sorts.insert(points.sorts.end(), e.sort.data(), e.sort.data() + m_g.sortSize());
}

bool EntryReader::skimBelow(int matched) {
  char* key = m_entry.sort.data();
  // The page's numbers in locals: the key's bytes are written through a
  // char pointer, which could otherwise be any of them.
  const char* const page = m_page;
  const char* const limit = page + m_used;
  const int count = m_count, width = m_g.width;
  const int childFields = m_level > 0 ? kChildFields : 0;
  // The bytes an entry with a tail of 16 bytes at most can take, as the
  // skim reads it: its head, the tail copied as one block of 16, a varint
  // of four bytes and the child fields. Checked once an entry; the few
  // entries at the end of the page, and any that does not read, are left
  // to next().
  const int room = kMaxHead + 16 + 4 + childFields;
  // Where a block of 16 still fits the key's buffer.
  constexpr int kBlockBefore = int(sizeof(SortBytes)) - 16;
  int slot = m_slot, length = m_entry.length, shared = m_entry.shared;
  const char* at = page + m_entry.offset;
  const char* p = page + m_entry.end;
  const int before = slot;
  while (slot + 1 < count && limit - p >= room) {
    const quint8 first = quint8(p[0]);
    int s, tail, head;
    if (first < kLongHead) {
      s = length - (first >> 4);  // never more than length
      tail = first & 0x0F;
      head = 1;
    } else {
      s = quint8(p[1]);
      tail = quint8(p[2]);
      head = kMaxHead;
      if (s > length) break;
    }
    // Entries that may reach the target are left to next().
    if (s <= matched || s + tail > width) break;
    const char* const stored = p + head;
    if (tail > 16 && tail > limit - stored - 4 - childFields) break;
    // The varint's length: the first byte without the high bit ends it (a
    // varint of five bytes is left to next()). Tested byte by byte, so
    // that the processor can guess the length and read on.
    const char* const number = stored + tail;
    int size = 1;
    while (quint8(number[size - 1]) & 0x80)
      if (++size > 4) break;
    if (size > 4) break;
    if (tail <= 16 && s <= kBlockBefore)
      std::memcpy(key + s, stored, 16);  // the bytes past the key's end are padded by complete()
    else
      std::memcpy(key + s, stored, size_t(tail));
    ++slot;
    at = p;
    p = number + size + childFields;
    length = s + tail;
    shared = s;
    if (slot % kRestartEvery == 0 && pointDue(slot)) {
      complete(slot, int(at - page), int(p - page), length, shared);
      notePoint();
    }
  }
  if (slot == before) return false;
  if (m_slot != slot) complete(slot, int(at - page), int(p - page), length, shared);
  return true;
}

void EntryReader::complete(int slot, int offset, int end, int length, int shared) {
  char* key = m_entry.sort.data();
  std::memset(key + length, m_g.pad, size_t(m_g.width - length));
  quint64 value = 0;
  readVarint(m_page + offset + headSize(m_page[offset]) + length - shared, m_page + end, &value);  // checked by the skim
  EntryFields& fields = m_entry.fields;
  if (m_level == 0) {
    fields.deleted = (value & 1) != 0;
    value >>= 1;
  } else {
    fields = childFields(m_page + end - kChildFields);
  }
  qToBigEndian<quint32>(quint32(value), key + m_g.width);
  m_entry.length = length;
  m_entry.shared = shared;
  m_entry.lcp = shared;
  m_entry.offset = offset;
  m_entry.end = end;
  m_slot = slot;
}

void EntryReader::restartAt(int point) {
  const Restarts& points = restarts();
  const Restarts::Point& at = points.points[size_t(point)];
  Entry& e = m_entry;
  const int sortSize = m_g.sortSize();
  std::memcpy(e.sort.data(), points.sorts.data() + size_t(point) * size_t(sortSize), size_t(sortSize));
  e.length = at.length;
  e.shared = at.shared;
  e.offset = at.offset;
  e.end = at.end;
  // The fields change without moving entries: read from the page.
  if (m_level == 0) {
    e.fields.deleted = (quint8(m_page[e.flagAt(m_page)]) & 1) != 0;
  } else {
    e.fields = childFields(m_page + at.end - kChildFields);
  }
  m_slot = at.slot;
}

bool EntryReader::seekSlot(int slot) {
  const std::vector<Restarts::Point>& points = restarts().points;
  const auto after = std::upper_bound(points.begin(), points.end(), slot,
                                      [](int wanted, const Restarts::Point& p) { return wanted < p.slot; });
  if (after != points.begin()) restartAt(int(after - points.begin()) - 1);
  if (m_slot == slot) return true;
  while (next()) {
    notePoint();
    if (m_slot == slot) return true;
  }
  return false;
}

bool EntryReader::seek(const char* target, int size, bool strict, bool passFirst, Passed* passed, int* lcp) {
  const int sortSize = m_g.sortSize();
  const int limit = std::min(sortSize, size);
  // matched: the sort bytes the entry passed last has in common with
  // target, once one was compared.
  int matched = 0;
  bool compared = false;
  *passed = {};
  const int point = m_slot < 0 ? restartFor(target, size, strict, passFirst) : -1;
  if (point >= 0) {
    // Read on from the restart point: the entry there, whole.
    restartAt(point);
    const Entry& e = m_entry;
    while (matched < limit && e.sort[size_t(matched)] == target[matched]) ++matched;
    *passed = {true, m_slot, e.offset, e.end, e.length, matched, e.fields};
    compared = true;
  } else if (passFirst && next()) {
    notePoint();
    *passed = {true, m_slot, m_entry.offset, m_entry.end, m_entry.length, 0, m_entry.fields};
  }
  for (;;) {
    if (compared && skimBelow(matched)) {
      const Entry& e = m_entry;
      *passed = {true, m_slot, e.offset, e.end, e.length, matched, e.fields};
    }
    if (!next()) return false;
    notePoint();
    const Entry& e = m_entry;
    bool after;
    int common;
    if (compared && e.lcp > matched) {
      // Like the entry before where that one is below target.
      after = false;
      common = matched;
    } else if (compared && e.lcp < matched) {
      // Above the entry before where that one agrees with target.
      after = true;
      common = e.lcp;
    } else {
      common = matched;
      while (common < limit && e.sort[size_t(common)] == target[common]) ++common;
      int order;
      if (common < limit) order = quint8(e.sort[size_t(common)]) < quint8(target[common]) ? -1 : 1;
      else order = sortSize < size ? -1 : (sortSize > size ? 1 : 0);
      after = strict ? order > 0 : order >= 0;
    }
    if (after) {
      *lcp = common;
      return true;
    }
    *passed = {true, m_slot, e.offset, e.end, e.length, common, e.fields};
    matched = common;
    compared = true;
  }
}

}  // namespace dbf::nsx
