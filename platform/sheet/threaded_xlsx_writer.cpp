/*
 * Passes rows from the caller to a writing thread through a bounded queue guarded by m_mutex. The
 * caller fills m_batch without locking, and run() writes each batch after releasing the lock. Both
 * sides wait on m_changed, so each wait tests its own condition.
 */
#include "platform/sheet/threaded_xlsx_writer.h"

#include "platform/sheet/xlsx_stream.h"

#include <chrono>
#include <utility>

namespace sheet {
namespace {

constexpr qsizetype kBatchRows = 512;
constexpr size_t kQueuedBatches = 8;
constexpr std::chrono::milliseconds kProgressPace{50};

}  // namespace

// m_thread is declared last, so everything run() uses is initialised before the thread starts.
ThreadedXlsxWriter::ThreadedXlsxWriter(const QString& path, ColumnKinds kinds)
    : m_stream(std::make_unique<XlsxStream>(path, std::move(kinds))), m_thread([this] { run(); }) {
  m_batch.reserve(kBatchRows);
}

ThreadedXlsxWriter::~ThreadedXlsxWriter() {
  {
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

void ThreadedXlsxWriter::run() {
  try {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_abandoned || m_ended || !m_queue.empty(); });
        if (m_abandoned) break;
        // The wait ended on an empty queue without abandonment, so m_ended must be set; batches
        // still queued at the end are written first.
        if (m_queue.empty()) {  // every row is written
          lock.unlock();
          m_stream->complete();
          lock.lock();
          m_done = true;
          break;
        }
        batch = std::move(m_queue.front());
        m_queue.pop_front();
      }
      m_changed.notify_all();  // room in the queue
      // m_abandoned is not looked at inside a batch, so the destructor can wait for up to 512
      // rows.
      for (const QStringList& row : batch) {
        m_stream->addRow(row);
        m_written.fetch_add(1, std::memory_order_relaxed);
      }
    }
  } catch (...) {
    std::lock_guard lock(m_mutex);
    m_failure = std::current_exception();
    m_failed = true;
  }
  m_stream.reset();  // an unfinished workbook takes its temporary file with it
  m_changed.notify_all();
}

void ThreadedXlsxWriter::throwFailure() {
  std::lock_guard lock(m_mutex);
  if (m_failure) std::rethrow_exception(m_failure);
}

void ThreadedXlsxWriter::hand(Batch batch) {
  std::unique_lock lock(m_mutex);
  // At most 8 × 512 = 4096 rows are queued. After a failure nobody empties the queue, so m_failure
  // must end this wait too.
  m_changed.wait(lock, [this] { return m_failure || m_queue.size() < kQueuedBatches; });
  if (m_failure) std::rethrow_exception(m_failure);
  m_queue.push_back(std::move(batch));
  lock.unlock();
  m_changed.notify_all();
}

void ThreadedXlsxWriter::addRow(QStringList cells) {
  // The relaxed read spares a lock per row; throwFailure() takes the mutex before touching
  // m_failure.
  if (m_failed.load(std::memory_order_relaxed)) throwFailure();
  m_batch.append(std::move(cells));
  if (m_batch.size() < kBatchRows) return;
  hand(std::exchange(m_batch, {}));
  m_batch.reserve(kBatchRows);
}

void ThreadedXlsxWriter::complete(const WriteProgress& progress) {
  if (!m_batch.isEmpty()) hand(std::exchange(m_batch, {}));
  std::unique_lock lock(m_mutex);
  m_ended = true;
  m_changed.notify_all();
  while (!m_changed.wait_for(lock, kProgressPace, [this] { return m_done || m_failure; })) {
    // Unlocked so that a slow callback does not hold up the writing thread.
    lock.unlock();
    if (progress) progress(rowsWritten());
    lock.lock();
  }
  if (m_failure) std::rethrow_exception(m_failure);
  lock.unlock();
  if (progress) progress(rowsWritten());
}

}  // namespace sheet
