#pragma once

#include "foundation/widgets/date_scope_dialog.h"

#include <QDate>
#include <QString>

#include <functional>

class TxEdit;

// The range of a transaction statement (caption " 범위설정"): one day, one
// month, a period of days or all dates, optionally one item (typed, or
// picked from the lookup list SLLST03 with "테이블" or Enter in the blank
// box; "공 백" clears it) and a text the note contains, as DateScopeDialog
// tells; every showing clears the item and the note. The window's place is
// kept under "SLScope01". Created, shown with exec() and freed by the ledger.
// User-interface thread only.
class TFormSLScope01 : public DateScopeDialog {
 public:
  // Asks the lookup list for an item: true with value set when one was
  // chosen. By default TxTable::Select.
  using Picker = std::function<bool(QString& value)>;

  explicit TFormSLScope01(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // Results, read after exec().
  // ScopeMode: 0 cancelled, 1 one day, 2 one month, 3 a period, 4 all dates.
  QString DateFrom;  // the day, the month "YYYY.MM" or the period's first day
  QString DateTo;    // the period's last day
  QString ItemText;  // blank for every item
  QString NoteText;  // blank for any note

  void setPicker(Picker picker) { m_picker = std::move(picker); }

 protected:
  void resetOnShow() override;
  void takeChoice() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pickItem();

  Picker m_picker;
  TxEdit* m_item;
  TxEdit* m_note;
};
