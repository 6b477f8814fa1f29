#pragma once

#include <QString>

class QWidget;

// Record editors that may be open several at a time are top-level windows
// named after their record ("HisData" + number, "SerData" + number, or
// "HisDataNew" for a new one). User-interface thread only.

// The first open (visible, not modal) window named name, in the
// application's order of windows; nullptr when there is none.
QWidget* findOpenEditor(const QString& name);

// Brings the open editor named name to the front and gives it the focus.
// False when there is none.
bool focusOpenEditor(const QString& name);
