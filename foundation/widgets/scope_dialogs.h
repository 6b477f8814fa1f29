#pragma once

#include "foundation/widgets/date_scope_dialog.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;
class TxEdit;

// The two modal dialogs that ask the range of a report before it is
// printed. The host creates one, shows it with exec(), reads its public
// fields and frees it. Neither checks what was typed nor touches a table:
// the texts come back as typed (a period may be backwards). F12 confirms,
// Escape cancels. Window positions are kept under "SLScope92" and
// "SLScope94" (form_memory.h). User-interface thread only.

// Asks one day, one month or a period of days (caption " 범위설정"), as
// DateScopeDialog tells.
class TFormSLScope92 : public DateScopeDialog {
 public:
  // today fills the boxes when the dialog is shown: the day, the month, and
  // the first of the month to the day.
  explicit TFormSLScope92(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // The day "YYYY.MM.DD", the month "YYYY.MM", or the period's first day.
  QString FromDate;
  // The period's last day (mode 3 only).
  QString ToDate;

 protected:
  void takeChoice() override;
};

// Asks the range of the anniversary list (caption " 기념일현황 범위설정"): a
// period, an anniversary description and a customer category, each chosen
// from its lookup list (SLMS04, SLM04) through the clickable captions or
// Enter in the blank box. Stays on top.
class TFormSLScope94 : public QDialog {
 public:
  // Asks a lookup list for a value: true with value set when one was
  // chosen. By default TxTable::Select (lookup_list_dialogs.h).
  using Picker = std::function<bool(const QString& code, QString& value)>;

  explicit TFormSLScope94(QWidget* parent = nullptr);

  // Set by the host before exec(); read back after it.
  QString FromDate;
  QString ToDate;
  QString Description;  // blank for every anniversary
  QString Category;     // blank for every category
  // True only when the dialog ended with OK; the four texts are then the
  // boxes' (description and category trimmed). Otherwise they stay as set.
  bool Confirmed = false;

  void setPicker(Picker picker) { m_picker = std::move(picker); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pick(const QString& code, TxEdit* box);
  void confirm();

  Picker m_picker;
  TxEdit* m_from;
  TxEdit* m_to;
  TxEdit* m_description;
  TxEdit* m_category;
};
