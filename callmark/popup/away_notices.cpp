/*
 * Only the outermost add sends: one made during a send just queues, and Done clears m_sending even
 * when a send throws.
 */
#include "callmark/popup/away_notices.h"

#include <utility>

void AwayNotices::add(Send send) {
  m_queue.push_back(std::move(send));
  if (m_sending) return;
  m_sending = true;
  struct Done {
    bool& sending;
    ~Done() { sending = false; }
  } done{m_sending};
  while (!m_queue.empty()) {
    const Send next = std::move(m_queue.front());
    m_queue.pop_front();
    if (const QString failure = next(); !failure.isEmpty() && m_told) m_told(failure);
  }
}
