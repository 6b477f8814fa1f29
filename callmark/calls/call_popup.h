#pragma once

#include <QDateTime>
#include <QString>

// A call as the pop-up shows it: what the recording, the network poll and
// the call grid hand to the call window's pop-up routine.
struct CallPopup {
  QString purpose;          // "C" a new call or message, "D" shown again from the grid
  QString memo;             // the lookup's information text or the row's CIDMEMO
  QString dateTimeText;     // "YYYY.MM.DD HH:MM"
  QString number;           // as received, or as displayed for a logged row
  QString bufferMark;       // "B": logged only, not announced
  QString status;           // "T" call, "S" text message
  QString customerNo;
  QString kind;             // "M", "Y", "C" or "P"
  QString lineLabel;
  QString callKey;          // CIDSNUM
  QString name;
  QString displayedNumber;  // CIDTELE
  QString address;          // address 1 and 2, trimmed, joined by a blank
  // A call taken on this PC (its own receivers), not one another PC logged
  // or one shown again: only such a call sends the away notice.
  bool takenHere = false;
  QDateTime arrivedAt;      // when a call taken here reached the PC
  // Shown before the customer tables answered for its caller (the data
  // folder failing or slow), or a logged row shown before its memo was
  // read: an empty memo says nothing of the caller.
  bool callerNotLookedUp = false;
};
