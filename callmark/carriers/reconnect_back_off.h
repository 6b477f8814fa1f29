#pragma once

#include <algorithm>
#include <chrono>

// The waits between attempts to reach what went away (a carrier bridge,
// the data folder): kFirst, doubled after each attempt up to kLongest, and
// kFirst again once it answers. Plain value.
class ReconnectBackOff {
 public:
  static constexpr std::chrono::milliseconds kFirst{1000};
  static constexpr std::chrono::milliseconds kLongest{30000};

  std::chrono::milliseconds next() {
    const std::chrono::milliseconds wait = m_next;
    m_next = std::min(m_next * 2, kLongest);
    return wait;
  }
  void reset() { m_next = kFirst; }

 private:
  std::chrono::milliseconds m_next = kFirst;
};
