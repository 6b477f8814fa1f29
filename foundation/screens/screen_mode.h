#pragma once

#include <QString>

// The mode of a data screen: browsing the table, entering a new record, or
// changing the current one. The record panel's caption names it.
enum class ScreenMode { Browse, Insert, Modify };

// The words a screen shows for its modes.
struct ModeCaptions {
  QString browse;
  QString insert;
  QString modify;

  // The ledgers' words.
  static ModeCaptions ledger() {
    return {QStringLiteral("조회"), QStringLiteral("입력"), QStringLiteral("수정")};
  }
  // The words of the reference-data screens (lookup tables, counsellors).
  static ModeCaptions referenceData() {
    return {QStringLiteral("자료조회"), QStringLiteral("신규입력"), QStringLiteral("자료수정")};
  }

  const QString& of(ScreenMode mode) const {
    switch (mode) {
      case ScreenMode::Insert: return insert;
      case ScreenMode::Modify: return modify;
      case ScreenMode::Browse: break;
    }
    return browse;
  }
};
