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
  };
}
