#pragma once

#include <QString>

#include <functional>

class QTableView;

// Widens grid's amount columns, those whose header names a field (by
// kGridFieldNameRole, form_memory.h) that limitOf gives a limit above 0,
// so that any amount within the limit shows whole with its separators and
// a sign, rather than elided; a column wide enough already is left alone.
// Called before the grid's stored layout is loaded, so widths the user
// keeps still win.
void fitAmountColumns(QTableView* grid, const std::function<qint64(const QString& field)>& limitOf);
