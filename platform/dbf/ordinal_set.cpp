/*
 * Ranks the members of a bit set: add() records a running count at the start of each block of 8
 * words, and countBelow() and nth() pick a block by it and then count bits in at most 8 words.
 */
#include "platform/dbf/ordinal_set.h"

#include <algorithm>
#include <bit>

namespace dbf {

void OrdinalSet::clear() {
  m_words = {};
  m_blockCounts = {};
  m_size = 0;
}

void OrdinalSet::add(qint64 ordinal) {
  const size_t word = size_t(ordinal / 64);
  while (m_words.size() <= word) {
    if (m_words.size() % kWordsPerBlock == 0) m_blockCounts.push_back(m_size);
    m_words.push_back(0);
  }
  m_words[word] |= quint64(1) << (ordinal % 64);
  ++m_size;
}

qint64 OrdinalSet::countBelow(qint64 ordinal) const {
  if (ordinal <= 0) return 0;
  const size_t word = size_t(ordinal / 64);
  if (word >= m_words.size()) return m_size;
  const size_t block = word / kWordsPerBlock;
  qint64 count = m_blockCounts[block];
  for (size_t w = block * kWordsPerBlock; w < word; ++w) count += std::popcount(m_words[w]);
  const int bits = int(ordinal % 64);
  // Keeps only the bits below ordinal in its word: ordinal 70 lies in word 1 with bits = 6, so the
  // mask is 63 and covers 64 to 69.
  if (bits > 0) count += std::popcount(m_words[word] & ((quint64(1) << bits) - 1));
  return count;
}

qint64 OrdinalSet::nth(qint64 n) const {
  // The last block that starts at or below n, then its words.
  const auto after = std::upper_bound(m_blockCounts.begin(), m_blockCounts.end(), n);
  // An empty block has the same count as the block after it; upper_bound passes them all, so the
  // last one, which holds the ordinal, is chosen.
  const size_t block = size_t(after - m_blockCounts.begin()) - 1;
  qint64 left = n - m_blockCounts[block];
  for (size_t w = block * kWordsPerBlock; w < m_words.size(); ++w) {
    quint64 bits = m_words[w];
    const int here = std::popcount(bits);
    if (left >= here) {
      left -= here;
      continue;
    }
    for (; left > 0; --left) bits &= bits - 1;  // drop the lowest set bits
    return qint64(w) * 64 + std::countr_zero(bits);
  }
  return -1;
}

}  // namespace dbf
