/*
 * Shows a month grid of 42 labels and lets the user pick a day in it. Keys, spin boxes, clicks and
 * showing the form all end in moveTo(), which alone sets m_currentDate, brings the boxes into line
 * and has drawMonth() repaint everything from that date. The drawing reads the month box, so the
 * boxes must be set before it runs. accept() and reject() both pass through done(), which stores
 * the position.
 */
#include "foundation/widgets/calendar_dialog.h"

#include "foundation/forms/form_memory.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/lunar_calendar.h"
#include "foundation/widgets/command_button.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCalendarDialogPositionKey = QStringLiteral("xCalendar");
constexpr int kCalendarDialogDefaultTop = 100;
constexpr int kCalendarDialogDefaultLeft = 100;
constexpr int kLastShownYear = kLastLunarYear + 1;

QSpinBox* spinBox(const QString& name, int minimum, int maximum) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(minimum, maximum);
  box->findChild<QLineEdit*>()->setReadOnly(true);  // the spin buttons only
  box->setFocusPolicy(Qt::NoFocus);                 // the arrow keys move the day
  return box;
}

QLabel* label(const QString& name) {
  auto* result = new QLabel;
  result->setObjectName(name);
  return result;
}

// An auto-default button takes Enter as its own click when focused; Enter is meant for
// keyPressEvent(), which accepts.
QPushButton* button(const QString& name, const QString& text) {
  auto* result = new QPushButton(text);
  result->setObjectName(name);
  setTabFocusOnly(result);
  result->setAutoDefault(false);
  return result;
}

// The day of year and month, cut to the month's last day.
QDate dayIn(int year, int month, int day) {
  // Day 31 moved to a 30-day month becomes day 30, so changing month or year does not form an
  // invalid date.
  const QDate first(year, month, 1);
  return QDate(year, month, std::min(day, first.daysInMonth()));
}

}  // namespace

// The month box runs from 0 to 13 so that a step past January or December reaches monthChanged(),
// which carries it into the neighbouring year. The closing moveTo() gives CurrentDate() a valid
// day even before the form is shown.
TFormSLCalendar::TFormSLCalendar(QWidget* parent, QDate today)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_fixedToday(today),
      m_year(spinBox(QStringLiteral("SpinYear"), kFirstLunarYear, kLastShownYear)),
      m_month(spinBox(QStringLiteral("SpinMonth"), 0, 13)),
      m_labelDate(label(QStringLiteral("LabelDate"))),
      m_labelUmDay(label(QStringLiteral("LabelUmDay"))),
      m_labelKanJi(label(QStringLiteral("LabelKanJi"))) {
  setWindowTitle(QStringLiteral(" 달력"));
  setFocusPolicy(Qt::StrongFocus);

  auto* spins = new QHBoxLayout;
  spins->addWidget(m_year);
  spins->addWidget(m_month);
  spins->addStretch();

  auto* grid = new QGridLayout;
  const QString heads[] = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                           QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                           QStringLiteral("土")};
  for (int column = 0; column < 7; ++column)
    grid->addWidget(new QLabel(heads[column]), 0, column, Qt::AlignCenter);
  // Six weeks of seven days, below the headings in row 0. For example, i = 9 is named StaticText10
  // and sits in row 2, column 2.
  for (int i = 0; i < 42; ++i) {
    QLabel* cell = label(QStringLiteral("StaticText%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    cell->setAlignment(Qt::AlignCenter);
    // A label does not paint its Window colour by itself; without this the yellow mark of the
    // chosen day would not show.
    cell->setAutoFillBackground(true);
    cell->setMinimumSize(32, 24);
    cell->installEventFilter(this);
    grid->addWidget(cell, 1 + i / 7, i % 7);
    m_cells[i] = cell;
  }

  auto* lunar = new QHBoxLayout;
  lunar->addWidget(new QLabel(QStringLiteral("음력")));
  lunar->addWidget(m_labelUmDay);
  lunar->addStretch();

  QPushButton* ok = button(QStringLiteral("ButtonOk"), QStringLiteral("    선택[F12]"));
  QPushButton* cancel = button(QStringLiteral("ButtonCancel"), QStringLiteral("    취소[Esc]"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable: placed, never resized
  layout->addLayout(spins);
  layout->addLayout(grid);
  layout->addWidget(m_labelDate);
  layout->addLayout(lunar);
  layout->addWidget(m_labelKanJi);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_year, &QSpinBox::valueChanged, this, &TFormSLCalendar::yearChanged);
  connect(m_month, &QSpinBox::valueChanged, this, &TFormSLCalendar::monthChanged);
  moveTo(this->today());
}

QString TFormSLCalendar::ConvertDate(QStringView date, bool& leap, QStringView mode) {
  return convertLunarDate(date, leap, mode);
}

// The clock is read on each call, so a form kept past midnight starts from the new day when shown
// again.
QDate TFormSLCalendar::today() const { return m_fixedToday.isValid() ? m_fixedToday : QDate::currentDate(); }

void TFormSLCalendar::showEvent(QShowEvent* event) {
  setFormColor(this, xColor());
  moveTo(today());
  xReadPosition(this, kCalendarDialogPositionKey, kCalendarDialogDefaultTop, kCalendarDialogDefaultLeft);
  // The form itself takes the focus, so the arrow keys reach keyPressEvent() and not a button.
  setFocus();
  QDialog::showEvent(event);
}

void TFormSLCalendar::done(int result) {
  // This has to come before QDialog::done(), which hides the form; a form that was not visible
  // leaves the stored place alone.
  if (isVisible()) xWritePosition(this, kCalendarDialogPositionKey);
  QDialog::done(result);
}

void TFormSLCalendar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      moveTo(m_currentDate.addDays(-1));
      return;
    case Qt::Key_Right:
      moveTo(m_currentDate.addDays(1));
      return;
    case Qt::Key_Up:
      moveTo(m_currentDate.addDays(-7));
      return;
    case Qt::Key_Down:
      moveTo(m_currentDate.addDays(7));
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F12:
      accept();
      return;
    default:
      QDialog::keyPressEvent(event);  // Esc rejects
  }
}

bool TFormSLCalendar::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    const auto found = std::find(m_cells.begin(), m_cells.end(), watched);
    // drawMonth() disables the days of neighbouring months, so a press on one of them chooses
    // nothing.
    if (found != m_cells.end() && (*found)->isEnabled()) {
      cellClicked(int(found - m_cells.begin()));
      // The first press of a double click has already moved the day. Enabled cells lie in the
      // shown month, so the grid has not shifted and cellClicked() finds the same day again.
      if (type == QEvent::MouseButtonDblClick) accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLCalendar::moveTo(QDate day) {
  const QDate first(kFirstLunarYear, 1, 1);
  const QDate last(kLastShownYear, 12, 31);
  // A day out of range leaves the current one in place; only the first call, with no current day
  // yet, clamps. The rest still runs, which puts a month box standing at 13 in the last year back
  // to 12.
  if (day < first || day > last)  // the year box cannot follow
    day = m_currentDate.isValid() ? m_currentDate : std::clamp(day, first, last);
  m_currentDate = day;
  // Without the blockers, setValue() would come back through yearChanged() or monthChanged() and
  // draw the month again.
  const QSignalBlocker yearBlocker(m_year);
  const QSignalBlocker monthBlocker(m_month);
  m_year->setValue(day.year());
  m_month->setValue(day.month());
  drawMonth();
}

// 29 February becomes 28 February when the new year is not a leap year.
void TFormSLCalendar::yearChanged(int year) {
  moveTo(dayIn(year, m_currentDate.month(), m_currentDate.day()));
}

// Stepping up from 31 December gives month 13 and so 31 January of the next year; moveTo() then
// sets the box to 1.
void TFormSLCalendar::monthChanged(int month) {
  int year = m_currentDate.year();
  if (month == 13) {
    year += 1;
    month = 1;
  } else if (month == 0) {
    year -= 1;
    month = 12;
  }
  moveTo(dayIn(year, month, m_currentDate.day()));
}

void TFormSLCalendar::cellClicked(int cell) {
  // A cell holds only a day number; year and month come from the boxes, which is right only for
  // cells of the shown month.
  const QDate day(m_year->value(), m_month->value(), m_cells[cell]->text().toInt());
  moveTo(day.isValid() ? day : today());
}

void TFormSLCalendar::drawMonth() {
  const QDate first(m_currentDate.year(), m_currentDate.month(), 1);
  const int weekday = first.dayOfWeek() % 7 + 1;  // 1 Sunday ... 7 Saturday
  // Cell i shows first + (i + 1 - offset) days. A month starting on Wednesday has dayOfWeek() 3,
  // so weekday and offset are 4 and day 1 falls in cell 3, the Wednesday column. A Sunday start
  // gives offset 8 and puts day 1 in cell 7, the second row; a 31-day month then ends in cell 37,
  // still inside the grid.
  const int offset = weekday == 1 ? 8 : weekday;  // a Sunday start shows the week before

  m_labelDate->setText(xDateToStr(m_currentDate));
  bool leap = false;
  const QString lunar = convertLunarDate(m_labelDate->text(), leap, u"N");
  m_labelUmDay->setText(lunarDayLine(lunar, leap));
  // The name follows the lunar year, which in early January is still the previous one.
  m_labelKanJi->setText(lunarYearName(lunar.left(4).toInt()));

  for (int i = 0; i < 42; ++i) {
    const QDate day = first.addDays(i + 1 - offset);
    QLabel* cell = m_cells[i];
    cell->setText(QString::number(day.day()));
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, day == m_currentDate ? Qt::yellow : Qt::white);
    cell->setPalette(palette);
    cell->setEnabled(day.month() == m_month->value());
  }
}

// The dialog object outlives exec(), so its day can be read after closing. Only the return value
// tells a choice from a cancel.
bool xPickDate(QString& date) {
  TFormSLCalendar calendar;
  const bool chosen = calendar.exec() == QDialog::Accepted;
  date = xDateToStr(calendar.CurrentDate());
  return chosen;
}
