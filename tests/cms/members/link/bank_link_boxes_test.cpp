// The bank link's messages reach the OK box on the user-interface thread,
// also from a channel running on a worker thread.
#include "cms/members/link/bank_link_boxes.h"
#include "foundation/widgets/message_boxes.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

TEST(BankLinkBoxesTest, AWorkerThreadsMessageIsShownOnTheInterfaceThread) {
  QList<std::pair<QString, QThread*>> shown;
  // The answerer captures shown by reference, so the previous one has to be back in place before
  // this test returns.
  const MessageBoxAnswerer previous = installMessageBoxAnswerer([&](MessageBoxKind, const QString& message) {
    shown.append({message, QThread::currentThread()});
    return true;
  });
  const BankLinkNotifier notify = bankLinkBoxes();
  notify(QStringLiteral("2.서버 접속에 실패하였습니다."));
  std::atomic<bool> done = false;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    notify(QStringLiteral("Data Send Error"));
    done = true;
  }));
  worker->start();
  // This wait keeps processing the interface thread's events, so the worker's message can be
  // delivered here. Blocking in worker->wait() first would hold that delivery up.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
  // The thread must have finished before unique_ptr destroys its QThread object.
  worker->wait();
  installMessageBoxAnswerer(previous);

  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].first, QStringLiteral("2.서버 접속에 실패하였습니다."));
  EXPECT_EQ(shown[1].first, QStringLiteral("Data Send Error"));
  for (const auto& [message, thread] : shown) EXPECT_EQ(thread, qApp->thread());
}
