// The anniversary list driven offscreen: marks against the range for the
// report, the group SMS and the labels; the yearly recalculation from the
// pop-up menu; the search, sort and report-option dialogs.
#include "organiser/anniversaries/anniversary_list.h"
#include "organiser/anniversaries/anniversary_report_dialog.h"
#include "organiser/anniversaries/anniversary_seek_dialog.h"
#include "organiser/anniversaries/anniversary_settings.h"
#include "office/agency/job_agency_openers.h"
#include "tests/organiser/anniversaries/anniversary_fixture.h"
#include "office/callbacks/label_handover.h"
#include "office/callbacks/sms_handover.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/excel/excel_export.h"
#include "tests/support/next_dialog.h"
#include "tests/support/scripted_report_jobs.h"
#include "tests/support/sheet_peer.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// The owner codes (SLMS00, trimmed) of the rows of table from its first.
QStringList codesOf(dbf::Table& table, const QString& extraFilter = {}) {
  // The filter in force is kept and put back at the end, but the table's position is not: it stays
  // behind the last row.
  const QString filter = table.filter();
  // Both parts are put in brackets, so an .or. inside either one cannot reach across the .and.
  // between them.
  if (!extraFilter.isEmpty()) table.setFilter(QStringLiteral("( ") + filter + QStringLiteral(" ) .and. ( ") + extraFilter + u')');
  QStringList codes;
  for (table.goTop(); !table.eof(); table.skip()) codes << table.text(u"SLMS00").trimmed();
  table.setFilter(filter);
  return codes;
}

// Stands in for the SMS sender. It copies the codes during the call, because the list puts its own
// filter back afterwards and the data set would then show other rows. The modes add up over the
// calls, while the rows are those of the latest one.
class RecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    modes << request.Mode;
    if (request.Mode == u"A") rows = codesOf(*request.DataSet);
    // This mode carries one person in the request itself, so name and number are recorded and no
    // data set is read.
    if (request.Mode == u"P") rows = {request.Name1 + u'/' + request.Phone1};
    return true;
  }
  // Counts the call and answers true, as the count is at least 1 by then.
  bool SmsShowProvider() override { return ++shown > 0; }
  QStringList modes;
  QStringList rows;
  int shown = 0;
};

// Records the marked rows the label dialog would print: those of the
// caller's filter that pass the mark filter.
class RecordingLabels : public LabelHandover {
 public:
  bool PrintLabels(const LabelRequest& request) override {
    // Read during the call for the same reason as in RecordingSms. The mark filter narrows the
    // data set's own filter, so a marked row outside the range is not recorded.
    marked = codesOf(*request.DataSet, request.MarkFilter);
    all = codesOf(*request.DataSet);
    return true;
  }
  QStringList marked;
  QStringList all;
};

// Six people with one anniversary each, four in May and two in June, so a May range has a known
// size and codes 5 and 6 stand for rows outside it.
class AnniversaryListTest : public AnniversaryFolderTest {
 protected:
  void SetUp() override {
    AnniversaryFolderTest::SetUp();
    for (int i = 1; i <= 6; ++i) {
      addSeeker(i, QStringLiteral("고객%1").arg(i));
      // Codes 1 to 4 fall in May, 5 and 6 in June.
      addAnniversary("M", i, QStringLiteral("1970.0%1.1%2").arg(i <= 4 ? 5 : 6).arg(i), QStringLiteral("양"),
                     QStringLiteral("Y"),
                     {{"SLMS00", code(i)},
                      {"SLMS06", QStringLiteral("고객%1").arg(i)},
                      {"SLDM05", QStringLiteral("2024.0%1.1%2").arg(i <= 4 ? 5 : 6).arg(i)}});
    }
    useShippedTemplates();
    // Stored before a range dialog opens, so setMayRange has only to confirm what the dialog shows
    // and types no dates.
    writeAnniversaryRange({QStringLiteral("2024.05.01"), QStringLiteral("2024.05.31"), {}, {}});
    // The openers, owner kind and handovers are set before the list is shown, so it is complete
    // when it first appears.
    list.OpenMaster = xOpenILM;
    list.MasterTag = QStringLiteral("ILM01");
    list.ReadLabel = ReadSeekerLabel;
    list.OwnerKinds = QStringLiteral("M");
    list.setSmsHandover(&sms);
    list.setLabelHandover(&labels);
    list.show();
  }

  // Marks the rows of codes, where the list shows them.
  void mark(const QList<int>& codes) {
    for (const int number : codes) {
      // The search ends only at the wanted code, so that code must be among the rows shown. The
      // command after it toggles, so naming a code twice would take its mark off again.
      for (list.dataSet().goTop(); list.dataSet().text(u"SLMS00") != code(number);) list.dataSet().skip();
      list.ToggleMark();
    }
  }

  void setMayRange() {
    // The answer has to be arranged before the command, because SetRange does not return until its
    // dialog is closed.
    onNextDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_F12); });
    list.SetRange();
  }

  // The rows the report prints (through the short form, to a text file).
  int reportRows() {
    ReportJobChoice job{QStringLiteral("TXT")};
    job.textFileName = root() + QStringLiteral("/report.txt");
    // The print job and the key for the options dialog are both queued first, since PrintReport
    // asks for them while it runs.
    jobs.queue(job);
    onNextDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_F12); });
    list.PrintReport();
    // The report file is in code page 949 and is decoded before the rows are counted. The
    // multiline option lets the pattern match at the start of each line, not just at the start of
    // the text.
    lastReport = cp949::decode(bytesOf(job.textFileName));
    // A row's line starts with its number, right-aligned in three.
    return QString(lastReport)
        .count(QRegularExpression(QStringLiteral("^ {0,2}\\d+  "), QRegularExpression::MultilineOption));
  }

  ScriptedMessageBoxes boxes{true};
  ScriptedReportJobs jobs;
  QString lastReport;
  RecordingSms sms;
  RecordingLabels labels;
  // Declared last and so destroyed first, while the two recorders it points to still exist.
  TFormDMMake list;
};

TEST_F(AnniversaryListTest, MarksDecideWhatTheGroupCommandsTakeWithinOrOutsideTheRange) {
  // With 2 and 5 marked and a May range, the report takes both rows, while SMS and labels take
  // only 2. With just 5 marked, no marked row is in the range: SMS falls back to the four May
  // rows, but the labels stay empty.
  const struct {
    QList<int> marked;   // before the range is set
    bool range;
    int reported;        // marked rows whatever the range, else the range's rows
    // Marked rows in the range; the range's rows when no marked row is in it.
    QStringList sms;
    QStringList labels;  // marked rows in the range
  } cases[] = {
      {{}, true, 4, {"1", "2", "3", "4"}, {}},
      {{2, 5}, true, 2, {"2"}, {"2"}},
      {{5}, true, 1, {"1", "2", "3", "4"}, {}},
      {{}, false, 6, {"1", "2", "3", "4", "5", "6"}, {}},
  };
  for (const auto& c : cases) {
    // Each round has to start without the marks and range of the one before. A mark left on 5
    // would be toggled off by the next round, which the count check would show.
    list.ShowAllRows();
    mark(c.marked);
    EXPECT_EQ(list.selectCount(), c.marked.size());
    if (c.range) setMayRange();
    EXPECT_EQ(list.titleLabel()->text(), c.range ? QStringLiteral("2024.05.01~2024.05.31")
                                                 : QStringLiteral("마우스 우측버튼을 클릭하면 숨어있는 기능이 보입니다"));
    EXPECT_EQ(reportRows(), c.reported);
    EXPECT_EQ(lastReport.contains(QStringLiteral("기념일현황 ( 2024.05.01~2024.05.31 )")), c.range);
    EXPECT_FALSE(lastReport.contains(QStringLiteral("마우스"))) << "the screen's hint is no title";
    list.SendGroupSms();
    EXPECT_EQ(sms.rows, c.sms);
    list.PrintLabels();
    EXPECT_EQ(labels.marked, c.labels);
    // The group commands narrow the data set for their own use, so the filter is compared to make
    // sure that none of them left its own behind.
    EXPECT_EQ(list.dataSet().filter(), list.listFilter()) << "the list's filter is back";
    EXPECT_EQ(list.counter()->text(), QString::number(c.range ? 4 : 6));
  }
  EXPECT_EQ(sms.shown, 4) << "the sender screen comes to the front after each group";
}

TEST_F(AnniversaryListTest, TheRecalculationFromTheMenuRewritesTheRows) {
  // The date is fixed, so the year in the question and the recalculated values do not depend on
  // the day the test runs.
  list.Today = QDate(2024, 1, 2);
  // The confirmation is answered in advance, as the recalculation waits for it.
  boxes.queueAnswers({true});
  list.RecalculateYear();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("올해(2024)를 기준으로")));
  // Read back by a separate DBF reader, so this checks what is in the file and not what the list
  // holds in memory.
  const QList<QMap<QString, QString>> rows = anniversariesAsPeerReads();
  EXPECT_EQ(rows[0][QStringLiteral("SLMS06")], QStringLiteral("고객1"));
  // The sixth row dates from 1970, and 2024 - 1970 + 1 = 55, so the first year is counted too.
  EXPECT_EQ(rows[5][QStringLiteral("SLDM04")], QStringLiteral("55"));
  EXPECT_EQ(list.counter()->text(), QStringLiteral("6"));
}

TEST_F(AnniversaryListTest, TheGridShowsMarksAndLabelKinds) {
  const QAbstractItemModel* model = list.grid()->model();
  mark({1});
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("선택"));
  EXPECT_EQ(model->data(model->index(1, 0)).toString(), QString());
  EXPECT_EQ(model->headerData(12, Qt::Horizontal).toString(), QStringLiteral("양력일자"));
}

TEST_F(AnniversaryListTest, TheOwnersRecordOpensByTheOwnerKey) {
  // This row has no SLMS00, so the owner's code can come only from the key in SLMS01. It is the
  // seventh row added, which is why record 7 is looked for below.
  addAnniversary("T", 7, QStringLiteral("2001.05.20"), QStringLiteral("양"), QStringLiteral("Y"),
                 {{"SLDM05", QStringLiteral("2024.05.20")}});
  QStringList jumps;
  list.OnJump = [&jumps](QObject*, const QString&, const QString& code, const QString& kind, const QString&,
                         const QString&) {
    // The key's letter T arrives as kind Y, while M stays M. The code is trimmed because it is
    // padded to ten places.
    jumps << kind + u'/' + code.trimmed();
    return true;
  };
  list.ShowAllRows();
  for (list.dataSet().goTop(); !list.dataSet().eof(); list.dataSet().skip())
    if (list.dataSet().recNo() == 1 || list.dataSet().recNo() == 7) list.ShowOwner();
  // Sorted because the order in which the list shows the two rows does not matter here.
  jumps.sort();
  EXPECT_EQ(jumps, QStringList({"M/1", "Y/7"})) << "an offer's own anniversary opens the offer";
}

// The export names each person: number, name, notes and calendar come from
// the fields the grid shows under those captions.
TEST_F(AnniversaryListTest, TheExportNamesThePeopleOfTheRange) {
  setMayRange();
  const QString target = root() + QStringLiteral("/anniversaries.xlsx");
  onNextDialog([&](QDialog& dialog) {
    // The cast is unchecked, so the export must open exactly this dialog next. It is closed with
    // reject after saving, which lets ExportToExcel return.
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  list.ExportToExcel();
  const QJsonArray sheet = sheetAsPeerReads(target);
  ASSERT_EQ(sheet.size(), 5) << "the captions and the range's four rows";
  const QJsonArray header = sheet[0].toArray();
  // ASSERT, because the checks below read columns by index.
  ASSERT_EQ(header.size(), 21);
  EXPECT_EQ(header[0].toString(), QStringLiteral("고객번호"));
  EXPECT_EQ(header[7].toString(), QStringLiteral("음"));
  const QJsonArray first = sheet[1].toArray();
  EXPECT_EQ(first[0].toString().trimmed(), QStringLiteral("1"));
  EXPECT_EQ(first[1].toString().trimmed(), QStringLiteral("고객1"));
  EXPECT_EQ(first[7].toString().trimmed(), QStringLiteral("양"));
}

TEST_F(AnniversaryListTest, TheSearchFindsACodeAndANameThatOnlyOneRowHolds) {
  // The name is found by a part from its middle, so the search is not tied to its beginning. Each
  // text fits one row, and that is what lets the dialog close by itself.
  const struct {
    AnniversarySeekItem item;
    const char* text;
    int code;
  } cases[] = {{AnniversarySeekItem::Code, "5", 5}, {AnniversarySeekItem::Name, "객3", 3}};
  for (const auto& c : cases) {
    onNextDialog([&c](QDialog& dialog) {
      auto& seek = static_cast<TFormDMSeek&>(dialog);
      seek.setItem(c.item);
      seek.searchText()->setText(QString::fromUtf8(c.text));
      QTest::keyClick(seek.searchText(), Qt::Key_Return);  // one row: the dialog closes on it
    });
    list.SeekRow();
    EXPECT_EQ(list.dataSet().text(u"SLMS00"), code(c.code)) << c.text;
  }

  // Alt+1 to Alt+4 choose the item, also while typing in the search edit.
  onNextDialog([](QDialog& dialog) {
    auto& seek = static_cast<TFormDMSeek&>(dialog);
    seek.searchText()->setFocus();
    // Each key chooses an item other than the one before it, so a key that did nothing would show
    // up.
    for (const auto& [key, item] : {std::pair(Qt::Key_2, AnniversarySeekItem::Name),
                                    std::pair(Qt::Key_4, AnniversarySeekItem::SolarDate),
                                    std::pair(Qt::Key_1, AnniversarySeekItem::Code)}) {
      QTest::keyClick(seek.searchText(), key, Qt::AltModifier);
      EXPECT_EQ(seek.item(), item);
    }
    const QString typed = seek.searchText()->text();
    // The shortcut must be taken before the edit sees the key, or its digit would end up in the
    // search text.
    EXPECT_FALSE(typed.contains(u'1') || typed.contains(u'2') || typed.contains(u'4')) << "a digit was typed";
    seek.reject();
  });
  list.SeekRow();
}

TEST_F(AnniversaryListTest, TheReportOptionsStartShortWithTheDefaultTitleAndAreKept) {
  {
    TFormDMMakePSet options;
    // Set before show(), so that the title edit can start with it.
    options.DefaultTitle = QStringLiteral("기념일현황");
    options.show();
    EXPECT_TRUE(options.shortForm()->isChecked());
    EXPECT_EQ(options.titleEdit()->text(), QStringLiteral("기념일현황"));
    EXPECT_FALSE(options.titleBox()->isChecked() || options.noScopeBox()->isChecked() || options.noLineBox()->isChecked());
    options.longForm()->setChecked(true);
    options.noLineBox()->setChecked(true);
    QTest::keyClick(&options, Qt::Key_F12);
    EXPECT_EQ(options.ReportKey, QStringLiteral("SLPRT#04"));
    EXPECT_EQ(options.NoLine, QStringLiteral("Y"));
  }
  // The block above has ended and its dialog is gone, so these values come from the stored
  // settings. The default title passed here is "x", and getting the other title back shows that it
  // was really kept.
  const AnniversaryReportOptions kept = readAnniversaryReportOptions(QStringLiteral("x"));
  EXPECT_EQ(kept.form, QStringLiteral("1"));
  EXPECT_EQ(kept.noLine, QStringLiteral("Y"));
  EXPECT_EQ(kept.title, QStringLiteral("기념일현황"));
}

}  // namespace
