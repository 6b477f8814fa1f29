#include "organiser/exchange/sheet_cells.h"

#include "foundation/excel/import_door.h"
#include "foundation/excel/sheet_amount.h"
#include "foundation/routines/text_routines.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Whether text holds nothing but blanks and the given separators.
bool onlySeparators(const QString& text, QStringView separators) {
  return std::all_of(text.cbegin(), text.cend(), [separators](QChar c) { return c.isSpace() || separators.contains(c); });
}

}  // namespace

QString sheetMemo(const QString& cell, bool ownExport) {
  return ownExport ? cell : xCrLfLines(cell);
}

std::optional<QString> sheetDate(const QString& cell) {
  const DoorValue date = throughDoor({DoorKind::Date}, cell);
  if (!date.ok()) return std::nullopt;
  return date.value;
}

std::optional<QString> sheetTime(const QString& cell) {
  const QString time = (cell.startsWith(u'"') ? cell.mid(1) : cell).trimmed().remove(u'"');
  if (onlySeparators(time, u":")) return QString();
  int minutes = -1;
  static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(:\\d{2})?$"));
  if (const QRegularExpressionMatch match = clock.match(time); match.hasMatch()) {
    const int hour = match.captured(1).toInt(), minute = match.captured(2).toInt();
    if (hour < 24 && minute < 60) minutes = hour * 60 + minute;
  } else if (bool number = false; (time == u"0" || time.startsWith(u"0.")) && (time.toDouble(&number), number)) {
    // A time cell: the fraction of a day, to the nearest second, its
    // minute.
    minutes = int(std::lround(time.toDouble() * 24 * 60 * 60) / 60);
    if (minutes >= 24 * 60) minutes = -1;
  }
  if (minutes < 0) return std::nullopt;
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

std::optional<qint64> sheetAmount(const QString& cell) {
  if (cell.trimmed().isEmpty()) return 0;
  return readSheetAmount(cell);
}
