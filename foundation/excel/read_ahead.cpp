#include "foundation/excel/read_ahead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kRowsPerBatch = 64;
constexpr std::size_t kBatchesAhead = 32;

using RowBatch = std::vector<std::pair<int, QStringList>>;

// The batches between the reading thread and the visitor.
class RowQueue {
 public:
  // false once the visitor stopped: the reader ends.
  bool push(RowBatch batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || m_batches.size() < kBatchesAhead; });
    if (m_stopped) return false;
    m_batches.push_back(std::move(batch));
    m_changed.notify_all();
    return !m_stopped;
  }
  // The next batch; false when the reader has ended and every batch was taken.
  bool pop(RowBatch& batch) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ended || !m_batches.empty(); });
    if (m_batches.empty()) return false;
    batch = std::move(m_batches.front());
    m_batches.pop_front();
    m_changed.notify_all();
    return true;
  }
  void end(std::exception_ptr failure) {
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_failure = std::move(failure);
    m_changed.notify_all();
  }
  void stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
  }
  std::exception_ptr failure() {
    std::lock_guard lock(m_mutex);
    return m_failure;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<RowBatch> m_batches;
  bool m_stopped = false;
  bool m_ended = false;
  std::exception_ptr m_failure;
};

void readInto(const SheetRows& source, RowQueue& queue) {
  std::exception_ptr failure;
  RowBatch batch;
  bool open = true;
  try {
    source([&](int row, const QStringList& cells) {
      batch.emplace_back(row, cells);
      if (batch.size() < kRowsPerBatch) return true;
      open = queue.push(std::exchange(batch, {}));
      return open;
    });
  } catch (...) {
    failure = std::current_exception();
  }
  // The rows read before the end, or before a failure, reach the visitor.
  if (open && !batch.empty()) queue.push(std::move(batch));
  queue.end(failure);
}

}  // namespace

SheetRows readAhead(const SheetRows& source) {
  return [source](const sheet::RowVisitor& visit) {
    RowQueue queue;
    std::thread reader(readInto, std::cref(source), std::ref(queue));
    // However the visiting ends, the reader is stopped and waited for.
    struct Join {
      RowQueue& queue;
      std::thread& reader;
      ~Join() {
        queue.stop();
        reader.join();
      }
    } join{queue, reader};
    RowBatch batch;
    while (queue.pop(batch))
      for (const auto& [row, cells] : batch)
        if (!visit(row, cells)) return;
    if (std::exception_ptr failure = queue.failure()) std::rethrow_exception(failure);
  };
}
