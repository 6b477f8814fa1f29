/*
 * Counts the calls of one year from the call archive and shows them as a table of days by months,
 * with totals and a printed report. ShowYear() is the one way to change the year: it sets m_year,
 * counts into m_counts and has fillGrid() rebuild the cells from the two. Print() hands the same
 * pair to the report, so paper and screen show the same count and the archive is not read again.
 * The constructor builds and sizes the grid first and shows the current year last.
 */
#include "callmark/statistics/call_statistics_window.h"
#include "callmark/popup/window_frame.h"

#include "platform/dbf/table.h"
#include "foundation/forms/form_memory.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "callmark/statistics/statistics_print.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"
#include "callmark/window/callmark_font.h"

#include <QCloseEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCallStatisticsWindowPositionKey = QStringLiteral("SLCallerSum");
const QString kCountMask = QStringLiteral("999,999");
constexpr int kCallStatisticsWindowRowHeight = 16;
// Row 0 holds the months and rows 1 to 31 the days, so a day's number is its row; the totals come
// right after them.
constexpr int kTotalRow = 32;
constexpr int kProgressStepMs = 50;

QString masked(int value) { return xFormatMask(QString::number(value), kCountMask); }

QTableWidgetItem* cell(const QString& text, const QColor& colour = Qt::black) {
  auto* item = new QTableWidgetItem(text);
  item->setForeground(colour);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

TFormSLCallerSum::TFormSLCallerSum(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral(" 통화량 집계"));
  setFont(callmarkFont());
  m_grid = new QTableWidget(kTotalRow + 1, 13, this);
  m_grid->horizontalHeader()->hide();
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(kCallStatisticsWindowRowHeight);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->setFocusPolicy(Qt::NoFocus);
  // The commands stand in a row above the table, not beside it: the table
  // alone takes most of the smallest screen's width, and a command past its
  // edge would take the keyboard there, the view scrolled away from the
  // table's start to show it.
  auto* commands = new QHBoxLayout;
  const auto addButton = [&](const QString& caption, auto onClick) {
    auto* button = new QPushButton(caption, this);
    // Push buttons in a dialog are automatic defaults otherwise, and Enter would press one of
    // them.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, onClick);
    commands->addWidget(button);
    return button;
  };
  addButton(QStringLiteral("이전년도"), [this] { ShowYear(m_year - 1); });
  addButton(QStringLiteral("다음년도"), [this] { ShowYear(m_year + 1); });
  addButton(QStringLiteral("금년도"), [this] { ShowYear(QDate::currentDate().year()); });
  auto* note = new QVBoxLayout;
  note->setSpacing(0);
  note->addWidget(new QLabel(QStringLiteral("통화량 집계시 연속으로"), this));
  note->addWidget(new QLabel(QStringLiteral("걸려온 전화번호는 집계에서 제외시킵니다."), this));
  commands->addSpacing(8);
  commands->addLayout(note);
  commands->addStretch();
  m_print = addButton(QStringLiteral("보 고 서[F9]"), [this] { Print(); });
  // The right to print is asked once, here; Print() goes by the button's state from then on.
  m_print->setEnabled(xCanPrint());
  addButton(QStringLiteral("확인[Esc]"), [this] { close(); });
  auto* root = new QVBoxLayout(this);
  root->setSizeConstraint(QLayout::SetFixedSize);
  root->addLayout(commands);
  root->addWidget(m_grid);
  fitGrid();
  // The stored position is read before the window is moved inside the work area, since it may lie
  // outside the present screen.
  xReadPosition(this, kCallStatisticsWindowPositionKey, 100, 20);
  keepInsideWorkArea(this);
  ShowYear(QDate::currentDate().year());
}

void TFormSLCallerSum::ShowYear(int year) {
  m_year = year;
  // Emptied before the archive is opened: when opening or counting fails, the grid shows the new
  // year without the counts of the year before.
  m_counts = CallCounts();
  // The archive, the progress window and the wait cursor live only within this function object, so
  // they are gone before the grid is filled, after a failure too.
  runShowingFailure([this] {
    const WaitCursor hourglass;
    dbf::Table archive;
    xOpenSLCID(xDataPath(), archive, false, false);
    TFormProgressTerm progress;
    progress.SetTitle(QStringLiteral("통화량 집계"));
    // The year's rows are counted first to give the progress window its full length.
    progress.SetMax(int(RowsOfYear(archive, m_year)));
    progress.show();
    // Drawn after every row, the window would take most of the count's time.
    QElapsedTimer sinceShown;
    sinceShown.start();
    m_counts = CountCallsOfYear(archive, m_year, [&](qint64 read) {
      if (sinceShown.hasExpired(kProgressStepMs)) {
        progress.SetPosition(int(read));
        sinceShown.restart();
      }
      // Asked on each call, not only when the position is redrawn, so a stop takes effect without
      // waiting for the next 50 ms step.
      return progress.Stopped();
    });
  });
  fillGrid();
}

// The grid shows all of its cells without scrolling: a count takes at most
// "999,999", the corner the year or its total.
void TFormSLCallerSum::fitGrid() {
  const QFontMetrics metrics(m_grid->font());
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("  9,999,999 ")));
  for (int month = 1; month <= 12; ++month)
    m_grid->setColumnWidth(month, metrics.horizontalAdvance(QStringLiteral("  999,999 ")));
  // The frame is drawn on both sides, so it counts twice; without it the last column and row would
  // be cut off, with no scroll bar to reach them.
  int width = 2 * m_grid->frameWidth();
  for (int column = 0; column < m_grid->columnCount(); ++column) width += m_grid->columnWidth(column);
  int height = 2 * m_grid->frameWidth();
  for (int row = 0; row < m_grid->rowCount(); ++row) height += m_grid->rowHeight(row);
  m_grid->setFixedSize(width, height);
}

void TFormSLCallerSum::Print() {
  // F9 comes here without passing through the button, so the right to print is checked again.
  if (!m_print->isEnabled()) return;
  runShowingFailure([this] { TSLPrt32(m_counts, m_year).Run(); });
}

void TFormSLCallerSum::fillGrid() {
  // Deletes the old cells; the table owns the new ones set below.
  m_grid->clearContents();
  m_grid->setItem(0, 0, cell(QStringLiteral("  ") + QString::number(m_year) + QStringLiteral("年"), Qt::red));
  for (int month = 1; month <= 12; ++month)
    m_grid->setItem(0, month, cell(QString::number(month).rightJustified(5) + QStringLiteral("月")));
  const CallCounts::Day busiest = m_counts.busiestDay();
  const QDate today = QDate::currentDate();
  for (int day = 1; day <= 31; ++day) {
    m_grid->setItem(day, 0, cell(QString::number(day).rightJustified(6)));
    for (int month = 1; month <= 12; ++month) {
      QColor colour = Qt::black;
      // busiestDay() and the count arrays number months and days from 0, the grid from 1: 3 March
      // is month 2, day 2 there and stands in row 3, column 3.
      if (busiest.month == month - 1 && busiest.day == day - 1) colour = Qt::red;
      // Tested last, so today is blue even when it is also the busiest day; other years have no
      // blue cell.
      if (m_year == today.year() && month == today.month() && day == today.day()) colour = Qt::blue;
      // All 31 rows are filled for each month, so dates that do not exist, such as 30 February,
      // have a cell as well.
      m_grid->setItem(day, month, cell(masked(m_counts.days[month - 1][day - 1]), colour));
    }
  }
  for (int month = 1; month <= 12; ++month)
    m_grid->setItem(kTotalRow, month, cell(masked(m_counts.monthTotals[month - 1]), Qt::red));
  m_grid->setItem(kTotalRow, 0, cell(u' ' + masked(m_counts.yearTotal()), Qt::red));
}

void TFormSLCallerSum::closeEvent(QCloseEvent* event) {
  xWritePosition(this, kCallStatisticsWindowPositionKey);
  QDialog::closeEvent(event);
}

void TFormSLCallerSum::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through close(), as the button does, so that closeEvent() stores the position.
    close();
    return;
  }
  if (event->key() == Qt::Key_F9) {
    Print();
    return;
  }
  QDialog::keyPressEvent(event);
}
