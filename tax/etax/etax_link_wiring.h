#pragma once

#include <QString>

#include <functional>

class QWidget;
class TFormSLTaxMain;

// How the two programs join the tax-invoice book and the e-tax link
// screen, which they create at start in either order: each side finds the
// other through a lookup of the run's screens when it needs it.
// User-interface thread only.

// The run's link screen, owned by owner. When it closes while the book
// (found through book; nullptr when the run has none) is visible, the book
// reads its rows again and takes the focus.
QWidget* createTaxLinkScreen(QWidget* owner, std::function<QWidget*()> book);

// Installs the book's e-tax receivers, keeping its others:
// "전자세금계산서" shows the run's link screen (found through linkScreen)
// for the book's settings and selection, and the link cancels run a fresh
// link, waiting through awaitPeer.
void installTaxLinkServices(TFormSLTaxMain& book, std::function<QWidget*()> linkScreen);

// The same for a host window that keeps the run's screens (the main window
// of either program), as the screen registries take them: the link screen,
// and the book with the receivers installed.
template <typename Host>
QWidget* newTaxLinkScreen(Host& host) {
  return createTaxLinkScreen(&host, [&host] { return host.screens().screen(QStringLiteral("TFormSLTaxMain")); });
}
template <typename Host>
TFormSLTaxMain* withTaxLink(TFormSLTaxMain* book, Host& host) {
  installTaxLinkServices(*book, [&host] { return host.screens().screen(QStringLiteral("TFormSLTaxBaro")); });
  return book;
}
