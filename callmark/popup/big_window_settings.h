#pragma once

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

// The settings file of the data folder (its LOG folder is made when missing).
QString bigWindowSettingsFile(const QString& dataFolder);

// Missing keys and a missing file give the defaults; a number that does not
// read as one gives its default. Failure(IoError) when the file cannot be read.
BigWindowSettings readBigWindowSettings(const QString& dataFolder);
// Writes every key. Failure(IoError) when the file cannot be written.
void writeBigWindowSettings(const QString& dataFolder, const BigWindowSettings& settings);

// The stored place on a screen of size screen: a negative top or left
// becomes 0; a window taller than the screen takes its height at the top
// edge, one wider takes its width at the left edge.
QRect clampToScreen(const QRect& stored, const QSize& screen);
