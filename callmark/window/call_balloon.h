#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The balloon that tells of a call while the call window is minimised (and
// the strip's help once it is hidden, tray_balloons.h): a small note
// beside the notification area's icon, or at the top right of the screen's
// work area, below where the strip stands (balloon_place.h), over every
// window. It is a tooltip-like window that the window manager neither
// places nor focuses, so it never takes the keyboard and always stands
// inside the screen. It goes after kShownMs, or at a click, which it tells
// (clicked) so the call window comes back.
//
// User-interface thread only.
class CallBalloon : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 10'000;

  CallBalloon();

  // Places title and text (the caller's number and name) beside icon, the
  // notification area icon's geometry (null: none), apart from a balloon
  // standing at apart where there is room (null: none); its geometry then,
  // still unshown. reveal() then shows it there for kShownMs.
  QRect place(const QString& title, const QString& text, const QRect& icon, const QRect& apart = QRect());
  void reveal();
  QString text() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* m_title = nullptr;
  QLabel* m_text = nullptr;
  QTimer* m_hide = nullptr;
};
