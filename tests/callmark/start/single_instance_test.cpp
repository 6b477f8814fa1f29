#include "tests/callmark/callmark_fixture.h"
#include "tests/support/program_start.h"

#include <QDirIterator>
#include <QElapsedTimer>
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
// the first answers; when the first does not answer (stopped, as a process
// the kernel holds while a share stalls), the second waits, says so, and
// takes its place once it ends, so the PC is never left without callmark.
TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstOrTakesThePlaceOfOneThatDoesNotAnswer) {
  const struct {
    const char* what;
    bool firstStopped;
  } cases[] = {
      {"the first answers", false},
      {"the first does not answer, then ends", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The socket an earlier case's program left would pass for listening.
    for (const QString& left : QDir(runtimeFolder()).entryList({QStringLiteral("callmark-*")}, QDir::System | QDir::Files))
      QFile::remove(runtimeFolder() + u'/' + left);
    QProcess first;
    prepare(first);
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer started;
    started.start();
    while (!listening() && started.elapsed() < 20'000) QThread::msleep(20);
    ASSERT_TRUE(listening());
    if (c.firstStopped) ::kill(pid_t(first.processId()), SIGSTOP);

    QProcess second;
    prepare(second);
    second.start();
    if (!c.firstStopped) {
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
    const QByteArray waiting = errorOutputUntil(second, "does not answer", 15'000);
    EXPECT_TRUE(waiting.contains("does not answer")) << waiting.toStdString();
    EXPECT_FALSE(second.waitForFinished(2'000)) << "the second start ended, leaving the PC without callmark";
    first.kill();  // ends even while stopped, as a stalled share lets go at last
    first.waitForFinished();
    const QByteArray tookOver = errorOutputUntil(second, "runs in its place", 15'000);
    EXPECT_TRUE(tookOver.contains("runs in its place")) << tookOver.toStdString();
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
