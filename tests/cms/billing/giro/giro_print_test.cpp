#include "cms/billing/giro/giro_print.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>

#include "cms/billing/collection/collection_list.h"
#include "cms/billing/giro/grid_report.h"
#include "cms/billing/settings/collection_settings.h"
#include "foundation/print/page_setup_dialog.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/ini/ini_file.h"
#include "platform/print/printer.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/failure_kind.h"
#include "tests/support/run_program.h"
#include "tests/support/scripted_report_jobs.h"

namespace {

const QString kMonth = QStringLiteral("2026.05");
const QString kPeriod = QStringLiteral("202605");

// A month of cash-and-other bills listed in the collection screen's grid of
// that tab; the slips go to a recording printer unless a test says else.
class GiroPrintTest : public BillingFolderTest {
 protected:
  // A bill and its grid row: state 10 has the exclusion box (BCMS20 "0"
  // ticks it), state 12 none.
  void addRow(const QString& customer, qint64 due, const QString& state = QStringLiteral("10"),
              const QString& kept = QStringLiteral("1")) {
    addBill(kPeriod, {{"BCMS01", xPadLeft(customer, 10)},
                      {"BCMS96", QString::number(due)},
                      {"BCMS21", state},
                      {"BCMS20", kept},
                      {"BCMS51", QStringLiteral("4")}});
    CollectionRow row;
    row.BCMS01 = customer;
    row.BCMS21 = state;
    row.BCMS20 = kept;
    row.BCMS96 = due;
    rows << row;
  }

  static void setForm(const QString& form) {
    ini::writeValue(cashBillSettingsFile(), QStringLiteral("SET"), QStringLiteral("GFORM"), form);
  }

  // Runs the giro print once with the scope on the recording printer.
  void print(const QString& scope, int selected = 0, int copies = 1) {
    model.setRows(rows);
    ReportJobChoice job{QStringLiteral("PRT")};
    job.scope = scope;
    job.copies = copies;
    job.printer = &canvas;
    jobs.queue(job);
    TWWPrtB0 giro;
    giro.DataFolder = dataFolder();
    giro.Month = kMonth;
    giro.Grid = &model;
    giro.SelectedRow = selected;
    giro.Today = QDate(2026, 5, 20);
    giro.LookupAddress = [](const QString& code, SeekerAddress& address) {
      address.zip = QStringLiteral("04524");
      address.address1 = QStringLiteral("서울 중구");
      address.address2 = QStringLiteral("세종대로 ") + code.trimmed();
      return true;
    };
    giro.Print(QStringLiteral("고지서 출력"));
  }

  // The customers whose slips each page shows, in print order (a slip of
  // form 2 prints its customer number twice on one row).
  QList<QStringList> slipsByPage() const {
    QMap<int, QStringList> pages;
    for (const auto& d : canvas.drawn)
      if (d.text.startsWith(u'K') && !pages[d.page].contains(d.text)) pages[d.page] << d.text;
    return pages.values();
  }

  int yOf(const QString& text) const {
    for (const auto& d : canvas.drawn)
      if (d.text == text) return d.y;
    return -1;
  }

  CollectionTabModel model{3};
  QList<CollectionRow> rows;
  RecordingCanvas canvas;
  ScriptedMessageBoxes boxes;
  ScriptedReportJobs jobs;
};

class GiroFormTwoTest : public GiroPrintTest {
 protected:
  void SetUp() override {
    GiroPrintTest::SetUp();
    setForm(QStringLiteral("1"));
    // Seven wanted rows among one kept out (ticked) and one without a box.
    for (const char* code : {"K1", "K2"}) addRow(QString::fromLatin1(code), 10000);
    addRow(QStringLiteral("X1"), 5000, QStringLiteral("10"), QStringLiteral("0"));
    addRow(QStringLiteral("K3"), 30000, QStringLiteral("15"));
    addRow(QStringLiteral("X2"), 5000, QStringLiteral("12"));
    for (const char* code : {"K4", "K5", "K6", "K7"}) addRow(QString::fromLatin1(code), 20000);
  }
};

TEST_F(GiroFormTwoTest, FromTheStartPrintsThreeSlipsAPageAndSkipsRowsNotWanted) {
  print(QStringLiteral("처음부터"));
  EXPECT_EQ(jobs.keysAsked(), QStringList{"WWPRT#B2.TXT"});
  EXPECT_EQ(canvas.title(), QStringLiteral("고지서 출력"));
  EXPECT_EQ(slipsByPage(),
            (QList<QStringList>{{"K1", "K2", "K3"}, {"K4", "K5", "K6"}, {"K7"}}));
  // The three places of a page, the same on every page.
  const auto placeOf = [&](int page, const QString& code) {
    for (const auto& d : canvas.drawn)
      if (d.page == page && d.text == code) return d.y;
    return -1;
  };
  EXPECT_LT(placeOf(1, "K1"), placeOf(1, "K2"));
  EXPECT_LT(placeOf(1, "K2"), placeOf(1, "K3"));
  EXPECT_EQ(placeOf(1, "K1"), placeOf(3, "K7"));
  EXPECT_EQ(placeOf(1, "K2"), placeOf(2, "K5"));
  EXPECT_EQ(placeOf(1, "K3"), placeOf(2, "K6"));
  // The due with its size code taken apart, the address in the smaller face.
  bool dueInLargeFace = false, addressFound = false;
  for (const auto& d : canvas.drawn) {
    if (d.text.trimmed() == u"30,000" && d.font.pointSize == 12) dueInLargeFace = true;
    if (d.text.contains(QStringLiteral("서울 중구 세종대로 K3")) && d.font.pointSize == 9) addressFound = true;
  }
  EXPECT_TRUE(dueInLargeFace);
  EXPECT_TRUE(addressFound);
}

TEST_F(GiroFormTwoTest, CurrentRowPrintsOnlyItsSlipAtTheTop) {
  print(QStringLiteral("처음부터"));
  const int top = yOf(QStringLiteral("K1"));
  canvas.drawn.clear();
  print(QStringLiteral("현재위치"), 5);  // K4
  EXPECT_EQ(slipsByPage(), (QList<QStringList>{{"K4"}}));
  EXPECT_EQ(yOf(QStringLiteral("K4")), top);
}

TEST_F(GiroFormTwoTest, FromTheCurrentRowOnAndEveryCopyOnPagesOfItsOwn) {
  print(QStringLiteral("현재이하"), 5, 2);
  EXPECT_EQ(slipsByPage(), (QList<QStringList>{{"K4", "K5", "K6"}, {"K7"}, {"K4", "K5", "K6"}, {"K7"}}));
}

TEST_F(GiroFormTwoTest, BillGoneLeavesItsPlaceEmpty) {
  print(QStringLiteral("처음부터"));
  const int third = yOf(QStringLiteral("K3"));
  canvas.drawn.clear();
  rows[1].BCMS01 = QStringLiteral("K9");  // no bill of that customer
  print(QStringLiteral("처음부터"));
  EXPECT_EQ(slipsByPage().first(), (QStringList{"K1", "K3"}));
  EXPECT_EQ(yOf(QStringLiteral("K3")), third);
}

// Form 1: one slip a page; the usage month and the due date of the month's
// section, or this month and today when the month has none.
TEST_F(GiroPrintTest, FormOneCarriesTheMonthsDatesOrThisMonthAndToday) {
  setForm(QStringLiteral("0"));
  addRow(QStringLiteral("K1"), 1234567);
  addRow(QStringLiteral("K2"), 500);
  struct Case {
    QString pdate, ndate, month, dueDate;
  };
  for (const Case& c : {Case{{}, {}, QStringLiteral("05월"), QStringLiteral("2026년05월20일")},
                        Case{QStringLiteral("2026.04"), QStringLiteral("2026.06.10"), QStringLiteral("04월"),
                             QStringLiteral("2026년06월10일")}}) {
    if (!c.pdate.isEmpty()) {
      ini::writeValue(cashBillSettingsFile(), kMonth, QStringLiteral("PDATE"), c.pdate);
      ini::writeValue(cashBillSettingsFile(), kMonth, QStringLiteral("NDATE"), c.ndate);
    }
    canvas.drawn.clear();
    print(QStringLiteral("처음부터"));
    EXPECT_EQ(jobs.keysAsked().last(), QStringLiteral("WWPRT#B1.TXT"));
    QStringList texts;
    for (const auto& d : canvas.drawn) texts << d.text;
    EXPECT_EQ(texts.count(c.month), 6) << c.month.toStdString();     // three places, two slips
    EXPECT_EQ(texts.count(c.dueDate), 6) << c.dueDate.toStdString();
    EXPECT_EQ(texts.count(QStringLiteral(" 1,234,567")), 3);
    EXPECT_EQ(canvas.drawn.last().page, 2);
  }
}

TEST_F(GiroPrintTest, NoFormOrAStoredPlaceholderMonthPrintsNothing) {
  addRow(QStringLiteral("K1"), 1000);
  setForm(QStringLiteral("2"));
  print(QStringLiteral("처음부터"));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());

  setForm(QStringLiteral("1"));
  ini::writeValue(cashBillSettingsFile(), kMonth, QStringLiteral("PDATE"), QStringLiteral("YYYY.MM"));
  print(QStringLiteral("처음부터"));
  EXPECT_TRUE(jobs.keysAsked().isEmpty());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("[ 월별인쇄환경 ]을 먼저 하셔야 합니다.")));
  EXPECT_TRUE(canvas.drawn.isEmpty());
}

TEST_F(GiroFormTwoTest, PrinterThatCannotBeginPrintsNoSlip) {
  canvas.canBegin = false;
  EXPECT_EQ(failureOf([&] { print(QStringLiteral("처음부터")); }), Failure::Kind::IoError);
  EXPECT_TRUE(canvas.drawn.isEmpty());
}

// Through the system's print-job dialog to a PDF printer, read back by
// pdftotext and looked at as a picture.
TEST_F(GiroFormTwoTest, PrintedToPdfShowsThreePagesOfSlips) {
  const QString pdf = root() + QStringLiteral("/giro.pdf");
  usePdfPrinter(pdf);
  const auto back = qScopeGuard([] { usePdfPrinter(QString()); });
  jobs.useSystemSetup();
  ScriptedPageSetup dialog;
  dialog.queue({QStringLiteral("PRT"), {}, QStringLiteral("처음부터"), 0, false});
  model.setRows(rows);
  TWWPrtB0 giro;
  giro.DataFolder = dataFolder();
  giro.Month = kMonth;
  giro.Grid = &model;
  giro.Print(QStringLiteral("고지서 출력"));

  const QStringList pages =
      programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
  ASSERT_GE(pages.size(), 3);
  const auto slipsOn = [&](int page) {
    QStringList found;
    for (const char* code : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "X1", "X2"})
      if (pages[page].contains(QString::fromLatin1(code))) found << QString::fromLatin1(code);
    return found;
  };
  EXPECT_EQ(slipsOn(0), (QStringList{"K1", "K2", "K3"}));
  EXPECT_EQ(slipsOn(1), (QStringList{"K4", "K5", "K6"}));
  EXPECT_EQ(slipsOn(2), (QStringList{"K7"}));
  for (qsizetype p = 3; p < pages.size(); ++p) EXPECT_TRUE(pages[p].trimmed().isEmpty());
  EXPECT_TRUE(pages[0].contains(QStringLiteral("정수기임차비")));

  // Page 1 as a picture: the three slips stand one under the other, the
  // last ending above the foot of the page.
  const QString png = root() + QStringLiteral("/page");
  programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, png});
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  const auto darkIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    return dark;
  };
  const auto band = [&](double from, double to) { return darkIn(int(page.height() * from), int(page.height() * to)); };
  EXPECT_GT(band(0, 0.2), 50);
  EXPECT_EQ(band(0.2, 0.3), 0);
  EXPECT_GT(band(0.3, 0.5), 50);
  EXPECT_EQ(band(0.5, 0.6), 0);
  EXPECT_GT(band(0.6, 0.8), 50);
  EXPECT_EQ(band(0.8, 1.0), 0);
}

// Plain mode walks the range itself: every row, no filter, no output of the
// engine's own.
TEST_F(GiroPrintTest, PlainModeCallsThePageRoutineForEveryRowWithoutOutput) {
  TxGridReport2 engine;
  engine.ReportKey = QStringLiteral("TSTPRT#G1");
  engine.PlainMode = true;
  engine.FirstRow = 0;
  engine.LastRow = 4;
  engine.CurrentRow = 2;
  QList<int> pages;
  int headers = 0;
  engine.OnHeader = [&] { ++headers; };
  engine.OnPage = [&] { pages << engine.Row; };
  engine.OnFilter = [&] { return engine.Row % 2 == 0; };
  for (const auto& [scope, expected] : {std::pair{"처음부터", QList<int>{0, 1, 2, 3, 4}},
                                        std::pair{"현재이하", QList<int>{2, 3, 4}},
                                        std::pair{"현재위치", QList<int>{2}}}) {
    pages.clear();
    headers = 0;
    ReportJobChoice job{QStringLiteral("SCR")};
    job.scope = QString::fromUtf8(scope);
    jobs.queue(job);
    engine.Run();
    EXPECT_EQ(pages, expected) << scope;
    EXPECT_EQ(headers, expected.size()) << scope;
  }
  EXPECT_TRUE(jobs.handed().isEmpty());
}

}  // namespace
