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
      // The box with the keyboard is brought into view before the window has
      // its size on the small screen, and stays scrolled when it grows. It
      // is met by TFormIKCliMain, TFormIKSupMain, TFormIKDriver and
      // callmark's "통화량 집계" always, and by other windows on a loaded
      // machine, where the window gets its size later: known for every window
      // until the scrolling waits for the size.
      {QString(), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled to its first box before it has its size")},
  };
}
