#include "callmark_fixture.h"
#include "statistics/call_statistics_window.h"
#include "tables/table_openers.h"

#include <QDate>
#include <QTableWidget>

namespace {

class CallStatisticsWindowTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    dbf::Table::create(dataPath(QStringLiteral("SLCID.DBF")), findTableLayout(u"SLCID.DBF")->fields);
  }

  static void addCall(QDate date, const char* number) {
    addRow("SLCID.DBF", {{"CIDDATE", date.toString(QStringLiteral("yyyy.MM.dd"))},
                         {"CIDTIME", QStringLiteral("09:00")}, {"CIDTELE", QLatin1String(number)}});
  }

  static QColor colourAt(const TFormSLCallerSum& window, QDate date) {
    return window.grid()->item(date.day(), date.month())->foreground().color();
  }
};

// The busiest day is red, today blue; another year without calls shows zeros.
TEST_F(CallStatisticsWindowTest, TheBusiestDayIsRedTodayBlueAndAnEmptyYearZero) {
  const QDate today = QDate::currentDate();
  const QDate busiest(today.year(), 1, today.month() == 1 && today.day() == 1 ? 2 : 1);
  {
    // The archive's index is made by its opener; the rows go in after.
    dbf::Table archive;
    xOpenSLCID(dataFolder(), archive, true, false);
  }
  for (const char* number : {"A", "B", "C"}) addCall(busiest, number);
  addCall(today, "A");
  TFormSLCallerSum window;
  EXPECT_EQ(window.counts().yearTotal(), 4);
  EXPECT_EQ(colourAt(window, busiest), QColor(Qt::red));
  EXPECT_EQ(colourAt(window, today), QColor(Qt::blue));
  EXPECT_EQ(window.grid()->item(busiest.day(), busiest.month())->text(), u"      3");
  EXPECT_EQ(window.grid()->item(32, 0)->text(), u"       4");

  window.ShowYear(today.year() - 1);
  EXPECT_EQ(window.counts().yearTotal(), 0);
  EXPECT_EQ(colourAt(window, busiest.addYears(-1)), QColor(Qt::black));
  EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("  %1年").arg(today.year() - 1));
}

}  // namespace
