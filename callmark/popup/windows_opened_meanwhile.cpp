/*
 * Compares the windows visible at construction with those at destruction; a remembered window
 * deleted in between leaves a null entry, which matches no window.
 */
#include "callmark/popup/windows_opened_meanwhile.h"

#include <QApplication>

WindowsOpenedMeanwhile::WindowsOpenedMeanwhile() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) m_visibleBefore.append(window);
}

WindowsOpenedMeanwhile::~WindowsOpenedMeanwhile() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || m_visibleBefore.contains(window) || window == QApplication::activeWindow()) continue;
    window->hide();
  }
}
