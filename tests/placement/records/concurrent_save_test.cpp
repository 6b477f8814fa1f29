// Two PCs saving new job seekers at the same moment, each proposing the
// next code and saving it: every record lands, each under a code of its
// own, read back through python3-dbf.
#include "tests/placement/records/records_fixture.h"

#include "tests/support/line_worker.h"

namespace {

// A PC saving count new job seekers under name once told to go.
class SavingWorker : public LineWorker {
 public:
  SavingWorker(const QString& dataFolder, const QString& name, int count)
      : LineWorker(QStringLiteral(LEDGER_WORKER_PATH), {dataFolder, name, QString::number(count)}) {}
  void go() { send(QStringLiteral("go")); }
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
