#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The seek routines: each runs the quick search dialog of its ledger
// (quick_search_dialog.h) modally, without an owner, and hands the chosen
// row back. The consultation log stores SeekJobSeeker as its customer
// picker; the record screens, registers and browse-all dialogs call them
// directly, most of them to position a grid on RecNo alone.

// What a seek hands back. The outputs are written only when a row is
// chosen; otherwise RecNo becomes 0 and the texts keep what the caller had
// in them.
struct SeekResult {
  qint64 RecNo = 0;  // record number of the chosen row, 0 when none
  QString Code;
  QString Name;
  QString Blank;  // always set to the empty text
  QString Phone1;
  QString Phone2;
};

// The routine type the hosts store: filterOn greater than 0 restricts the
// dialog to filter, the host's xBase expression. True exactly when a row
// was chosen.
using SeekRoutine = bool (*)(int filterOn, const QString& filter, SeekResult& result);

// Job seekers (TFormIkSupSeek): code ILM01, name ILM03, phones ILM13
// (emergency telephone) and ILM14 (mobile).
bool SeekJobSeeker(int filterOn, const QString& filter, SeekResult& result);
// Job offers (TFormIkCliSeek): ILY01, ILY03, ILY13 (telephone) and ILY10
// (emergency telephone).
bool SeekJobOffer(int filterOn, const QString& filter, SeekResult& result);
// Placements (TFormIKSerSeek): the offer's code ILS11, the employer ILS12,
// ILS34 (telephone) and ILS35 (mobile); the placement itself is reached
// through RecNo.
bool SeekPlacement(int filterOn, const QString& filter, SeekResult& result);

// A list's seek: runs seek over the rows of filter, the filter the list
// shows (every row when it is empty, and none beyond it when it admits no
// row), and puts table on the row chosen. True when a row was chosen.
bool seekAndGo(SeekRoutine seek, const QString& filter, dbf::Table& table);
