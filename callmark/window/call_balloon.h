#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The balloon that tells of a call while the call window is minimised: a
// small note beside the notification area's icon, or at the top right of
// the screen's work area, below where the strip stands (balloon_place.h),
// over every window. It is a tooltip-like window that the window manager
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

  // Shows title and text (the caller's number and name) for kShownMs,
  // beside icon, the notification area icon's geometry (null: none).
  void showCall(const QString& title, const QString& text, const QRect& icon = QRect());
  QString text() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void placeInsideTheScreen(const QRect& icon);

  QLabel* m_title = nullptr;
  QLabel* m_text = nullptr;
  QTimer* m_hide = nullptr;
};
