#pragma once

#include "organiser/events/record_find_dialog.h"
#include "placement/browse/sort_order_dialogs.h"

struct MoneyBook;

// The find and sort dialogs of the bank, loan and card books, each one
// design configured by the book (money_book_kinds.h). User-interface
// thread only.

// TFormBankFound, TFormLentFound, TFormCardFound: the organiser's find
// dialog over the book's own cursor (table, in the book's order and
// filter), comparing the book's find fields as stored, one after the
// other (the padded item keeps its inner blanks), and naming a row found
// by its result fields.
class MoneyBookFindDialog : public RecordFindDialog {
 public:
  MoneyBookFindDialog(const MoneyBook& book, dbf::Table& table, QWidget* owner);
};

// TFormBankSort, TFormLentSort, TFormCardSort: the ledgers' sort dialog
// with the book's items, item n selecting order n of the book's table.
class MoneyBookSortDialog : public SortOrderDialog {
 public:
  MoneyBookSortDialog(const MoneyBook& book, QWidget* owner);
};
