#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

// The big caller window's settings, section BIG of SLCALLER.INI in the data
// folder's LOG folder: one set for every PC of the office.
struct BigWindowSettings {
  bool showCustomerLine = false;  // INF: "고객정보"
  bool showAddress = false;       // ADR: "고객주소"
  bool showClock = false;         // TIM: "현재시간"
  bool showPicture = false;       // PIC: "그림보여주기"
  QString clockFont = QStringLiteral("굴림체");   // FNameTop
  int clockSize = 28;                              // FSizeTop
  QString callerFont = QStringLiteral("굴림체");  // FNameCenter
  int callerSize = 36;                             // FSizeCenter
  QRect geometry{10, 10, 800, 600};                // FormLeft, FormTop, FormWidth, FormHeight
};

// The settings file of the data folder.
QString bigWindowSettingsFile(const QString& dataFolder);

// Missing keys and a missing file give the defaults; a number that does not
// read as one gives its default. Failure(IoError) when the file cannot be read.
BigWindowSettings readBigWindowSettings(const QString& dataFolder);
// Writes every key, the data folder's LOG folder made when missing (never
// the data folder itself: Failure(NotFound) when it is not there).
// Failure(IoError) when the file cannot be written.
void writeBigWindowSettings(const QString& dataFolder, const BigWindowSettings& settings);

// The window's own place for a stored one (the frame's top-left, the
// window's own size) whose frame, of the given margins, lies within the
// screen's available area: a window taller than it takes its height at its
// top edge, one wider its width at its left edge; one that would reach past
// an edge (its title bar above the top, its buttons below the bottom) is
// moved back inside.
QRect clampToScreen(const QRect& stored, const QRect& available, const QMargins& frame = QMargins());
