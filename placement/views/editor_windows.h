#pragma once

#include <QString>

class QWidget;

// Record editors that may be open several at a time are windows named
// after their record ("HisData" + number, "SerData" + number, or
// "HisDataNew" / "SerDataNew" for a new one), found again by that name.
// User-interface thread only.

// The first open (visible, not modal) window named name, in the
// application's order of windows; with owner, only among owner's own
// windows (its direct children), where names need only be unique. nullptr
// when there is none.
QWidget* findOpenEditor(const QString& name, const QWidget* owner = nullptr);

// Brings the open editor named name (among owner's windows, with owner) to
// the front and gives it the focus. False when there is none.
bool focusOpenEditor(const QString& name, const QWidget* owner = nullptr);

// A record screen that other screens may bring to a record by a jump (the
// job-seeker screen's GoToSeeker, the job-offer screen's GoToOffer).
class JumpableScreen {
 public:
  virtual ~JumpableScreen() = default;
  // Set by the screen's jump, cleared each time the screen is shown.
  virtual bool JumpOpened() const = 0;
};

// Whether the user is at work on the record screen named screenName: it is
// open and was not last positioned by a jump (a screen that is not a
// JumpableScreen never is). A jump from another screen must not take such
// a screen over. False when no such screen is open.
bool recordScreenInUse(const QString& screenName);

// What a jump says when the user works on the job-offer screen.
inline const QString kOfferScreenInUseMessage = QStringLiteral(
    "{ 구인관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 닫으셔야 합니다. 창이 닫힌 상태에서만 이 기능을 지원합니다.");
// What a jump says when the user works on the job-seeker screen.
inline const QString kSeekerScreenInUseMessage = QStringLiteral(
    "{ 구직자관리 } 창에서 하던 작업을 마무리 하시고\r\r창을 닫으셔야 합니다. 창이 닫힌 상태에서만 이 기능을 "
    "지원합니다.");

// Whether a jump may take over the record screen named screenName: not
// while the user works on it (recordScreenInUse), which inUseMessage then
// tells the user.
bool mayJumpTo(const QString& screenName, const QString& inUseMessage);
