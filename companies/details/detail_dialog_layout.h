#pragma once

#include <QList>

class QDialog;
class QGridLayout;
class QPushButton;
class QWidget;

// The layout the two other-detail dialogs share (the details of a company
// and the item names): the twenty items in two columns of ten, a label and
// an edit each, in a box above the row of command buttons; a small form
// that keeps its place and never changes its size. User-interface thread
// only.

// Puts item's (2 to 21) label and edit in their places of form: items 2 to
// 11 in the left pair of columns, 12 to 21 in the right one.
void placeDetailItem(QGridLayout* form, int item, QWidget* label, QWidget* edit);

// Lays dialog out: items above the buttons, leading on the left and trailing
// on the right. The buttons take no focus, so the focus stays in the items.
void layOutDetailDialog(QDialog* dialog, QWidget* items, const QList<QPushButton*>& leading,
                        const QList<QPushButton*>& trailing);
