#pragma once

#include "callmark/carriers/reconnect_back_off.h"

#include <chrono>

// When the calls waiting in the spool are written into the log next, after
// a try (CallRecorder::writeSpooled): at once while a slice was written and
// calls still wait; after a short pause while another PC holds the log
// (its slice, or a PC stopped while it held a lock), growing to
// kLongestTurnPause while the same hold lasts; after a failure of the data
// folder, a wait growing from ReconnectBackOff::kFirst to kLongestRetry,
// short enough that a folder back from an outage, however long, takes its
// calls within seconds. A write that succeeds starts both waits afresh.
// Plain value.
class SpoolWriteSchedule {
 public:
  enum class Outcome { Written, WaitsItsTurn, Failed };

  static constexpr std::chrono::milliseconds kTurnPause{100};
  static constexpr std::chrono::milliseconds kLongestTurnPause{1000};
  static constexpr std::chrono::milliseconds kLongestRetry{4000};

  // The wait before the next try after one that came out so.
  std::chrono::milliseconds next(Outcome outcome) {
    switch (outcome) {
      case Outcome::Written:
        reset();
        return std::chrono::milliseconds(0);
      case Outcome::WaitsItsTurn: {
        m_retry.reset();
        const std::chrono::milliseconds pause = m_turnPause;
        m_turnPause = std::min(m_turnPause * 2, kLongestTurnPause);
        return pause;
      }
      case Outcome::Failed:
        m_turnPause = kTurnPause;
        return m_retry.next();
    }
    return std::chrono::milliseconds(0);
  }
  void reset() {
    m_turnPause = kTurnPause;
    m_retry.reset();
  }

 private:
  std::chrono::milliseconds m_turnPause = kTurnPause;
  ReconnectBackOff m_retry{kLongestRetry};
};
