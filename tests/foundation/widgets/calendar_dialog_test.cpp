/*
 * Drives the calendar dialog as a user would and reads the outcome back from its labels, day
 * cells, spin boxes and CurrentDate(). The form cases start from fixed dates, so the expected
 * solar and lunar texts can be written out. The last two cases work without building a form
 * themselves: xPickDate opens its own modal dialog on today's date, and ConvertDate is called
 * statically.
 */
#include "foundation/widgets/calendar_dialog.h"

#include "tests/support/program_folder_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Widgets are found by object name, so the names set in the form must stay in step with the
// strings used here.
class CalendarDialogTest : public ProgramFolderTest {
 protected:
  static QString text(const TFormSLCalendar& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  // The number is padded to two decimal digits: cell 2 is StaticText02, cell 12 is StaticText12.
  static QLabel* cell(const TFormSLCalendar& form, int i) {
    return form.findChild<QLabel*>(QStringLiteral("StaticText%1").arg(i, 2, 10, QLatin1Char('0')));
  }
  static QSpinBox* spin(const TFormSLCalendar& form, const char* name) {
    return form.findChild<QSpinBox*>(QString::fromLatin1(name));
  }
};

TEST_F(CalendarDialogTest, ShowsTodayWithItsLunarDateAndYearName) {
  TFormSLCalendar form(nullptr, QDate(2013, 4, 11));
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral(" 달력"));
  EXPECT_EQ(text(form, "LabelDate"), QStringLiteral("2013.04.11"));
  // The label counts years 2333 ahead: 2013 + 2333 = 4346.
  EXPECT_EQ(text(form, "LabelUmDay"), QStringLiteral("4346년 03월 02일 (평달)"));
  EXPECT_EQ(text(form, "LabelKanJi"), QStringLiteral("계사(癸巳)년 / 뱀  "));
  // April 2013 begins on a Monday: cell 2 is the 1st, so the 11th is cell 12.
  EXPECT_EQ(cell(form, 2)->text(), QStringLiteral("1"));
  EXPECT_EQ(cell(form, 12)->palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_EQ(cell(form, 13)->palette().color(QPalette::Window), QColor(Qt::white));
  // Only April's own cells are enabled: its 30 days fill cells 2 to 31, leaving 31 March in cell 1
  // and 1 May in cell 32.
  EXPECT_FALSE(cell(form, 1)->isEnabled());
  EXPECT_TRUE(cell(form, 31)->isEnabled());
  EXPECT_FALSE(cell(form, 32)->isEnabled());

  QImage shot = form.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  shot.save(QDir::tempPath() + QStringLiteral("/calendar_dialog.png"));
}

TEST_F(CalendarDialogTest, ArrowKeysMoveTheDayAndTheViewFollows) {
  TFormSLCalendar form(nullptr, QDate(2014, 10, 30));
  form.show();
  // Each step starts where the one before ended, so the order matters. The leap ninth month begins
  // on 24 October 2014; the last Up, from the 30th to the 23rd, therefore lands on day 30 of the
  // ordinary ninth month.
  const struct {
    Qt::Key key;
    const char* date;
    const char* lunar;
  } steps[] = {
      {Qt::Key_Right, "2014.10.31", "4347년 09월 08일 (윤달)"},
      {Qt::Key_Down, "2014.11.07", "4347년 09월 15일 (윤달)"},
      {Qt::Key_Left, "2014.11.06", "4347년 09월 14일 (윤달)"},
      {Qt::Key_Up, "2014.10.30", "4347년 09월 07일 (윤달)"},
      {Qt::Key_Up, "2014.10.23", "4347년 09월 30일 (평달)"},
  };
  for (const auto& step : steps) {
    QTest::keyClick(&form, step.key);
    EXPECT_EQ(text(form, "LabelDate"), QString::fromLatin1(step.date));
    EXPECT_EQ(text(form, "LabelUmDay"), QString::fromUtf8(step.lunar));
    EXPECT_EQ(spin(form, "SpinYear")->value(), form.CurrentDate().year());
    EXPECT_EQ(spin(form, "SpinMonth")->value(), form.CurrentDate().month());
  }
}

TEST_F(CalendarDialogTest, AMonthBeginningOnSundayShowsTheWeekBeforeFirst) {
  TFormSLCalendar form(nullptr, QDate(2013, 9, 15));
  form.show();
  // 1 September 2013 is a Sunday, yet it goes in cell 8 rather than cell 1; the first row holds 25
  // to 31 August.
  EXPECT_EQ(cell(form, 8)->text(), QStringLiteral("1"));
  EXPECT_TRUE(cell(form, 8)->isEnabled());
  for (int i = 1; i <= 7; ++i) EXPECT_FALSE(cell(form, i)->isEnabled()) << i;
}

TEST_F(CalendarDialogTest, SpinBoxesCutTheDayAndCrossTheYear) {
  const struct {
    QDate from;
    const char* box;
    int value;
    QDate to;
  } cases[] = {
      {QDate(2013, 1, 31), "SpinMonth", 2, QDate(2013, 2, 28)},
      {QDate(2016, 1, 31), "SpinMonth", 2, QDate(2016, 2, 29)},
      {QDate(2013, 12, 31), "SpinMonth", 13, QDate(2014, 1, 31)},
      {QDate(2013, 1, 15), "SpinMonth", 0, QDate(2012, 12, 15)},
      {QDate(2016, 2, 29), "SpinYear", 2017, QDate(2017, 2, 28)},
      {QDate(2101, 12, 5), "SpinMonth", 13, QDate(2101, 12, 5)},  // no year beyond the box
  };
  for (const auto& c : cases) {
    TFormSLCalendar form(nullptr, c.from);
    form.show();
    // setValue() clamps to the box's range, so the month box has to accept 0 and 13 for these
    // cases to cross into the next or previous year.
    spin(form, c.box)->setValue(c.value);
    EXPECT_EQ(form.CurrentDate(), c.to) << c.from.toString().toStdString();
    // The boxes must be set back after a crossing: month 13 of 2013 ends as 2014 and 1.
    EXPECT_EQ(spin(form, "SpinYear")->value(), c.to.year());
    EXPECT_EQ(spin(form, "SpinMonth")->value(), c.to.month());
  }
}

TEST_F(CalendarDialogTest, AYearBeyondTheTableShowsNoLunarDate) {
  TFormSLCalendar form(nullptr, QDate(2101, 12, 31));
  form.show();
  // Year, month and day come out as zero, leaving just the 2333 added to the year.
  EXPECT_EQ(text(form, "LabelUmDay"), QStringLiteral("2333년 00월 00일 (평달)"));
  EXPECT_EQ(text(form, "LabelKanJi"), QString());
  QTest::keyClick(&form, Qt::Key_Right);
  EXPECT_EQ(form.CurrentDate(), QDate(2101, 12, 31));
}

TEST_F(CalendarDialogTest, ClickChoosesADayAndDoubleClickOrKeysClose) {
  TFormSLCalendar form(nullptr, QDate(2013, 4, 11));
  form.show();
  QTest::mouseClick(cell(form, 1), Qt::LeftButton);  // 31 March: another month, ignored
  EXPECT_EQ(form.CurrentDate(), QDate(2013, 4, 11));
  QTest::mouseClick(cell(form, 21), Qt::LeftButton);
  EXPECT_EQ(form.CurrentDate(), QDate(2013, 4, 20));
  EXPECT_TRUE(form.isVisible());
  QTest::mouseDClick(cell(form, 6), Qt::LeftButton);
  EXPECT_EQ(form.CurrentDate(), QDate(2013, 4, 5));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());

  const struct {
    Qt::Key key;
    int result;
  } keys[] = {{Qt::Key_F12, QDialog::Accepted},
              {Qt::Key_Return, QDialog::Accepted},
              {Qt::Key_Escape, QDialog::Rejected}};
  for (const auto& k : keys) {
    TFormSLCalendar other(nullptr, QDate(2013, 4, 11));
    other.show();
    // A new dialog's result is already Rejected (0), so without -1 the Escape case could not tell
    // a rejection from no answer.
    other.setResult(-1);
    QTest::keyClick(&other, k.key);
    EXPECT_EQ(other.result(), k.result);
    EXPECT_FALSE(other.isVisible());
  }
}

TEST_F(CalendarDialogTest, PickDateGivesTheDayWhateverTheOutcome) {
  for (const auto& [key, chosen] : {std::pair{Qt::Key_F12, true}, std::pair{Qt::Key_Escape, false}}) {
    // xPickDate() blocks in its own event loop, so the keys are queued beforehand and sent once
    // that loop runs.
    QTimer::singleShot(0, [key] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      QTest::keyClick(modal, Qt::Key_Left);
      QTest::keyClick(modal, key);
    });
    QString date;
    EXPECT_EQ(xPickDate(date), chosen);
    // Left moves one day back from today, and that day is handed over even when Escape makes the
    // call return false.
    EXPECT_EQ(date, QDate::currentDate().addDays(-1).toString(u"yyyy.MM.dd"));
  }
}

TEST_F(CalendarDialogTest, ConvertsWithoutBeingShown) {
  bool leap = false;
  // Day 1 of the leap month is 24 October, so 1 November is day 9. The year stays 2014 here,
  // without the label's 2333.
  EXPECT_EQ(TFormSLCalendar::ConvertDate(u"2014.11.01", leap, u"N"), QStringLiteral("2014.09.09"));
  EXPECT_TRUE(leap);
}

}  // namespace
