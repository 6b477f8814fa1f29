#pragma once

#include <QString>
#include <qnamespace.h>

#include <functional>

class QPushButton;
class QWidget;

// Small parts the attachment dialogs share.

// A command button named name (as the form designer names it) that never
// takes the focus from the field being typed in and is not a default
// button; hint, when given, is its tool tip.
QPushButton* commandButton(const char* name, const QString& caption, const QString& hint = {});

// Runs action on key anywhere in window, before the focused control.
void bindKey(QWidget* window, Qt::Key key, std::function<void()> action);
