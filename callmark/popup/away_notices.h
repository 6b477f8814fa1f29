#pragma once

#include <QString>

#include <deque>
#include <functional>

// The away notices of calls (a text to the user's mobile for each call
// while away), sent one at a time in the order the calls came. A send may
// wait for its provider with the event loop running, and a call that
// comes meanwhile adds its notice then: it goes after the one being sent,
// never into it, so none is refused for another under way. Each notice is
// sent once; a failure is told and the next one goes on.
//
// User-interface thread only.
class AwayNotices {
 public:
  // A notice's send: empty when it went, else why not.
  using Send = std::function<QString()>;

  explicit AwayNotices(std::function<void(const QString& failure)> told) : m_told(std::move(told)) {}

  // Queues send; unless a send is under way, sends the queue now, each in
  // turn, those added meanwhile included.
  void add(Send send);
  // Notices waiting behind the one being sent.
  qsizetype waiting() const { return qsizetype(m_queue.size()); }
  bool isSending() const { return m_sending; }

 private:
  std::function<void(const QString& failure)> m_told;
  std::deque<Send> m_queue;
  bool m_sending = false;
};
