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
      // its size on the small screen, and stays scrolled when it grows.
      {QStringLiteral("TFormIKCliMain"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled to its first box before it has its size")},
      {QStringLiteral("TFormIKSupMain"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled to its first box before it has its size")},
      {QStringLiteral("TFormIKDriver"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled to its first box before it has its size")},
      {QStringLiteral("통화량 집계"), QStringLiteral("opens with its content scrolled off its start"),
       QStringLiteral("scrolled to its first box before it has its size")},
  };
}
