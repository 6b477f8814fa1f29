/*
 * Chooses a background colour from the stored settings and applies it to a widget. xColor() reads
 * the settings and picks by mode; only the palette mode writes back, so each such call moves the
 * stored index on. Colours stay packed integers with red in the lowest byte until
 * fromWindowsColor() makes a QColor.
 */
#include "foundation/forms/form_memory.h"

#include "foundation/forms/form_memory_store.h"
#include "platform/ini/ini_file.h"

#include <QWidget>

#include <array>

namespace {

const QString kColorFile = QStringLiteral("SLCOLOR.INI");
const QString kSection = QStringLiteral("COLOR");
constexpr quint32 kFixedColor = 0xEBEBEB;
constexpr quint32 kWhite = 0xFFFFFF;

constexpr std::array<quint32, 12> kPalette = {0xB8EBCA, 0xB7D0D7, 0xD1E2EF, 0x9BE8E0, 0xBBCDEA, 0x9CE2F1,
                                              0x82DFCC, 0xF0DFC4, 0xF4DBE9, 0xB7DBCB, 0xDED1C5, 0xCFD3BE};

// An integer key as the settings files have always been read: decimal with
// an optional sign, or hexadecimal after "$" or "0x"; anything else, or a
// missing key, gives fallback.
qint64 readInteger(const QString& file, const QString& key, qint64 fallback) {
  QString text = ini::readValue(file, kSection, key, {}).trimmed();
  int base = 10;
  if (text.startsWith(u'$')) {
    text.remove(0, 1);
    base = 16;
  } else if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
    text.remove(0, 2);
    base = 16;
  }
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, base);
  return ok ? value : fallback;
}

quint32 nextPaletteColor(const QString& file, qint64 lastIndex) {
  qint64 index = lastIndex + 1;
  // The stored index counts from 1: after 12 comes 13, which wraps to 1, and a stray value from
  // the file also restarts there, keeping the array access in range.
  if (index < 1 || index > qint64(kPalette.size())) index = 1;
  ini::writeValue(file, kSection, QStringLiteral("COLOR"), QString::number(index));
  return kPalette[index - 1];
}

}  // namespace

QColor xColor() {
  const QString file = form_memory::settingsFile(kColorFile);
  const qint64 lastIndex = readInteger(file, QStringLiteral("Color"), 0);
  const QString mode = ini::readValue(file, kSection, QStringLiteral("ColorMode"), QStringLiteral("3"));
  const qint64 user = readInteger(file, QStringLiteral("ColorUser"), kWhite);
  if (mode == u"2") return fromWindowsColor(nextPaletteColor(file, lastIndex));
  // The cast keeps the low 32 bits, so a ColorUser of -1 becomes 0xFFFFFFFF and shows as white.
  if (mode == u"3") return fromWindowsColor(quint32(user));
  return fromWindowsColor(kFixedColor);
}

// 0xB8EBCA gives red 0xCA, green 0xEB and blue 0xB8.
QColor fromWindowsColor(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

quint32 toWindowsColor(const QColor& color) {
  return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

void setFormColor(QWidget* form, const QColor& color) {
  QPalette palette = form->palette();
  palette.setColor(QPalette::Window, color);
  form->setPalette(palette);
  // Without this a child widget would not fill its own background, and the palette colour would
  // not show.
  form->setAutoFillBackground(true);
}

const std::array<quint32, 12>& automaticFormColors() { return kPalette; }
