// Seeking within one index page: what a seek stops at, what it passed and
// the entries after it, against every entry of the page read one by one.

#include "platform/dbf/index_entries.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using dbf::nsx::SortBytes;

// Keys of 10 bytes, and of 40 bytes where entries take the long head.
int keyWidth = 10;
dbf::nsx::Geometry geometry{keyWidth, ' '};
int sortSize = keyWidth + dbf::nsx::kRecNoSize;

void useWidth(int width) {
  keyWidth = width;
  geometry = {width, ' '};
  sortSize = width + dbf::nsx::kRecNoSize;
}

SortBytes sortOf(const std::string& key, quint32 recNo) {
  SortBytes sort{};
  std::fill_n(sort.data(), keyWidth, ' ');
  std::copy(key.begin(), key.end(), sort.data());
  qToBigEndian<quint32>(recNo, sort.data() + keyWidth);
  return sort;
}

bool before(const SortBytes& a, const SortBytes& b) { return std::memcmp(a.data(), b.data(), sortSize) < 0; }

// Keys of the kinds pages hold: long runs of right-justified numbers that
// share most of their bytes, keys with blanks inside and ones that end
// where another goes on, one key under several record numbers, record
// numbers of every varint size, and on wide keys long words that share
// little with the key before.
std::vector<SortBytes> pageKeys(std::mt19937& random) {
  std::vector<SortBytes> keys;
  const int base = int(random() % 900'000);
  for (int n = 0; n < 400; ++n) {
    std::string code = std::to_string(base + n * int(1 + random() % 3));
    keys.push_back(sortOf(std::string(size_t(keyWidth) - code.size(), ' ') + code, quint32(1 + random() % 2'000'000)));
  }
  for (const char* key : {"A", "A B", "A B C", "AB", "ABC", "B"})
    for (quint32 recNo : {1u, 200u, 70'000u, 0x7FFF'FFFFu, 0xFFFF'FFFFu}) keys.push_back(sortOf(key, recNo));
  for (int n = 0; keyWidth > 20 && n < 60; ++n) {
    std::string word(size_t(1 + random() % quint32(keyWidth)), ' ');
    for (char& c : word) c = char('a' + random() % 26);
    keys.push_back(sortOf(word, quint32(1 + random() % 5000)));
  }
  std::sort(keys.begin(), keys.end(), before);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const SortBytes& a, const SortBytes& b) { return !before(a, b) && !before(b, a); }),
             keys.end());
  return keys;
}

// A page of level holding the keys that fit, in order; an entry now and
// then shares fewer bytes than it could, as any writer may leave it.
dbf::nsx::Page pageOf(const std::vector<SortBytes>& keys, int level, std::mt19937& random) {
  dbf::nsx::Page page;
  page.bytes = std::make_unique<char[]>(dbf::nsx::kPageSize);
  std::memset(page.bytes.get(), 0, dbf::nsx::kPageSize);
  page.format(1, level);
  int used = dbf::nsx::kPageHeader, count = 0, deleted = 0, previousLength = 0;
  const SortBytes* previous = nullptr;
  for (const SortBytes& key : keys) {
    if (used + geometry.maxEntry(level) > dbf::nsx::kPageSize) break;
    const int length = dbf::nsx::storedLength(key.data(), geometry);
    int shared = previous ? dbf::nsx::sharedPrefix(previous->data(), previousLength, key.data(), length) : 0;
    if (shared > 0 && random() % 7 == 0) shared = int(random() % quint32(shared));
    dbf::nsx::EntryFields fields;
    fields.deleted = level == 0 && random() % 5 == 0;
    fields.child = quint32(100 + count);
    fields.count = quint32(random() % 700);
    deleted += fields.deleted;
    used += dbf::nsx::encodeEntry(page.bytes.get() + used, geometry, level, previousLength, shared, key.data(), length,
                                  fields);
    ++count;
    previous = &key;
    previousLength = length;
  }
  page.setCounts(count, used, deleted);
  return page;
}

struct Read {
  SortBytes sort;
  dbf::nsx::EntryFields fields;
  int offset;
};

std::vector<Read> readAll(const dbf::nsx::Page& page) {
  std::vector<Read> entries;
  dbf::nsx::EntryReader reader(page, geometry);
  while (reader.next()) entries.push_back({reader.entry().sort, reader.entry().fields, reader.entry().offset});
  EXPECT_FALSE(reader.damaged());
  return entries;
}

int commonBytes(const char* a, const char* b, int size) {
  int n = 0;
  while (n < size && a[n] == b[n]) ++n;
  return n;
}

TEST(EntryReaderTest, SeeksStopWhereTheEntriesReadOneByOneSayAndReadOnFromThere) {
  std::mt19937 random(20261214);
  for (const auto& [width, level] : {std::pair{10, 0}, {10, 1}, {40, 0}, {40, 1}}) {
    useWidth(width);
    for (int round = 0; round < 20; ++round) {
      const std::vector<SortBytes> keys = pageKeys(random);
      const dbf::nsx::Page page = pageOf(keys, level, random);
      const std::vector<Read> entries = readAll(page);
      ASSERT_EQ(int(entries.size()), page.count());
      // Targets: every entry, a byte below and above it, and keys alone
      // (the record number left out) of entries and of keys between them.
      std::vector<std::pair<SortBytes, int>> targets;
      for (const Read& e : entries) {
        targets.push_back({e.sort, sortSize});
        targets.push_back({e.sort, keyWidth});
        SortBytes lower = e.sort, higher = e.sort;
        --lower[sortSize - 1];
        ++higher[keyWidth - 1];
        targets.push_back({lower, sortSize});
        targets.push_back({higher, keyWidth});
      }
      std::shuffle(targets.begin(), targets.end(), random);
      for (const auto& [target, size] : targets) {
        for (const bool strict : {false, true}) {
          const bool passFirst = level > 0;
          // The reference: the first entry after the target (at or after).
          size_t stop = passFirst ? 1 : 0;
          while (stop < entries.size()) {
            const int order = dbf::nsx::compareBytes(entries[stop].sort.data(), sortSize, target.data(), size);
            if (strict ? order > 0 : order >= 0) break;
            ++stop;
          }
          // Every seek of a page builds on the points the ones before noted.
          dbf::nsx::EntryReader reader(page, geometry);
          dbf::nsx::Passed passed;
          int lcp = -1;
          const bool found = reader.seek(target.data(), size, strict, passFirst, &passed, &lcp);
          ASSERT_FALSE(reader.damaged());
          ASSERT_EQ(found, stop < entries.size());
          ASSERT_EQ(passed.any, stop > 0);
          if (stop > 0) {
            const Read& last = entries[stop - 1];
            EXPECT_EQ(passed.slot, int(stop) - 1);
            EXPECT_EQ(passed.offset, last.offset);
            EXPECT_EQ(passed.fields.deleted, last.fields.deleted);
            EXPECT_EQ(passed.fields.child, last.fields.child);
            if (stop > 1 || !passFirst) {
              EXPECT_EQ(passed.lcp, commonBytes(last.sort.data(), target.data(), std::min(size, sortSize)));
            }
          }
          if (!found) continue;
          EXPECT_EQ(reader.slot(), int(stop));
          EXPECT_EQ(lcp, commonBytes(entries[stop].sort.data(), target.data(), std::min(size, sortSize)));
          // The reader stands on the entry whole and reads on from it.
          for (size_t at = stop; at < std::min(entries.size(), stop + 3); ++at) {
            if (at > stop) {
              ASSERT_TRUE(reader.next());
            }
            EXPECT_EQ(std::memcmp(reader.entry().sort.data(), entries[at].sort.data(), sortSize), 0);
            EXPECT_EQ(reader.entry().offset, entries[at].offset);
            EXPECT_EQ(reader.entry().fields.deleted, entries[at].fields.deleted);
            EXPECT_EQ(reader.entry().fields.count, entries[at].fields.count);
          }
        }
      }
      // Every slot is reached again from the points the seeks left.
      for (int slot = 0; slot < page.count(); slot += 37) {
        dbf::nsx::EntryReader reader(page, geometry);
        ASSERT_TRUE(reader.seekSlot(slot));
        EXPECT_EQ(std::memcmp(reader.entry().sort.data(), entries[size_t(slot)].sort.data(), sortSize), 0);
      }
    }
  }
}

// A page whose entries stop reading halfway is reported damaged, by a seek
// that passes over the damage as by one that compares there.
TEST(EntryReaderTest, ASeekOverADamagedEntryReportsTheDamage) {
  std::mt19937 random(7);
  useWidth(10);
  const std::vector<SortBytes> keys = pageKeys(random);
  const dbf::nsx::Page page = pageOf(keys, 0, random);
  const std::vector<Read> entries = readAll(page);
  const Read& middle = entries[entries.size() / 2];
  page.bytes[size_t(middle.offset)] = char(keyWidth + 1);  // a tail longer than the key
  for (const auto& [target, size] : {std::pair{entries.back().sort, sortSize}, std::pair{middle.sort, keyWidth}}) {
    page.restarts.reset();
    dbf::nsx::EntryReader reader(page, geometry);
    dbf::nsx::Passed passed;
    int lcp = 0;
    EXPECT_FALSE(reader.seek(target.data(), size, false, false, &passed, &lcp));
    EXPECT_TRUE(reader.damaged());
  }
}

}  // namespace
