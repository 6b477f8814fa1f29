#pragma once

class QTabWidget;

// Ctrl+Tab and Ctrl+PgDn turn tabs's page forward, Ctrl+Shift+Tab and
// Ctrl+PgUp back, from anywhere in its window: a grid on a page would take
// those keys for its own rows and cells before the tabs hear them. The
// keyboard then sits on the first control of the new page that Tab
// reaches (the tabs themselves when the page has none), where it shows;
// a keyboard that sat outside the tabs (a search box above them) stays
// where it was.
// User-interface thread only. REQUIRES: tabs is not null and lies in its
// window.
void addTabPageKeys(QTabWidget* tabs);

// Hands the keyboard to the first control of tabs's current page that Tab
// reaches (a box's text selected, so that typing replaces it), or to the
// tabs when the page has none.
void focusCurrentPage(QTabWidget* tabs);
