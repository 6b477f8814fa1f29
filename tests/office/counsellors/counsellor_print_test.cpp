// The counsellor list printed from the master screen to the text-file
// target, against a golden file built from a small template: page heads
// with title, date and page number, column titles above each page's first
// row, two lines a counsellor, page feet; and the missing template.
#include "tests/office/counsellors/counsellor_fixture.h"
#include "office/counsellors/counsellor_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/print/print_preview.h"
#include "foundation/print/report_engine_run.h"
#include "foundation/print/shipped_templates.h"
#include "foundation/routines/date_routines.h"
#include "tests/support/scripted_report_jobs.h"
#include "foundation/widgets/message_boxes.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Lines 1 to 12 in their roles; 13 to 15 are loaded and not used.
const QStringList kTemplate = {
    QStringLiteral("=================================================="),
    QStringLiteral(".HEAD"),
    QStringLiteral("작성일: .DATE                          PAGE:.PG"),
    QStringLiteral("--------------------------------------------------"),
    QStringLiteral("관리대장 (상담원)"),
    QStringLiteral(""),
    QStringLiteral("=================================================="),
    QStringLiteral("순번 관리번호   성명       휴대폰"),
    QStringLiteral(".SEQ .ILN01     .ILN03     .ILN35         "),
    QStringLiteral("     .ILN02     .ILN34           .ILN31  .ILN32 .ILN33 .ILN41.ILN46"),
    QStringLiteral("--------------------------------------------------"),
    QStringLiteral("                                            (끝)"),
    QStringLiteral("13"),
    QStringLiteral("14"),
    QStringLiteral("15"),
};

QByteArray golden(const char* name) {
  QFile file(QStringLiteral(PLACEON_SOURCE_DIR "/tests/office/counsellors/golden/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

class CounsellorPrintTest : public CounsellorTest {
 protected:
  void SetUp() override {
    CounsellorTest::SetUp();
    const char* const names[] = {"홍길동", "김철수", "이영희", "박민수", "최지우", "정하나"};
    dbf::Table table;
    xOpenILN(dataFolder(), table, false, false);
    for (int i = 0; i < 6; ++i) {
      CounsellorRecord record;
      record.number = QString::number(106 - i);  // number order reverses the rows
      record.name = QString::fromUtf8(names[i]);
      record.registered = QStringLiteral("2024.01.0%1").arg(i + 1);
      record.phone = i % 2 ? QString() : QStringLiteral("02  -123-456%1").arg(i);
      record.mobile = QStringLiteral("010-1111-22%1").arg(i, 2, 10, QLatin1Char('0'));
      record.postcode = i == 2 ? QStringLiteral("100-011") : QString();
      record.address = i == 2 ? QStringLiteral("서울 중구") : QString();
      record.detail = i == 2 ? QStringLiteral("3층") : QString();
      record.spare = {i == 0 ? QStringLiteral("야간") : QString(), {}, {}, {}, {}, i == 3 ? QStringLiteral("F") : QString()};
      record.leftOutOfGroupSms = i == 1;
      table.append();
      writeCounsellor(table, record);
    }
  }

  void writeTemplate() { writeFile(dataPath(QStringLiteral("sys/IKPRT#02.txt")), kTemplate.join(QStringLiteral("\r\n"))); }

  QString textFile() const { return root() + QStringLiteral("/out/PELNOR.TXT"); }

  void print(TFormIKDriver& screen) {
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
  }

  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

TEST_F(CounsellorPrintTest, ListGoesToTheTextFileInTheScreensOrder) {
  writeTemplate();
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = textFile();
  job.linesPerPage = 28;  // 12 kept for the foot: five counsellors a page
  jobs.queue(job);
  TFormIKDriver screen;
  print(screen);

  EXPECT_EQ(jobs.keysAsked(), QStringList{QStringLiteral("IKPRT#02")});
  // The date is today's: the golden file holds a stand-in.
  const QString printed = cp949::decode(bytesOf(textFile()))
                              .replace(xDateToStr(QDate::currentDate()), QStringLiteral("YYYY.MM.DD"));
  EXPECT_EQ(printed.toStdString(), cp949::decode(golden("counsellor_list.txt")).toStdString());
  // The screen is back on the row it showed.
  EXPECT_EQ(screen.nameEdit()->text(), QStringLiteral("홍길동"));
}

// The list through the template the program ships, in a data folder that
// got the program's templates as a new one does.
TEST_F(CounsellorPrintTest, TheShippedTemplatePrintsTheList) {
  copyShippedTemplates(QStringLiteral(SHIPPED_TEMPLATES_DIR), dataFolder());
  ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/out")));
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = textFile();
  job.linesPerPage = 28;
  jobs.queue(job);
  TFormIKDriver screen;
  print(screen);
  const QString printed = cp949::decode(bytesOf(textFile()))
                              .replace(xDateToStr(QDate::currentDate()), QStringLiteral("YYYY.MM.DD"));
  EXPECT_EQ(printed.toStdString(), cp949::decode(golden("counsellor_list_shipped.txt")).toStdString());
}

// The screen stays on top of other windows: the preview it opens belongs to
// it, so the window manager keeps the preview above it.
TEST_F(CounsellorPrintTest, ThePreviewBelongsToTheScreenThatPrinted) {
  writeTemplate();
  jobs.queue(ReportJobChoice{QStringLiteral("SCR")});
  ReportScreens screens = installReportScreens({});
  screens.preview = nullptr;  // the program's own preview window
  installReportScreens(screens);
  TFormIKDriver screen;
  QWidget* owner = nullptr;
  QTimer watch;
  watch.callOnTimeout([&] {
    if (auto* board = qobject_cast<TFormPrtBoard*>(QApplication::activeModalWidget())) {
      owner = board->parentWidget();
      board->reject();
    }
  });
  watch.start(20);
  print(screen);
  EXPECT_EQ(owner, &screen);
}

TEST_F(CounsellorPrintTest, MissingTemplateIsReportedAndNothingPrinted) {
  TFormIKDriver screen;
  print(screen);
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("IKPRT#02"))) << boxes.shown()[0].message.toStdString();
}

}  // namespace
