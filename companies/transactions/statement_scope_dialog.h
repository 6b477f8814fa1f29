#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class DateScopeBox;
class TxEdit;

// The range of a transaction statement (caption " 범위설정"): one day, one
// month, a period of days or all dates, optionally one item (typed, or
// picked from the lookup list SLLST03 with "테이블" or Enter in the blank
// box; "공 백" clears it) and a text the note contains. The texts come back
// as typed. F12 confirms, Escape cancels; the window's place is kept under
// "SLScope01". Created, shown with exec() and freed by the ledger.
// User-interface thread only.
class TFormSLScope01 : public QDialog {
 public:
  // Asks the lookup list for an item: true with value set when one was
  // chosen. By default TxTable::Select.
  using Picker = std::function<bool(QString& value)>;

  explicit TFormSLScope01(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // Results, read after exec().
  int ScopeMode = 0;  // 0 cancelled, 1 one day, 2 one month, 3 a period, 4 all dates
  QString DateFrom;   // the day, the month "YYYY.MM" or the period's first day
  QString DateTo;     // the period's last day
  QString ItemText;   // blank for every item
  QString NoteText;   // blank for any note

  void setPicker(Picker picker) { m_picker = std::move(picker); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pickItem();
  void confirm();

  QDate m_today;
  Picker m_picker;
  DateScopeBox* m_dates;
  TxEdit* m_item;
  TxEdit* m_note;
};
