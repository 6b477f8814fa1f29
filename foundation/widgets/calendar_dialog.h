#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QSpinBox;

// The date picker " 달력": a month calendar (Sunday first) in which the user
// moves with the arrow keys (a day left and right, a week up and down), the
// year and month spin boxes or a click on a day, and which shows for the
// chosen day its lunar date, whether that lunar month is a leap month, and
// the lunar year's name in the sixty-year cycle with its animal. Enter, F12,
// the OK button and a double click on a day accept; Esc and the cancel
// button reject. CurrentDate() is the chosen day, whatever the outcome.
//
// On show the form takes the form colour (xColor), points at today and is
// placed where it was left (key "xCalendar"); closing stores its place. It
// stays on top of the other windows. The day can move only within the years
// the year box offers (the convertible years and one beyond). Form memory
// failures throw Failure from show and close. User-interface thread only.
class TFormSLCalendar : public QDialog {
 public:
  // today: the day the form starts from on show and falls back to on a
  // click that forms no date; an invalid date means the clock's today.
  explicit TFormSLCalendar(QWidget* parent = nullptr, QDate today = {});

  QDate CurrentDate() const { return m_currentDate; }

  // The solar/lunar conversion of convertLunarDate (lunar_calendar.h); it
  // uses no control, so it runs on a form that is never shown.
  static QString ConvertDate(QStringView date, bool& leap, QStringView mode);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QDate today() const;
  // Points the calendar at day (when the year box can show it), sets the
  // spin boxes to it and redraws the month.
  void moveTo(QDate day);
  void yearChanged(int year);
  void monthChanged(int month);
  void cellClicked(int cell);
  void drawMonth();

  QDate m_fixedToday;
  QDate m_currentDate;
  QSpinBox* m_year;
  QSpinBox* m_month;
  std::array<QLabel*, 42> m_cells{};
  QLabel* m_labelDate;
  QLabel* m_labelUmDay;
  QLabel* m_labelKanJi;
};

// Shows a TFormSLCalendar modally; writes the day chosen in it as
// "YYYY.MM.DD" into date whatever the outcome; true when it closed with OK.
bool xPickDate(QString& date);
