#pragma once

#include <QDate>
#include <QGroupBox>
#include <QString>

class QRadioButton;
class QWidget;
class TxEdit;

// The date range of the report range dialogs: radio buttons "일  별" (one
// day), "월  별" (one month), "기간별" (a period of days) and, when offered,
// "전  체" (all dates), each showing only its own date edits. The texts come
// back as typed, unchecked (a period may be backwards).
//
// Enter in the day, month or last-day edit moves the focus to the
// confirming button the dialog names; Enter in the first-day edit moves it
// to the last-day edit. User-interface thread only.
class DateScopeBox : public QGroupBox {
 public:
  // The modes, as the dialogs return them.
  enum Mode { ByDay = 1, ByMonth = 2, ByPeriod = 3, AllDates = 4 };

  DateScopeBox(const QString& title, bool offerAll, QWidget* parent = nullptr);

  // The button Enter moves the focus to; not owned.
  void setConfirmButton(QWidget* button) { m_confirm = button; }

  // Fills the edits from today: the day, the month "YYYY.MM", and the
  // period from the first of the month to today.
  void fill(QDate today);
  // Shows the edits of the checked option only and gives the first of them
  // the focus (none for all dates). The options do this when clicked.
  void showChosen();

  Mode mode() const;
  // The day, the month or the period's first day; empty for all dates.
  QString from() const;
  // The period's last day; empty for the other modes.
  QString to() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRadioButton* m_byDay;
  QRadioButton* m_byMonth;
  QRadioButton* m_byPeriod;
  QRadioButton* m_all = nullptr;
  TxEdit* m_day;
  TxEdit* m_month;
  TxEdit* m_from;
  TxEdit* m_to;
  QWidget* m_confirm = nullptr;
};
