/*
 * Turns item numbers into grid places and stacks a dialog's items over its button row.
 */
#include "companies/details/detail_dialog_layout.h"

#include "companies/details/other_details.h"
#include "foundation/widgets/command_button.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kItemsPerColumn = 10;

}  // namespace

void placeDetailItem(QGridLayout* form, int item, QWidget* label, QWidget* edit) {
  const int index = item - kFirstDetailItem;
  const int row = index % kItemsPerColumn;
  // Integer division comes first, so the label column is even and the edit takes the odd one
  // beside it: item 13 has index 11, which gives row 1 and column 11 / 10 * 2 = 2.
  const int column = index / kItemsPerColumn * 2;
  form->addWidget(label, row, column);
  form->addWidget(edit, row, column + 1);
}

void layOutDetailDialog(QDialog* dialog, QWidget* items, const QList<QPushButton*>& leading,
                        const QList<QPushButton*>& trailing) {
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : leading) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : trailing) buttons->addWidget(button);
  for (QPushButton* button : leading + trailing) setTabFocusOnly(button);
  auto* layout = new QVBoxLayout(dialog);
  // Holds the dialog at its size hint: the user can't resize it, but it refits itself when label
  // texts change.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(items);
  layout->addLayout(buttons);
}
