#include "tests/callmark/callmark_fixture.h"
#include "tests/support/program_start.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <signal.h>

namespace {

class SingleInstanceTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();  // so the first start comes up without a message
  }

  QString runtimeFolder() const { return QDir(home()).filePath(QStringLiteral("runtime")); }

  // A callmark of this session: its own runtime folder, no display.
  void prepare(QProcess& process) const {
    QProcessEnvironment environment = environmentApartFromTheUser(home());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("callmark.instance.info=true"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(CALLMARK_PROGRAM));
  }

  bool listening() const {
    QDirIterator entries(runtimeFolder(), {QStringLiteral("callmark-*")}, QDir::System | QDir::Files);
    return entries.hasNext();
  }
};

// Reads process's standard error until it holds text or ms pass; what it read.
QByteArray errorOutputUntil(QProcess& process, const char* text, int ms) {
  QByteArray told;
  QElapsedTimer waited;
  waited.start();
  while (!told.contains(text) && waited.elapsed() < ms) {
    process.waitForReadyRead(100);
    told += process.readAllStandardError();
  }
  return told;
}

// The start table: a second start raises the first and ends quietly when
// the first answers; when the first is stopped (a signal suspended it: it
// would never answer, holding the lock and the ports), the second ends it,
// says so and takes its place at once; when the holder of the lock does not
// answer otherwise (a process the kernel holds while a share stalls; here
// this test, which holds the lock and listens nowhere), the second waits,
// says so, and takes its place once it lets go, so the PC is never left
// without callmark. A third start then raises the second.
TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstOrTakesThePlaceOfOneThatDoesNotAnswer) {
  enum class First { Answers, Stopped, HeldInTheKernel };
  const struct {
    const char* what;
    First first;
  } cases[] = {
      {"the first answers", First::Answers},
      {"the first stopped", First::Stopped},
      {"the lock's holder does not answer, then lets go", First::HeldInTheKernel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The socket an earlier case's program left would pass for listening.
    for (const QString& left : QDir(runtimeFolder()).entryList({QStringLiteral("callmark-*")}, QDir::System | QDir::Files))
      QFile::remove(runtimeFolder() + u'/' + left);
    QProcess first;
    QLockFile held(runtimeFolder() + QStringLiteral("/callmark.lock"));
    if (c.first == First::HeldInTheKernel) {
      QDir().mkpath(runtimeFolder());
      ASSERT_TRUE(held.tryLock(0));
    } else {
      prepare(first);
      first.start();
      ASSERT_TRUE(first.waitForStarted());
      QElapsedTimer started;
      started.start();
      while (!listening() && started.elapsed() < 20'000) QThread::msleep(20);
      ASSERT_TRUE(listening());
      if (c.first == First::Stopped) ::kill(pid_t(first.processId()), SIGSTOP);
    }

    QProcess second;
    prepare(second);
    second.start();
    switch (c.first) {
      case First::Answers: {
        ASSERT_TRUE(second.waitForFinished(5'000)) << "the second start waited instead of ending";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardError().isEmpty());
        const QByteArray told = errorOutputUntil(first, "a later start asked for the strip", 5'000);
        EXPECT_TRUE(told.contains("a later start asked for the strip")) << told.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
        continue;
      }
      case First::Stopped: {
        const QByteArray told = errorOutputUntil(second, "runs in its place", 15'000);
        EXPECT_TRUE(told.contains("is stopped; this start ended it")) << told.toStdString();
        EXPECT_TRUE(told.contains("runs in its place")) << told.toStdString();
        EXPECT_TRUE(first.waitForFinished(5'000)) << "the stopped one still runs";
        // The call window's status line says so (and the event log with it).
        const QByteArray shown = told + errorOutputUntil(second, "멈춰 있어", 15'000);
        EXPECT_TRUE(shown.contains("멈춰 있어 응답하지 않으므로, 그 프로그램을 끝내고 대신 시작했습니다")) << shown.toStdString();
        break;
      }
      case First::HeldInTheKernel: {
        const QByteArray waiting = errorOutputUntil(second, "does not answer", 15'000);
        EXPECT_TRUE(waiting.contains("does not answer")) << waiting.toStdString();
        EXPECT_FALSE(second.waitForFinished(2'000)) << "the second start ended, leaving the PC without callmark";
        held.unlock();  // as a stalled share lets go at last
        const QByteArray tookOver = errorOutputUntil(second, "runs in its place", 15'000);
        EXPECT_TRUE(tookOver.contains("runs in its place")) << tookOver.toStdString();
        break;
      }
    }
    EXPECT_EQ(second.state(), QProcess::Running);
    // It listens now: a third start raises it and ends.
    QProcess third;
    prepare(third);
    third.start();
    EXPECT_TRUE(third.waitForFinished(10'000)) << "the third start waited instead of ending";
    second.kill();
    second.waitForFinished();
  }
}

}  // namespace
