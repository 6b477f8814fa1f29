#pragma once

#include "tests/support/screen_walk.h"

#include <QList>
#include <QString>

// Faults both programs' walks know and leave for now, each with why
// (ScreenWalk::setKnownFaults): they are printed as known, not counted.
inline QList<WalkSkip> knownWalkFaults() {
  return {};
}
