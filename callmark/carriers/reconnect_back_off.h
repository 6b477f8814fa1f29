#pragma once

#include <algorithm>
#include <chrono>

// The waits between attempts to reach what went away (a carrier bridge,
// the data folder): kFirst, doubled after each attempt up to the longest
// wait, and kFirst again once it answers. Plain value.
class ReconnectBackOff {
 public:
  static constexpr std::chrono::milliseconds kFirst{1000};
  // A carrier's bridge is asked no more often than this.
  static constexpr std::chrono::milliseconds kLongest{30000};

  explicit ReconnectBackOff(std::chrono::milliseconds longest = kLongest) : m_longest(longest) {}

  std::chrono::milliseconds next() {
    const std::chrono::milliseconds wait = m_next;
    m_next = std::min(m_next * 2, m_longest);
    return wait;
  }
  void reset() { m_next = kFirst; }

 private:
  std::chrono::milliseconds m_longest;
  std::chrono::milliseconds m_next = kFirst;
};
