#pragma once

#include "callmark/carriers/session_mark.h"

#include <QString>

#include <chrono>

// Whether the program that took a carrier account's session still answers,
// judged by the program whose session it took, from the account's mark
// (session_mark.h) read again and again. A holder that answers writes a new
// beat every moment; one that does not leaves the same record standing:
//  - Stopped: a program was seen holding the account in the mark since the
//    session was taken, and its record has stood still for `stopped` while
//    its process holds the holder's lock (stopped, or its data folder
//    stalls), or for `gone` while none holds it (it was killed or ended);
//  - NoneMarked: no program marked the account since (the one that took the
//    session stopped before it could, or marks in another data folder, or
//    is of an earlier version), and the record has stood still for `gone`.
//
// A record stands still only between readings that both saw it: the time
// counts from the end of the first reading that saw it (it was there then
// or earlier) to the start of the latest (it is there then or later), so a
// reading that hangs in a stalled share never makes a record look old.
// Readings that fail give no judgement at all: a watcher that cannot see
// the share takes nothing back. Plain value; times are the watcher's steady
// clock, never the wall clocks of the PCs.
class HolderJudgement {
 public:
  using Clock = std::chrono::steady_clock;
  struct Patience {
    std::chrono::milliseconds stopped{5000};
    std::chrono::milliseconds gone{3000};
  };
  enum class Verdict { Answers, Stopped, NoneMarked };

  // self: the holder number of the watcher's own last session.
  HolderJudgement(QString self, Patience patience);

  Verdict judge(const SessionMarkReading& reading, Clock::time_point began, Clock::time_point ended);

 private:
  QString m_self;
  Patience m_patience;
  bool m_read = false;
  std::optional<SessionRecord> m_record;  // as the latest reading saw it
  Clock::time_point m_since;              // when that record was first seen
  bool m_sawHolder = false;               // another program marked the account since the watch began
};
