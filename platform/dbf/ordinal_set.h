#pragma once

#include <QtGlobal>

#include <vector>

namespace dbf {

// A set of ordinals (0, 1, 2, ...) added in rising order, one bit each, with
// a count kept every 512, so that a grid's positions under a filter cost
// one bit per row of memory and few steps: how many come before an
// ordinal, and which one is the n-th. Not thread-safe.
class OrdinalSet {
 public:
  void clear();
  // Adds ordinal, which must be above every ordinal added so far.
  void add(qint64 ordinal);
  qint64 size() const { return m_size; }
  // How many ordinals of the set are below ordinal.
  qint64 countBelow(qint64 ordinal) const;
  // The ordinal of rank n (0-based); n < size().
  qint64 nth(qint64 n) const;

 private:
  static constexpr int kWordsPerBlock = 8;
  std::vector<quint64> m_words;
  std::vector<qint64> m_blockCounts;  // ordinals in the blocks before each
  qint64 m_size = 0;
};

}  // namespace dbf
