#pragma once

#include <QString>

#include <functional>

class TxEdit;

namespace dbf {
class Table;
}

// The save checks of the number of a record editor whose rows are numbered
// (row_numbers.h): the consultation and placement editors. User-interface
// thread only.

// What the checks tell, in the editor's words.
struct NumberMessages {
  QString blank;      // a blank number
  QString duplicate;  // a changed number another live row holds
  QString question;   // a new record's number another live row holds: take a new one and save?
};

// Checks the number in edit against the live rows of table (order
// numberTag; its filter stays). A blank number is told; with previous (the
// stored number of the record being changed) a different number that a
// live row holds is told; both leave the number selected in the focused
// edit. Without previous (a new record), while a live row holds the number,
// the question is asked: Yes runs renumber (which puts a new proposal into
// edit) and looks again, No stops. True when the save may go on. Engine
// failures throw Failure.
bool checkRowNumber(TxEdit* edit, dbf::Table& table, const QString& numberTag, const QString& previous,
                    const NumberMessages& messages, const std::function<void()>& renumber);
