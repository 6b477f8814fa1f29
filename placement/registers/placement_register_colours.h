#pragma once

#include "search/quick_search_colours.h"

#include <QList>
#include <QStyledItemDelegate>

// Paints the cells of a grid's state-coloured columns in the background
// and text colours of their row's state (the first entry of the colour
// table whose text is the state column's text), as the quick search
// dialogs paint theirs; every other cell, a row in a state without colours
// and the selected row keep the grid's own colours. Columns are the model's
// logical columns, whatever order the view shows them in. For grids whose
// model the screen's frame owns (the registers').
class StateColourDelegate : public QStyledItemDelegate {
 public:
  // stateColumn: the column that names the state; colouredColumns: those
  // painted.
  StateColourDelegate(int stateColumn, QList<int> colouredColumns, QObject* parent = nullptr);

  void setColours(const QList<StatusColour>& colours) { m_colours = colours; }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int m_stateColumn;
  QList<int> m_colouredColumns;
  QList<StatusColour> m_colours;
};
