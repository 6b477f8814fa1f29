/*
 * Offers a choice of one day, one month, a period or all dates, with the radio buttons as the sole
 * record of what is chosen. mode() reads them, and showChosen(), from() and to() go through it.
 * fill() writes all four edits whatever is checked and shows or hides none, so showChosen() has to
 * run when the box opens.
 */
#include "foundation/widgets/date_scope_box.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/enter_press.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

TxEdit* dateScopeBoxDateEdit(const QString& name, const QString& mask) {
  auto* edit = new TxEdit;
  edit->setObjectName(name);
  edit->setTextFormat(mask);
  edit->setKeyEnter(false);
  return edit;
}

}  // namespace

DateScopeBox::DateScopeBox(const QString& title, bool offerAll, QWidget* parent)
    : QGroupBox(title, parent),
      m_byDay(new QRadioButton(QStringLiteral("일  별"))),
      m_byMonth(new QRadioButton(QStringLiteral("월  별"))),
      m_byPeriod(new QRadioButton(QStringLiteral("기간별"))),
      m_day(dateScopeBoxDateEdit(QStringLiteral("xEdit1_FDate"), QStringLiteral("9999.99.99"))),
      m_month(dateScopeBoxDateEdit(QStringLiteral("xEdit2_FDate"), QStringLiteral("9999.99"))),
      m_from(dateScopeBoxDateEdit(QStringLiteral("xEdit3_FDate"), QStringLiteral("9999.99.99"))),
      m_to(dateScopeBoxDateEdit(QStringLiteral("xEdit3_TDate"), QStringLiteral("9999.99.99"))) {
  m_byDay->setChecked(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(m_byDay, 0, 0);
  grid->addWidget(m_day, 0, 1);
  grid->addWidget(m_byMonth, 1, 0);
  grid->addWidget(m_month, 1, 1);
  grid->addWidget(m_byPeriod, 2, 0);
  grid->addWidget(m_from, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("~")), 2, 2);
  grid->addWidget(m_to, 2, 3);
  if (offerAll) {
    m_all = new QRadioButton(QStringLiteral("전  체"));
    grid->addWidget(m_all, 3, 0);
  }
  grid->setColumnStretch(4, 1);
  // The grid has already made the buttons children of this box, which findChildren relies on; the
  // one for all dates is found only when offered.
  for (QRadioButton* option : findChildren<QRadioButton*>())
    connect(option, &QRadioButton::clicked, this, &DateScopeBox::showChosen);
  for (TxEdit* edit : {m_day, m_month, m_from, m_to}) edit->installEventFilter(this);
}

void DateScopeBox::fill(QDate today) {
  m_day->setText(today.toString(QStringLiteral("yyyy.MM.dd")));
  m_month->setText(today.toString(QStringLiteral("yyyy.MM")));
  // The 01 is literal text in the format: 2024-03-15 gives 2024.03.01 here and 2024.03.15 in m_to.
  m_from->setText(today.toString(QStringLiteral("yyyy.MM.01")));
  m_to->setText(today.toString(QStringLiteral("yyyy.MM.dd")));
}

void DateScopeBox::showChosen() {
  const Mode chosen = mode();
  m_day->setVisible(chosen == ByDay);
  m_month->setVisible(chosen == ByMonth);
  m_from->setVisible(chosen == ByPeriod);
  m_to->setVisible(chosen == ByPeriod);
  // The focus is set after the hiding above, since Qt moves it on from an edit that is hidden
  // while holding it.
  if (chosen == ByDay) m_day->setFocus();
  if (chosen == ByMonth) m_month->setFocus();
  if (chosen == ByPeriod) m_from->setFocus();
}

DateScopeBox::Mode DateScopeBox::mode() const {
  if (m_byDay->isChecked()) return ByDay;
  if (m_byMonth->isChecked()) return ByMonth;
  if (m_byPeriod->isChecked()) return ByPeriod;
  // No other option is checked, so m_all, null when not offered, needs no test.
  return AllDates;
}

QString DateScopeBox::from() const {
  switch (mode()) {
    case ByDay: return m_day->text();
    case ByMonth: return m_month->text();
    case ByPeriod: return m_from->text();
    case AllDates: break;
  }
  return {};
}

QString DateScopeBox::to() const { return mode() == ByPeriod ? m_to->text() : QString(); }

// Enter is consumed here before the edit sees it, even when no confirming button is set and the
// focus stays put.
bool DateScopeBox::eventFilter(QObject* watched, QEvent* event) {
  if (isEnterPress(event)) {
    QWidget* next = watched == m_from ? m_to : m_confirm;
    if (next) next->setFocus();
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}
