#pragma once

#include "foundation/widgets/date_scope_dialog.h"

#include <functional>

class QPushButton;
class TxEdit;

// TFormSLScope91 (" 예금관리 범위설정"): the range of the bank book's period
// list, as DateScopeDialog asks it, and an item ("적요"; blank for every
// item), picked from the lookup list "SLB022" by a click on its caption or
// Enter in the blank box, after which "설정[F12]" takes the focus. Enter in
// the day or month moves to the item. Position "SLScope91". The texts come
// back as typed. User-interface thread only.
class TFormSLScope91 : public DateScopeDialog {
 public:
  // Asks the lookup list for a value: true with value set when one was
  // chosen. By default TxTable::Select (lookup_list_dialogs.h).
  using Picker = std::function<bool(const QString& code, QString& value)>;

  explicit TFormSLScope91(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // Read after exec() when ScopeMode is not 0.
  QString FromDate;  // the day, the month or the period's first day
  QString ToDate;    // the period's last day
  QString Item;      // as typed or picked

  TxEdit* itemBox() const { return m_item; }
  void setPicker(Picker picker) { m_picker = std::move(picker); }
  void PickItem();

 protected:
  void resetOnShow() override;
  void takeChoice() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Picker m_picker;
  TxEdit* m_item;
  QPushButton* m_ok = nullptr;
};
