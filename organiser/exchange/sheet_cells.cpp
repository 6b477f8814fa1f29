#include "organiser/exchange/sheet_cells.h"

#include "foundation/routines/text_routines.h"

#include "foundation/excel/sheet_amount.h"
#include "foundation/routines/date_routines.h"

#include <QDate>

#include <algorithm>

namespace {

// Whether text holds nothing but blanks and the given separators.
bool onlySeparators(const QString& text, QStringView separators) {
  return std::all_of(text.cbegin(), text.cend(), [separators](QChar c) { return c.isSpace() || separators.contains(c); });
}

bool allDigits(QStringView text) {
  return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Spreadsheets count days from 1899-12-30 (day 60 being their 1900-02-29).
constexpr int kLastSerialDay = 2958465;  // 9999-12-31

}  // namespace

QString sheetMemo(const QString& cell, bool ownExport) {
  return ownExport ? cell : xCrLfLines(cell);
}

std::optional<QString> sheetDate(const QString& cell) {
  QString text = cell.trimmed();
  if (onlySeparators(text, u".-/")) return QString();
  if (allDigits(text) && text.size() <= 7) {
    const int serial = text.toInt();
    if (serial < 1 || serial > kLastSerialDay) return std::nullopt;
    return QDate(1899, 12, 30).addDays(serial).toString(u"yyyy.MM.dd");
  }
  if (const qsizetype space = text.indexOf(u' '); space == 10) text.truncate(space);
  const QString date = xNormalizeDate(text);
  if (date.size() != 10 || !xIsStorableDate(date)) return std::nullopt;
  return date;
}

QString sheetTime(const QString& cell) {
  const QString time = cell.startsWith(u'"') ? cell.mid(1, 5) : cell.trimmed();
  return onlySeparators(time, u":") ? QString() : time;
}

std::optional<qint64> sheetAmount(const QString& cell) {
  if (cell.trimmed().isEmpty()) return 0;
  return readSheetAmount(cell);
}
