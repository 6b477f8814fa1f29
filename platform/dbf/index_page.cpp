/*
 * Edits the bytes of index pages and encodes their entries. Page::set(), setCounts() and format()
 * lead to Page::splice(), which changes the bytes, drops the restart points that the edit makes
 * stale and then tells the sink; an overwrite said to keep the entries skips the middle step. The
 * entry functions work on plain buffers: storedLength() and sharedPrefix() give lengths that
 * encodeEntry() takes.
 */
#include "platform/dbf/index_page.h"

#include <algorithm>

namespace dbf::nsx {

// With at 100, removed 10, four bytes inserted and live 200, the 90 bytes from 110 move to 104,
// and 194 to 199 become zeros. Neither from nor to may pass kPageSize.
void splice(char* page, int at, int removed, QByteArrayView inserted, int live) {
  const int from = at + removed, to = at + int(inserted.size());
  if (from != to) {
    // Past live the page holds zeros, which need not move.
    const int moved = std::min(kPageSize - std::max(from, to), std::max(0, live - from));
    std::memmove(page + to, page + from, size_t(moved));
    if (to < from) std::memset(page + to + moved, 0, size_t(from - to));
  }
  // Copied last, because a growing edit would otherwise overwrite bytes that still have to move.
  if (!inserted.isEmpty()) std::memcpy(page + at, inserted.data(), size_t(inserted.size()));
}

void Restarts::keepBefore(int at, int sortSize) {
  // The search needs the points in rising order of end; one that ends exactly at the edit stays.
  const auto kept = std::partition_point(points.begin(), points.end(), [at](const Point& p) { return p.end <= at; });
  points.erase(kept, points.end());
  sorts.resize(points.size() * size_t(sortSize));
}

void Page::splice(int at, int removed, QByteArrayView inserted) {
  // Bytes past the entries are zeros in every page (freed room is cleared).
  nsx::splice(bytes.get(), at, removed, inserted, std::max(used(), kPageHeader));
  // An edit of the page header alone moves no entry.
  const bool headerOnly = at + removed <= kPageHeader && removed == int(inserted.size());
  if (restarts && !headerOnly) {
    // The size of a point's sort bytes, from what the points hold.
    const size_t points = restarts->points.size();
    if (points > 0) restarts->keepBefore(at, int(restarts->sorts.size() / points));
  }
  if (sink) sink->spliced(number, at, removed, inserted);
}

void Page::set(int at, QByteArrayView replacement, bool keepsEntries) {
  if (!keepsEntries) return splice(at, int(replacement.size()), replacement);
  std::memcpy(bytes.get() + at, replacement.data(), size_t(replacement.size()));
  if (sink) sink->spliced(number, at, int(replacement.size()), replacement);
}

void Page::setCounts(int count, int used, int deleted, bool keepsEntries) {
  char numbers[6];
  qToLittleEndian<quint16>(quint16(count), numbers);
  qToLittleEndian<quint16>(quint16(used), numbers + 2);
  qToLittleEndian<quint16>(quint16(deleted), numbers + 4);
  set(field::kCount, QByteArrayView(numbers, 6), keepsEntries);
}

void Page::format(quint16 tree, int level) {
  // The sequence number stays: it is the journal's business.
  char head[field::kSequence] = {};
  head[field::kKind] = char(level == 0 ? kLeafPage : kInternalPage);
  head[field::kLevel] = char(level);
  qToLittleEndian<quint16>(tree, head + field::kTree);
  qToLittleEndian<quint16>(quint16(kPageHeader), head + field::kUsed);
  set(0, QByteArrayView(head, sizeof head));
  // A body of zeros is left alone, which spares the sink an edit.
  if (std::any_of(bytes.get() + kPageHeader, bytes.get() + kPageSize, [](char c) { return c != 0; }))
    splice(kPageHeader, kPageSize - kPageHeader, {});
}

// A ten-byte key of AB and eight blanks drops the blanks in one step and gives 2; a key of pads
// alone gives 0.
int storedLength(const char* key, const Geometry& g) {
  // Eight pad bytes at a time first: wide keys are mostly blanks.
  const quint64 pads = 0x0101010101010101u * quint8(g.pad);
  int length = g.width;
  for (quint64 word; length >= 8; length -= 8) {
    std::memcpy(&word, key + length - 8, 8);
    if (word != pads) break;
  }
  while (length > 0 && key[length - 1] == g.pad) --length;
  return length;
}

int sharedPrefix(const char* previous, int previousLength, const char* sort, int length) {
  const int most = std::min(length, previousLength);
  int shared = 0;
  while (shared < most && previous[shared] == sort[shared]) ++shared;
  return shared;
}

int encodeEntry(char* out, const Geometry& g, int level, int previousLength, int shared, const char* sort, int length,
                const EntryFields& fields) {
  shared = std::min({shared, length, previousLength});
  const int dropped = previousLength - shared, tail = length - shared;
  char* p = out;
  // Dropping 15 would make the byte 0xF0 or more, which reads as a long head. SMYTHE after SMITH
  // with shared 2 drops 3 and has a tail of 4: head 0x34, then YTHE.
  if (dropped <= 14 && tail <= 15) {
    *p++ = char(dropped << 4 | tail);
  } else {
    *p++ = char(kLongHead);
    *p++ = char(shared);
    *p++ = char(tail);
  }
  std::memcpy(p, sort + shared, size_t(tail));
  p += tail;
  // The record number follows the padded key, hence width and not length. Doubling it can need 33
  // bits; in a leaf, record 300, not deleted, becomes 600, written as 0xD8 0x04.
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

// Leaves value untouched when it returns 0: no byte with a clear high bit came before limit or
// within kMaxVarint bytes.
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

}  // namespace dbf::nsx
