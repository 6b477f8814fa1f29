#pragma once

#include "tests/support/screen_walk.h"

#include <QList>
#include <QString>

// Faults both programs' walks know and leave for now, each with why
// (ScreenWalk::setKnownFaults): they are printed as known, not counted.
inline QList<WalkSkip> knownWalkFaults() {
  return {
      {QStringLiteral("TFormSLTaxItem"), QStringLiteral("takes the keyboard by a click only"),
       QStringLiteral("the invoice items' computed boxes and their VAT-included ticks are left to the mouse")},
      // On an 800x600 screen these open with their content scrolled, the
      // same way every time: the offer and counsellor screens give the
      // keyboard to their memo, which stands past the view's right edge,
      // and the view is scrolled to it; the seeker screen and callmark's
      // "통화량 집계" are scrolled by a cause not yet run down.
      {QStringLiteral("TFormIKCliMain"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("its memo, which takes the keyboard at opening, stands past the view of a small screen")},
      {QStringLiteral("TFormIKDriver"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("its memo, which takes the keyboard at opening, stands past the view of a small screen")},
      {QStringLiteral("TFormIKSupMain"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled at opening on a small screen, cause not yet run down")},
      {QStringLiteral("통화량 집계"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled at opening on a small screen, cause not yet run down")},
      // Seen only on a loaded machine, a few pixels at a time.
      {QStringLiteral("범위설정"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled a few pixels at opening on a loaded machine, cause not yet run down")},
  };
}
