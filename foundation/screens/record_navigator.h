#pragma once

#include <QList>

#include <functional>

class QBoxLayout;
class QToolButton;
class QWidget;

namespace dbf {
class Table;
}

// The record navigator of the data screens: "|◀" first (맨처음), "◀"
// previous (이전), "▶" next (다음), "▶|" last (마지막) and "↻", which only
// reads the table again. Previous stops on the first row, next on the last.
//
// Each move runs through run, the screen's command boundary
// (DataScreen::runAction), which then shows the row reached. The buttons
// take no focus; the screen enables them (only while browsing). table and
// run must outlive the buttons.
//
// Adds the five buttons to layout, owned by parent, and returns them in
// that order. User-interface thread only.
QList<QToolButton*> addRecordNavigator(QBoxLayout* layout, QWidget* parent, dbf::Table& table,
                                       std::function<bool(const std::function<void()>&)> run);
