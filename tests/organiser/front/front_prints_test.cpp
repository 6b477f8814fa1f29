// The log's two prints: the list report to the text target against golden
// files for both shipped templates, and the receipt's bytes written to the
// device set as LPT1 (a plain file, and a pseudo-terminal read at its far
// end) against a golden byte file.
#include "organiser/front/front_prints.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/organiser/front/front_fixture.h"
#include "tests/support/scripted_report_jobs.h"

#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Compares what the log's list and receipt reports put out with expected bytes. SetUp puts the
// shipped templates and three entries in the data folder and leaves the log open in the shared
// table, which a report reads through its DataSet pointer. A test that prints queues a scripted
// job before it calls Print; for receipts it also sets the port and moves the table to the row
// where the scope begins. One test skips all this and gives frontReceiptBytes its template lines
// and values directly.
class FrontPrintsTest : public FrontFolderTest {
 protected:
  void SetUp() override {
    FrontFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
    // A template that can't be copied is a fatal failure here, so the test body doesn't run and
    // fail later on a puzzling difference from the golden file.
    for (const char* name : {"SLPRT#F1.txt", "SLPRT#F2.txt", "SLPRT#L1.TXT"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_TEMPLATES_DIR "/") + QLatin1String(name),
                              dataFolder() + QStringLiteral("/sys/") + QLatin1String(name)));
    QStringList memo;
    // Each memo line carries its own number, so a test can tell which lines were printed, repeated
    // or dropped.
    for (int line = 1; line <= 10; ++line) memo << QStringLiteral("메모 %1번째 줄").arg(line);
    // This entry fills both lines of the second layout and is the one in the golden receipt. The
    // other two leave most fields empty.
    addEntry("2024.03.04", "09:30", "김상담",
             {{"SLFRONT04", "홍길동"}, {"SLFRONT10", "        17"}, {"SLFRONT05", "02  -555-0001"},
              {"SLFRONT12", "010-1234-5678"}, {"SLFRONT06", "이력서 작성 문의"}, {"SLFRONT11", "방문"},
              {"SLFRONT13", "재방문 예정"}, {"SLFRONT07", "2024.03.05"}, {"SLFRONT08", "10:00"},
              {"SLFRONT09", "박처리"}, {"SLFRONT77", "완료"}, {"SLFRONT88", memo.join(QStringLiteral("\r\n"))}});
    addEntry("2024.03.05", "14:00", "이상담", {{"SLFRONT04", "이영희"}, {"SLFRONT12", "010-9876-5432"},
                                               {"SLFRONT06", "구인 등록"}, {"SLFRONT88", "한 줄 메모"}});
    addEntry("2024.03.06", "11:15", "김상담", {{"SLFRONT04", "O'Brien"}, {"SLFRONT06", "문의"}});
    openLog(table);
  }

  static QString golden(const char* name) { return QStringLiteral(ORGANISER_TESTS_DIR "/front/golden/") + QLatin1String(name); }

  // Returns the raw bytes of the text file. Today is fixed, so the output doesn't change with the
  // day the test runs, and linesPerPage sets where the pages break.
  QByteArray printList(const QString& form, int linesPerPage) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.linesPerPage = linesPerPage;
    job.textFileName = root() + QStringLiteral("/list.txt");
    jobs.queue(job);
    TSLPrt3F report;
    report.DataSet = &table;
    report.Form = form;
    report.Today = QDate(2024, 3, 7);
    EXPECT_TRUE(report.Print(QStringLiteral("상담관리대장")));
    return bytesOf(job.textFileName);
  }

  static void setPort(const QString& path) {
    ini::writeValues(perPcSettingsFile(QStringLiteral("SLUSER.INI")), {{QStringLiteral("PORTS"), QStringLiteral("LPT1"), path}});
  }

  // The scope decides which rows get a receipt, counted from the table's current row. The tests
  // read the bytes from the port, not from this text file.
  void queueReceipts(const QString& scope) {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.scope = scope;
    job.textFileName = root() + QStringLiteral("/unused.txt");
    jobs.queue(job);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
  dbf::Table table;
};

TEST_F(FrontPrintsTest, TheFirstLayoutCarriesALongMemoOnAndBreaksPages) {
  // One entry to the first page: the ten-line memo goes on from line 7 below
  // its entry, never repeating line 6.
  const QByteArray printed = printList(QStringLiteral("1"), 30);
  EXPECT_EQ(printed, bytesOf(golden("front_list_first.txt")));
  const QString text = cp949::decode(printed);
  EXPECT_EQ(text.count(QStringLiteral("메모 6번째 줄")), 1);
  EXPECT_EQ(text.count(QStringLiteral("메모 10번째 줄")), 1);
}

// The byte column at which text starts in the printed line, or -1.
int frontPrintsColumnOf(const QByteArray& line, const char* text) {
  // The text is encoded first because the print is CP949. A Hangul syllable takes two bytes there
  // and two columns in a fixed-width print, so byte offsets can be compared as columns.
  return static_cast<int>(line.indexOf(cp949::encode(QString::fromUtf8(text))));
}

TEST_F(FrontPrintsTest, TheSecondLayoutPutsEachCaptionOverItsValues) {
  const QByteArray printed = printList(QStringLiteral("2"), 66);
  EXPECT_EQ(printed, bytesOf(golden("front_list_second.txt")));
  const QList<QByteArray> lines = printed.split('\n');
  // Gives the first line holding the text, or an empty one, in which every later search yields -1.
  const auto lineWith = [&lines](const char* text) {
    for (const QByteArray& line : lines)
      if (frontPrintsColumnOf(line, text) >= 0) return line;
    return QByteArray();
  };
  // The captions' two lines over the first entry's two lines.
  const QByteArray captions1 = lineWith("고객주소"), captions2 = lineWith("기타사항1");
  const QByteArray entry1 = lineWith("홍길동"), entry2 = lineWith("이력서 작성 문의");
  const struct {
    const QByteArray& captions;
    const char* caption;
    const QByteArray& entry;
    const char* value;
  } columns[] = {
      {captions1, "고객명", entry1, "홍길동"},          {captions1, "기타사항2", entry1, "재방문 예정"},
      {captions1, "접수일", entry1, "2024.03.04"},      {captions2, "상담제목", entry2, "이력서 작성 문의"},
      {captions2, "기타사항1", entry2, "방문"},         {captions2, "처리일자", entry2, "2024.03.05"},
      {captions2, "휴대폰", entry2, "010-1234-5678"}, {captions2, "전화번호", entry2, "02  -555-0001"},
  };
  for (const auto& column : columns) {
    SCOPED_TRACE(column.caption);
    // Without this check, a caption and a value that were both missing would compare equal at -1.
    EXPECT_GE(frontPrintsColumnOf(column.captions, column.caption), 0);
    EXPECT_EQ(frontPrintsColumnOf(column.captions, column.caption), frontPrintsColumnOf(column.entry, column.value));
  }
  // No line is wider than the rules around the list.
  const auto printedWidth = [](QByteArray line) {
    while (line.endsWith(' ') || line.endsWith('\r')) line.chop(1);
    // Splitting at the line feed leaves the carriage return on each line; it and the padding
    // spaces must not count as width.
    return line.size();
  };
  const qsizetype rule = printedWidth(lineWith("====="));
  for (const QByteArray& line : lines) EXPECT_LE(printedWidth(line), rule) << cp949::decode(line).toStdString();
}

TEST_F(FrontPrintsTest, AShortReceiptTemplateIsPaddedToThirteenLinesAndCut) {
  // The second line keeps the space after .F01, so the date is followed by a space and then by the
  // two size codes.
  const QByteArray bytes = frontReceiptBytes({QStringLiteral(".R2C2제목.R1C1"), QStringLiteral(".F01 .R2C1.R1C2")},
                                             {{QStringLiteral(".F01"), QStringLiteral("2024.03.04"), {}}});
  // Lengths are given outright because a later code ends in a zero byte, at which a plain C string
  // would stop.
  QByteArray expected("\x1b\x47\x01\x1b\x4d\x30", 6);
  // The last byte of a size code joins both numbers: R2 adds 02 and C2 adds 10, so R2C2 gives 12
  // and R1C1 gives 00. On the next line R2C1 gives 02 and R1C2 gives 10.
  expected += QByteArray("\x1d\x21\x12", 3) + cp949::encode(QStringLiteral("제목")) + QByteArray("\x1d\x21\x00", 3) + "\r\n";
  expected += "2024.03.04 " + QByteArray("\x1d\x21\x02\x1d\x21\x10", 6) + "\r\n";
  // Two template lines need 11 empty ones to make thirteen; 5 more feeds come before the cut.
  for (int i = 0; i < 11 + 5; ++i) expected += "\r\n";
  expected += QByteArray("\x1d\x56\x01", 3);
  EXPECT_EQ(bytes, expected);
}

TEST_F(FrontPrintsTest, ReceiptsGoToTheFileSetAsThePortOneEachWithItsCut) {
  const QString port = root() + QStringLiteral("/lpt1.bin");
  setPort(port);
  table.goTop();
  // From the top row, this scope takes the current row and those below it, so three entries give
  // three cuts.
  queueReceipts(QStringLiteral("현재이하"));
  TSLPrt3L receipt;
  receipt.DataSet = &table;
  EXPECT_TRUE(receipt.Print(QStringLiteral("라벨출력")));
  const QByteArray written = bytesOf(port);
  EXPECT_EQ(written.count(QByteArray("\x1d\x56\x01", 3)), 3);
  // The first receipt alone, against its golden bytes.
  EXPECT_EQ(written.left(written.indexOf(QByteArray("\x1d\x56\x01", 3)) + 3), bytesOf(golden("front_receipt.bin")));
}

TEST_F(FrontPrintsTest, ADeviceThatCannotBeOpenedEndsTheCommandNamingIt) {
  const QString port = root() + QStringLiteral("/no-such-folder/lpt1");
  setPort(port);
  table.goTop();
  queueReceipts(QStringLiteral("현재위치"));
  TSLPrt3L receipt;
  receipt.DataSet = &table;
  // Ending without an exception is a failure too, hence the ADD_FAILURE after Print.
  try {
    receipt.Print(QStringLiteral("라벨출력"));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(port)) << failure.text().toStdString();
  }
}

TEST_F(FrontPrintsTest, AReceiptReachesTheFarEndOfAPseudoTerminal) {
  const QString near = root() + QStringLiteral("/pty-near");
  const QString far = root() + QStringLiteral("/pty-far");
  QProcess socat;
  // Raw mode without echo keeps the terminal from changing the bytes, such as turning a line feed
  // into a carriage return and line feed.
  socat.start(QStringLiteral("socat"), {QStringLiteral("PTY,link=%1,raw,echo=0").arg(near),
                                        QStringLiteral("PTY,link=%1,raw,echo=0").arg(far)});
  ASSERT_TRUE(socat.waitForStarted());
  // The links appear some time after socat starts, so this waits for both, up to 5 seconds.
  for (int i = 0; i < 100 && !(QFile::exists(near) && QFile::exists(far)); ++i) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(far));
  // The far end is opened before printing so that a reader is there when the bytes come.
  // O_NONBLOCK lets an empty read return at once, and O_NOCTTY keeps the terminal from becoming
  // the test's controlling one.
  const int reader = ::open(QFile::encodeName(far).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(reader, 0);
  setPort(near);
  table.goTop();
  queueReceipts(QStringLiteral("현재위치"));
  TSLPrt3L receipt;
  receipt.DataSet = &table;
  EXPECT_TRUE(receipt.Print(QStringLiteral("라벨출력")));
  const QByteArray expected = bytesOf(golden("front_receipt.bin"));
  QByteArray read;
  // The bytes may come in pieces, so they are gathered until the expected size is reached or about
  // 2 seconds have passed.
  for (int i = 0; i < 100 && read.size() < expected.size(); ++i) {
    QThread::msleep(20);
    char chunk[4096];
    const ssize_t got = ::read(reader, chunk, sizeof chunk);
    if (got > 0) read.append(chunk, got);
  }
  ::close(reader);
  EXPECT_EQ(read, expected);
  socat.terminate();
  socat.waitForFinished();
}

}  // namespace
