#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager puts around window: its own once it has one,
// before that the frame of another framed top-level window of the program
// (a window manager frames the program's windows alike), and none when no
// window has a frame yet.
QMargins expectedFrameMargins(const QWidget* window);
