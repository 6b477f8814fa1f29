#pragma once

#include <QPushButton>

// A command button of a dialog: named for finding it (and for the function
// key that presses it), never pressed by Enter on its own (dialogs use Enter
// to move between fields).
inline QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// A command button of a screen's bar: Tab reaches it, while a click leaves
// the keyboard where it was (on the grid, or in the field being typed in).
inline void setTabFocusOnly(QWidget* button) { button->setFocusPolicy(Qt::TabFocus); }
