#include "tests/cms/members/approval/approval_fixture.h"
#include "tests/cms/members/approval/new_members.h"
#include "tests/support/run_program.h"

using namespace cms_service;

namespace {

class LargeSendTest : public ApprovalTest {
 protected:
  // One send of the date in a child process that may hold at most 1,024
  // files open, a desktop's usual limit: what it answered, its first line
  // "outcome N rows M".
  static QStringList sendWithinADesktopsOpenFiles() {
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(BANK_SEND_WORKER_PATH), {kDate, QStringLiteral("1024")});
    if (!finishedProgram(worker)) return {};
    return QString::fromUtf8(worker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  }

  // The D records connection conn carried.
  int dataRecords(int conn) {
    int count = 0;
    for (const Frame& frame : frames(conn)) count += frame.payload.startsWith('D') ? 1 : 0;
    return count;
  }
};

// An office registering 2,000 new members at once: the bank refuses the
// first file whole, and the date's retry clears the failed day and sends
// every member again; each run within the open files of a desktop, as a
// send that held a file per member never was.
TEST_F(LargeSendTest, TwoThousandNewMembersGoWithinADesktopsOpenFilesAndAgainAfterARefusal) {
  constexpr int kMembers = 2000;
  appendNewMembers(dataFolder(), kMembers);
  startService({dialogue(kMembers + 2, {reply('H', 'N', QStringLiteral("건수오류"))}),
                dialogue(kMembers + 2, {reply('H', 'Y'), reply('T', 'Y')})});

  const QStringList refused = sendWithinADesktopsOpenFiles();
  ASSERT_FALSE(refused.isEmpty());
  EXPECT_EQ(refused.first(), QStringLiteral("outcome -7 rows 2000")) << refused.join(u'\n').toStdString();
  EXPECT_EQ(dataRecords(1), kMembers);
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", "SLCMS21"), QStringList(kMembers, QStringLiteral("+N1")));

  const QStringList sent = sendWithinADesktopsOpenFiles();
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_EQ(sent.first(), QStringLiteral("outcome 0 rows 2000")) << sent.join(u'\n').toStdString();
  EXPECT_EQ(dataRecords(2), kMembers);
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", "SLCMS21"), QStringList(kMembers, QStringLiteral("+N2")));
  // The failed day's rows went with its clearing: the day holds the second
  // file's rows alone.
  EXPECT_EQ(dayAsPeerReads({"DMEM11"}).count(QStringLiteral("+23")), kMembers);
  EXPECT_TRUE(openRequests().isEmpty()) << openRequests().mid(0, 5).join(u' ').toStdString();
}

}  // namespace
