#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>

#include "foundation/tables/table_openers.h"

// One coloured placement state of a lookup table: rows of a grid whose
// state field holds text take these colours (0x00BBGGRR values).
struct StatusColour {
  QString text;  // the state, trimmed
  quint32 background = 0;
  quint32 foreground = 0;
};

// The coloured states of the lookup table opened by open (ILTABLE15.DBF or
// ILTABLE16.DBF) in dataFolder, in SEQ order: every row whose COLOR is not
// white (0xFFFFFF) or whose FCOLOR is not 0, at most the first 30 such
// rows. Failure when the table cannot be opened or read.
QList<StatusColour> readStatusColours(TableOpener open, const QString& dataFolder);

// The entry whose text is state, blanks around it aside (the first that
// matches), or none.
const StatusColour* findStatusColour(const QList<StatusColour>& colours, const QString& state);

// Which cells of a grid take their row's state colours: those of the
// coloured columns, by the text of the state column (the model's logical
// columns, whatever order a view shows them in).
struct StatusColouring {
  QList<StatusColour> colours;
  int stateColumn = -1;  // -1: no cell is painted
  QList<int> colouredColumns;

  // The colours of cell, read through its model, or none: a column not
  // painted, or a row whose state has no colours.
  const StatusColour* colourOf(const QModelIndex& cell) const;
};
