#pragma once

#include <QList>

#include "foundation/grids/grid_model_adapter.h"
#include "placement/search/quick_search_colours.h"

// The grid of a quick search dialog: the cells of the state-coloured
// columns take the background and text colour of the row's state (the first
// entry of the colour table whose text is the state column's text); every
// other cell is drawn as the table model draws it. Columns are the model's
// logical columns, whatever order the view shows them in.
class QuickSearchGridModel : public GridModelAdapter {
 public:
  using GridModelAdapter::GridModelAdapter;

  // statusColumn: the column that names the state (-1 for none);
  // colouredColumns: the columns painted.
  void setStatusColours(const QList<StatusColour>& colours, int statusColumn, const QList<int>& colouredColumns);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  StatusColouring m_colouring;
};
