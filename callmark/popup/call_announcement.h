#pragma once

#include "callmark/calls/call_popup.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct CallerSettings;

// What the call window's pop-up does with a call, apart from the windows:
// the text of its pane and the steps of its announcement.

// A number the caller withheld: empty, "?", or a logged "발신자표시제한".
bool isWithheldNumber(const QString& number);

// The pane text of a call or message: the number (or the withheld mark),
// the time, an empty line and the caller's memo, or a line telling that an
// unknown number called or wrote.
QString callPaneText(const CallPopup& call);

// The steps of an announced call, in the order they are taken.
enum class AnnouncementStep {
  BringForward,     // restore the program and show the call window
  AlternateColour,  // the pane's text turns red after blue, else blue
  OfferAutoClose,   // the auto-close question, when work windows are open
  ShowBigWindow,    // the big caller window
  NotifyAway,       // the away notifier's SMS to the user's mobile
  ShowOnStrip,      // the call on the strip's caller button
};

// The steps the settings ask for a call; none for a call shown again from
// the grid, for a text message and for a call marked "B" (missed, replayed
// or fetched later: logged only). The auto-close question is offered only
// for a known caller (one with a memo). The away notice goes only for a
// call taken on this PC: every PC of the office announces the calls of the
// others it polls, and one notice a call is the office's.
QList<AnnouncementStep> announcementSteps(const CallPopup& call, const CallerSettings& settings);

// The away notice's message: the caller's name, or that an unregistered
// number called when the lookup found nothing. A call shown before its
// caller's lookup answered is no unregistered one: its number only (the
// notice goes out now, whatever the data folder does).
QString awayNoticeText(const CallPopup& call);

// What to say instead of the away notice of a call that reached this PC
// more than minutes before now (it waited while the window was held, or
// through an outage): its time, number and name, for the status line and
// the event log. Empty when the notice may go.
QString lateAwayNotice(const CallPopup& call, const QDateTime& now, int minutes);

// The form name of a window: its object name without the class's leading
// "T" ("TFormSLCallerMain" is the form "FormSLCallerMain").
QString formName(const QString& objectName);

// Whether a created window of normal style (not staying on top) counts as
// the user's work when a known caller calls: every one but the program's
// main strip.
bool countsAsWork(const QString& objectName);

// Whether the auto-close question's "yes" leaves the window open: the main
// strip, the call window, the question itself and windows without a name.
bool sparedByAutoClose(const QString& objectName);
