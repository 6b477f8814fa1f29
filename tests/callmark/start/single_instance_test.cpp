#include "tests/callmark/callmark_fixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class SingleInstanceTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();  // so the first start comes up without a message
    ASSERT_TRUE(QDir().mkpath(runtimeFolder()));
    QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString runtimeFolder() const { return root() + QStringLiteral("/runtime"); }

  // A callmark of this session: its own runtime folder, no display.
  void prepare(QProcess& process) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PLACEON_HOME"), home());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("callmark.instance.info=true"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(CALLMARK_PROGRAM));
  }

  bool listening() const {
    QDirIterator entries(runtimeFolder(), {QStringLiteral("callmark-*")}, QDir::System | QDir::Files);
    return entries.hasNext();
  }
};

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstAndEndsQuietly) {
  QProcess first;
  prepare(first);
  first.start();
  ASSERT_TRUE(first.waitForStarted());
  QElapsedTimer started;
  started.start();
  while (!listening() && started.elapsed() < 20'000) QThread::msleep(20);
  ASSERT_TRUE(listening());

  QProcess second;
  prepare(second);
  second.start();
  ASSERT_TRUE(second.waitForFinished(5'000)) << "the second start waited instead of ending";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardError().isEmpty());

  QByteArray told;
  QElapsedTimer waited;
  waited.start();
  while (!told.contains("a later start asked for the strip") && waited.elapsed() < 5'000) {
    first.waitForReadyRead(100);
    told += first.readAllStandardError();
  }
  EXPECT_TRUE(told.contains("a later start asked for the strip")) << told.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished();
}

}  // namespace
