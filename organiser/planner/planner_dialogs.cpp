/*
 * Two small planner dialogs that share the same pair of confirm and cancel buttons. TFormDateAdd
 * only checks a month and day against its year and leaves the result to be fetched with monthDay.
 * TFormYearMonth does the writing itself: confirm asks monthlyEventRefusal first, then hands the
 * same texts to postMonthlyEvent, and closes only when that succeeded.
 */
#include "organiser/planner/planner_dialogs.h"

#include "organiser/planner/planner_events.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Pads to the two places of the mask: 3 becomes "03". Meant for values from 0 to 99.
TxEdit* twoDigits(QWidget* parent, int value) {
  auto* edit = new TxEdit(parent);
  edit->setTextFormat(QStringLiteral("99"));
  edit->setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
  return edit;
}

// "확인[F12]" and "취소[Esc]" under a dialog, F12 pressing the first.
QHBoxLayout* confirmButtons(QDialog* dialog, const std::function<void()>& confirm) {
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"), dialog);
  auto* cancel = new QPushButton(QStringLiteral("취소[Esc]"), dialog);
  QObject::connect(ok, &QPushButton::clicked, dialog, confirm);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The button and the shortcut run the same function, so both ways of confirming pass the same
  // checks.
  QObject::connect(new QShortcut(Qt::Key_F12, dialog), &QShortcut::activated, dialog, confirm);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

// The presets are today's month and day, not checked against year: opened on 29 February for the
// common year 2025, the dialog refuses its own preset until it is changed.
TFormDateAdd::TFormDateAdd(int year, QWidget* parent) : QDialog(parent), m_year(year) {
  setWindowTitle(QStringLiteral(" 날짜추가"));
  const QDate today = QDate::currentDate();
  m_month = twoDigits(this, today.month());
  m_month->setObjectName(QStringLiteral("xEditMM"));
  m_day = twoDigits(this, today.day());
  m_day->setObjectName(QStringLiteral("xEditDD"));
  auto* fields = new QHBoxLayout;
  fields->addWidget(m_month);
  fields->addWidget(new QLabel(QStringLiteral("월"), this));
  fields->addWidget(m_day);
  fields->addWidget(new QLabel(QStringLiteral("일"), this));
  fields->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(confirmButtons(this, [this] { confirm(); }));
}

void TFormDateAdd::confirm() {
  // toInt gives 0 for an empty or unreadable text, and month or day 0 is no valid date, so those
  // cases are refused here as well.
  if (QDate(m_year, m_month->text().toInt(), m_day->text().toInt()).isValid()) {
    accept();
    return;
  }
  // The year fills %1 first; the two texts then go into %2 and %3 in a single call, so nothing
  // typed can be taken for a placeholder.
  xShowMsg(QStringLiteral("%1년에는 %2월 %3일이 없습니다.\r\r월과 일을 확인 후 다시 입력하세요.")
               .arg(m_year)
               .arg(m_month->text(), m_day->text()));
  m_month->selectAll();
  m_month->setFocus();
}

QString TFormDateAdd::monthDay() const {
  const QDate day(m_year, m_month->text().toInt(), m_day->text().toInt());
  // After an accepted dialog the day is valid and comes out padded, so a typed "3" gives "03". The
  // raw texts are returned only when the fields hold no real day, as may happen after a cancel.
  return day.isValid() ? day.toString(QStringLiteral("MM.dd")) : m_month->text() + u'.' + m_day->text();
}

// yearFile is kept as a reference, so the table must stay open and outlive the dialog.
TFormYearMonth::TFormYearMonth(int year, dbf::Table& yearFile, QWidget* parent)
    : QDialog(parent), m_year(year), m_yearFile(yearFile) {
  setWindowTitle(QStringLiteral(" 월간행사등록"));
  m_day = new TxEdit(this);
  m_day->setObjectName(QStringLiteral("xEditDay"));
  m_day->setTextFormat(QStringLiteral("99"));
  m_content = new TxEdit(this);
  m_content->setObjectName(QStringLiteral("xEditCont"));
  m_content->setMaxLength(20);
  m_content->setMinimumWidth(180);
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("행사일자"), this), 0, 0);
  fields->addWidget(m_day, 0, 1, Qt::AlignLeft);
  fields->addWidget(new QLabel(QStringLiteral("행사내용"), this), 1, 0);
  fields->addWidget(m_content, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  for (const char* help : {"매월 같은 날짜에 행해지는 행사내역을", "등록 할 수 있습니다.",
                           "행사일자가 매월 말일인 경우 행사일자", "를 '32'로 입력하면 자동환산됩니다."})
    layout->addWidget(new QLabel(QString::fromUtf8(help), this));
  layout->addLayout(confirmButtons(this, [this] { confirm(); }));
}

void TFormYearMonth::confirm() {
  // postMonthlyEvent relies on this check having passed and does not repeat it.
  const QString refusal = monthlyEventRefusal(m_day->text(), m_content->text());
  if (!refusal.isEmpty()) {
    xShowMsg(refusal);
    return;
  }
  bool written = false;
  {
    // The inner block ends the wait cursor before the dialog closes.
    WaitCursor wait;
    written = runShowingFailure([&] { postMonthlyEvent(m_yearFile, m_year, m_day->text(), m_content->text()); });
  }
  // After a failure the dialog stays open for another try; months already written get the same
  // line moved to the end of their memo, not a second copy.
  if (written) accept();
}

void TFormYearMonth::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  xReadPosition(this, QStringLiteral("YearMonth"), 300, 360);
}

// QDialog sends accept, reject and closing the window through done, so the position is saved
// whichever way the dialog ends.
void TFormYearMonth::done(int result) {
  xWritePosition(this, QStringLiteral("YearMonth"));
  QDialog::done(result);
}
