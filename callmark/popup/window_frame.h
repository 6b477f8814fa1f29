#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// The frame the window manager puts around window: its own once it has one,
// before that the frame of another framed top-level window of the program
// (a window manager frames the program's windows alike), and none when no
// window has a frame yet.
QMargins expectedFrameMargins(const QWidget* window);

// Once the window manager has framed window after it was shown (checked
// every 50 ms, for at most 2 seconds), calls fit when the frame reaches past
// the work area of the window's screen: only then is the frame's size known.
void fitOnceFramed(QWidget* window, std::function<void()> fit);

// Where window, at its place and of size, lies inside the work area of its
// screen (the client area, as geometry() gives it): its frame moved in where
// it reaches past an edge, its size cut to the area where it is larger.
QRect insideWorkArea(const QWidget* window, QSize size);

// Brings window inside the work area of its screen: its frame moved in
// where it reaches past an edge (a place stored on a bigger screen), its
// size cut to the area where it is larger; and again once the window
// manager has framed it (fitOnceFramed). For a window about to show.
void keepInsideWorkArea(QWidget* window);
