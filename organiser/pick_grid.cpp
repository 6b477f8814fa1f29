/*
 * Gives a row-picking dialog its grid settings, buttons and signal connections in one call. It
 * installs the dialog's top-level layout, so it is meant for a dialog that has none yet and is
 * called once for it.
 */
#include "organiser/pick_grid.h"

#include "foundation/grids/grid_menu.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

// choose gets no row, so it has to read the grid's selection itself and cope with there being
// none: the button and F12 work even when nothing is selected. The connections keep their own
// copies of it and end with the dialog.
void layOutPickGrid(QDialog* dialog, QTableView* grid, const QString& cancelCaption, const QString& layoutKey,
                    const std::function<void()>& choose) {
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // With editing off, a double click is free to mean choosing the row.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  installGridMenu(grid, layoutKey);
  auto* chooseButton = new QPushButton(QStringLiteral("자료선택[F12]"), dialog);
  auto* cancel = new QPushButton(cancelCaption, dialog);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the grid
  // could then trigger one of them.
  chooseButton->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(chooseButton);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(chooseButton, &QPushButton::clicked, dialog, choose);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  QObject::connect(grid, &QTableView::doubleClicked, dialog, choose);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F12), dialog), &QShortcut::activated, dialog, choose);
}
