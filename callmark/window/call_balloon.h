#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The balloon that tells of a call while the call window is minimised and
// no notification area shows one at the icon: a small note at the top
// right of the screen's work area, below where the strip stands, over
// every window. It is a tooltip-like window that the window manager
// neither places nor focuses, so it never takes the keyboard and always
// stands inside the screen. It goes after kShownMs, or at a click, which
// it tells (clicked) so the call window comes back.
//
// User-interface thread only.
class CallBalloon : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 10'000;

  CallBalloon();

  // Shows title and text (the caller's number and name) for kShownMs.
  void showCall(const QString& title, const QString& text);
  QString text() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void placeInsideTheScreen();

  QLabel* m_title = nullptr;
  QLabel* m_text = nullptr;
  QTimer* m_hide = nullptr;
};
