#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Hides, when it goes, every top-level window that was not visible when it
// was made and is visible then: a notice sent on the office's behalf (the
// SMS sender screen shows itself to send) leaves no window over the user's
// work once it is sent. The window that has the keyboard then stays: the
// user took to it meanwhile. User-interface thread only.
class WindowsOpenedMeanwhile {
 public:
  WindowsOpenedMeanwhile();
  ~WindowsOpenedMeanwhile();
  WindowsOpenedMeanwhile(const WindowsOpenedMeanwhile&) = delete;
  WindowsOpenedMeanwhile& operator=(const WindowsOpenedMeanwhile&) = delete;

 private:
  QList<QPointer<QWidget>> m_visibleBefore;
};
