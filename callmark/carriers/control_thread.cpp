/*
 * Passes work between two threads by queuing it on m_worker, which lives on the worker thread, or
 * on m_owner, which stays where the object was made.
 */
#include "callmark/carriers/control_thread.h"

#include <QEventLoop>
#include <QMetaObject>

ControlThread::ControlThread() {
  m_thread.setObjectName(QStringLiteral("carrier controls"));
  m_worker.moveToThread(&m_thread);
  m_thread.start();
}

ControlThread::~ControlThread() {
  m_thread.quit();
  // quit() only ends the event loop, and a QThread destroyed while still running aborts the
  // program.
  m_thread.wait();
}

void ControlThread::run(const std::function<void()>& work) {
  QEventLoop loop;
  QMetaObject::invokeMethod(
      &m_worker,
      [&work, &loop] {
        work();
        // The loop is the caller's: it ends in the caller's thread.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  // A quit posted before exec() starts waits in this thread's queue, so quick work is not missed.
  loop.exec();
}

void ControlThread::post(std::function<void()> work) {
  QMetaObject::invokeMethod(&m_worker, std::move(work), Qt::QueuedConnection);
}

void ControlThread::runBlocking(const std::function<void()>& work) {
  QMetaObject::invokeMethod(&m_worker, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

void ControlThread::toOwner(std::function<void()> work) {
  QMetaObject::invokeMethod(&m_owner, std::move(work), Qt::QueuedConnection);
}
