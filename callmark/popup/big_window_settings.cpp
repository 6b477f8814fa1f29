/*
 * Carries the big window's settings between a BigWindowSettings and the ini file, and fits a
 * stored window place to a screen. Reading and writing share one key list: a write fills it with
 * the settings to store, a read fills it with the defaults and picks the answers out by position.
 * Fitting to the screen touches no file, so the stored place stays as it was until settings are
 * written again.
 */
#include "callmark/popup/big_window_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("BIG");

QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

// Blanks around the digits are accepted, so " 36 " gives 36, while "36pt" or an empty text gives
// the fallback.
int number(const QString& text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// Every key of the section with its value in settings, in the order
// readBigWindowSettings takes them.
QList<ini::Assignment> bigKeys(const BigWindowSettings& settings) {
  const auto key = [](const char* name, const QString& value) {
    return ini::Assignment{kSection, QLatin1String(name), value};
  };
  // The positions here are the indexes used by readBigWindowSettings; a key put in the middle
  // shifts every later one there, so a new key is easiest added at the end.
  return {key("INF", yesNo(settings.showCustomerLine)), key("ADR", yesNo(settings.showAddress)),
          key("TIM", yesNo(settings.showClock)), key("PIC", yesNo(settings.showPicture)),
          key("FNameTop", settings.clockFont), key("FSizeTop", QString::number(settings.clockSize)),
          key("FNameCenter", settings.callerFont), key("FSizeCenter", QString::number(settings.callerSize)),
          key("FormTop", QString::number(settings.geometry.top())),
          key("FormLeft", QString::number(settings.geometry.left())),
          key("FormHeight", QString::number(settings.geometry.height())),
          key("FormWidth", QString::number(settings.geometry.width()))};
}

}  // namespace

QString bigWindowSettingsFile(const QString& dataFolder) { return dataFolder + QStringLiteral("/LOG/SLCALLER.INI"); }

BigWindowSettings readBigWindowSettings(const QString& dataFolder) {
  const BigWindowSettings defaults;
  const QStringList values = ini::readValues(bigWindowSettingsFile(dataFolder), bigKeys(defaults));
  BigWindowSettings settings;
  settings.showCustomerLine = values[0] == u"Y";
  settings.showAddress = values[1] == u"Y";
  settings.showClock = values[2] == u"Y";
  settings.showPicture = values[3] == u"Y";
  settings.clockFont = values[4];
  settings.clockSize = number(values[5], defaults.clockSize);
  settings.callerFont = values[6];
  settings.callerSize = number(values[7], defaults.callerSize);
  // QRect takes left, top, width, height, but the key list holds top before left and height before
  // width, hence 9, 8, 11, 10.
  settings.geometry = QRect(number(values[9], defaults.geometry.left()), number(values[8], defaults.geometry.top()),
                            number(values[11], defaults.geometry.width()),
                            number(values[10], defaults.geometry.height()));
  return settings;
}

void writeBigWindowSettings(const QString& dataFolder, const BigWindowSettings& settings) {
  // Its LOG folder is made when missing, never the data folder itself: one
  // that is not there (a share away) is no place to write.
  const QDir data(dataFolder);
  // The folder is tested first because mkpath also creates missing parents, and would make the
  // data folder along with LOG.
  if (!data.exists() || !data.mkpath(QStringLiteral("LOG")))
    throw Failure(Failure::Kind::NotFound,
                  QStringLiteral("데이터 폴더에 닿지 않아 큰 화면 설정을 저장하지 못했습니다: ") + dataFolder);
  ini::writeValues(bigWindowSettingsFile(dataFolder), bigKeys(settings));
}

// The frame is added for the fitting and taken off again at the end. With margins 8, 30, 8, 8
// (left, top, right, bottom), a stored 800x600 at 10,10 on a 1024x560 area at 0,0 grows to
// 816x638, is cut to 816x560, moves to 10,0 and comes back as 800x522 at 18,30.
QRect clampToScreen(const QRect& stored, const QRect& available, const QMargins& frame) {
  QRect place(stored.topLeft(), stored.size().grownBy(frame).boundedTo(available.size()));
  // The size was bounded first, so the upper limit cannot fall below the lower one, which
  // std::clamp requires.
  place.moveLeft(std::clamp(place.left(), available.left(), available.left() + available.width() - place.width()));
  place.moveTop(std::clamp(place.top(), available.top(), available.top() + available.height() - place.height()));
  return place.marginsRemoved(frame);
}
