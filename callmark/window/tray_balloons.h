#pragma once

#include <QRect>
#include <QString>

#include <memory>

class CallBalloon;

// The strip's two balloons at the notification area's icon (or inside the
// screen where it shows none): the help that says the program runs on once
// the strip is hidden, and a call's while the call window is minimised.
// Neither covers the other: the later one stands apart, beyond the one
// shown (balloon_place.h). Where the screen leaves no room for both, the
// call's is the one shown: it takes the help's place, and a help asked for
// while a call's stands there is not shown.
//
// User-interface thread only.
class TrayBalloons {
 public:
  TrayBalloons();
  ~TrayBalloons();
  TrayBalloons(const TrayBalloons&) = delete;
  TrayBalloons& operator=(const TrayBalloons&) = delete;

  // icon: the notification area icon's geometry (null: none).
  void showHelp(const QRect& icon);
  // title and text: what came and the caller's number and name.
  void showCall(const QString& title, const QString& text, const QRect& icon);

  CallBalloon* help() const { return m_help.get(); }
  // Its click tells (CallBalloon::clicked) that the call window comes back.
  CallBalloon* call() const { return m_call.get(); }

 private:
  std::unique_ptr<CallBalloon> m_help;
  std::unique_ptr<CallBalloon> m_call;
};
