#pragma once

#include "organiser/money_books/money_book_kinds.h"

#include <QList>

#include <functional>

class QGroupBox;
class QWidget;
class TxEdit;

namespace dbf {
class Table;
}

// The entry fields of a money book's or list's panel, laid out in tab order
// in a column, each under its caption; a date's caption and Enter in an
// empty date pick it on the calendar, a list field's caption and Enter in
// a blank one pick from its lookup list, a list key's from the book's
// picker (pickKey). User-interface thread only.
class MoneyPanel {
 public:
  MoneyPanel(QGroupBox* box, const QList<MoneyPanelField>& fields, std::function<void(TxEdit*)> pickKey = {});

  TxEdit* edit(const QString& field) const;
  const QList<TxEdit*>& edits() const { return m_edits; }

  // The cursor's row into the fields (empty at the end).
  void load(const dbf::Table& table) const;
  // Every field for a new row: single blanks, amounts "0"; dates today when
  // todayInDates.
  void clear(bool todayInDates) const;
  // The name of the first amount that does not fit its field of table, or
  // empty; a refused amount is named in a message by the caller.
  QString amountThatDoesNotFit(const dbf::Table& table) const;
  // Writes every field into the cursor's row (locked by the caller): texts
  // as the edits give them, amounts through xToInt.
  void write(dbf::Table& table) const;
  // Grey and read-only while browsing, white while editing.
  void setEditing(bool editing) const;
  void focusFirst() const;

 private:
  QList<MoneyPanelField> m_fields;
  QList<TxEdit*> m_edits;
};
