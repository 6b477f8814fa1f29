// Two PCs saving new job seekers at the same moment, each proposing the
// next code and saving it: every record lands, each under a code of its
// own, read back through python3-dbf.
#include "tests/placement/records/records_fixture.h"

#include <QProcess>

namespace {

class SavingWorker {
 public:
  SavingWorker(const QString& dataFolder, const QString& name, int count) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(LEDGER_WORKER_PATH), {dataFolder, name, QString::number(count)});
    EXPECT_TRUE(m_process.waitForStarted(kTimeoutMs));
  }
  ~SavingWorker() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kTimeoutMs)) m_process.kill();
  }

  // Written at once: QProcess sends only while its caller waits on it.
  void go() {
    m_process.write("go\n");
    EXPECT_TRUE(m_process.waitForBytesWritten(kTimeoutMs));
  }
  QString nextLine() {
    while (!m_process.canReadLine())
      if (!m_process.waitForReadyRead(kTimeoutMs)) return {};
    return QString::fromUtf8(m_process.readLine()).trimmed();
  }

 private:
  static constexpr int kTimeoutMs = 120'000;
  QProcess m_process;
};

using ConcurrentSaveTest = RecordsFolderTest;

TEST_F(ConcurrentSaveTest, TwoProcessesSavingAtOnceEndWithARowAndACodeEach) {
  constexpr int kEach = 40;
  SavingWorker first(dataFolder(), QStringLiteral("A"), kEach);
  SavingWorker second(dataFolder(), QStringLiteral("B"), kEach);
  ASSERT_EQ(first.nextLine(), QStringLiteral("ready"));
  ASSERT_EQ(second.nextLine(), QStringLiteral("ready"));
  first.go();
  second.go();
  EXPECT_EQ(first.nextLine(), QStringLiteral("done"));
  EXPECT_EQ(second.nextLine(), QStringLiteral("done"));

  const QStringList codes = rowsAsPeerReads("ILM.DBF", "ILM01");
  const QStringList names = rowsAsPeerReads("ILM.DBF", "ILM03");
  EXPECT_EQ(codes.size(), 2 * kEach);
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 2 * kEach) << codes.join(u' ').toStdString();
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 2 * kEach);
  EXPECT_FALSE(codes.join(QString()).contains(u'-'));  // none deleted
  EXPECT_EQ(auditRows().size(), 2 * kEach);
}

}  // namespace
