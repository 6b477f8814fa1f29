#pragma once

#include "platform/sheet/sheet_writer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

// An XlsxStream written on a thread of its own, so whoever makes the rows
// goes on making the next ones while the sheet is written. Rows are handed
// over in batches through a short queue: a caller faster than the writer
// waits for room, and the rows held at once stay few.
//
//   sheet::ThreadedXlsxWriter writer(path, kinds);  // IoError at once when path cannot be written
//   for (...) writer.addRow(cells);
//   writer.complete([&](int written) { ...show written... });
//
// A failure of the writing thread (IoError, or InvalidArgument for a row
// the sheet cannot hold) ends the writing; the next addRow() or complete()
// throws it in the caller's thread. A writer destroyed before complete()
// returned (the caller stopped, or failed) stops its thread and removes
// its temporary file; the target stays as it was.
//
// Made and used by one thread; the workbook belongs to the writing thread.
namespace sheet {

class XlsxStream;

class ThreadedXlsxWriter {
 public:
  // The cells are written as XlsxStream writes them for kinds.
  explicit ThreadedXlsxWriter(const QString& path, ColumnKinds kinds = {});
  ~ThreadedXlsxWriter();
  ThreadedXlsxWriter(const ThreadedXlsxWriter&) = delete;
  ThreadedXlsxWriter& operator=(const ThreadedXlsxWriter&) = delete;

  // Queues the row (the next sheet row); waits while the queue is full.
  void addRow(QStringList cells);
  // Rows written to the file so far.
  int rowsWritten() const { return m_written.load(std::memory_order_relaxed); }
  // Hands over the last rows and waits until every row is written and the
  // file has the target's name. progress, when given, is called in the
  // caller's thread about every 50 ms with the rows written so far, and at
  // the end; it is for showing them and must not throw.
  void complete(const WriteProgress& progress = {});

 private:
  using Batch = QList<QStringList>;

  void run();
  void hand(Batch batch);
  void throwFailure();

  std::unique_ptr<XlsxStream> m_stream;  // the writing thread's once it runs
  Batch m_batch;                         // the caller's rows not yet handed over
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Batch> m_queue;
  bool m_ended = false;      // no more rows come
  bool m_abandoned = false;  // stop and write nothing
  bool m_done = false;       // the file has its name
  std::exception_ptr m_failure;
  std::atomic<bool> m_failed{false};
  std::atomic<int> m_written{0};
  std::thread m_thread;
};

}  // namespace sheet
