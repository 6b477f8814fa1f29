/*
 * Times how long one record stays unchanged across judge() calls; a change, even to no record,
 * restarts the count and yields Answers.
 */
#include "callmark/carriers/holder_judgement.h"

HolderJudgement::HolderJudgement(QString self, Patience patience) : m_self(std::move(self)), m_patience(patience) {}

HolderJudgement::Verdict HolderJudgement::judge(const SessionMarkReading& reading, Clock::time_point began,
                                                Clock::time_point ended) {
  const bool anotherHolds = reading.record && reading.record->state == SessionRecord::State::Holding &&
                            reading.record->holder != m_self;
  if (!m_read || reading.record != m_record) {
    m_read = true;
    m_record = reading.record;
    m_since = ended;
    // Stays set once true: if a seen holder's mark later disappears and nothing follows, the
    // verdict is Stopped, not NoneMarked.
    m_sawHolder = m_sawHolder || anotherHolds;
    return Verdict::Answers;
  }
  const auto patience = anotherHolds && reading.holderRuns ? m_patience.stopped : m_patience.gone;
  if (began - m_since < patience) return Verdict::Answers;
  return m_sawHolder ? Verdict::Stopped : Verdict::NoneMarked;
}
