/*
 * Turns the raw cells of a member sheet into the texts the member tables store. A row is first
 * checked for characters that cannot be stored and has its control characters blanked; its dates
 * and numbers are then read one by one. A cell that cannot be read gives an empty text, so callers
 * have to look at the refusal to tell it from a blank one.
 */
#include "cms/members/imports/member_import_cells.h"

#include "foundation/routines/date_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

// Cuts by position without checking the characters: "2024-03-05" gives "2024.03", whatever
// separator stands fifth.
QString importedMonthAt(const QString& s) { return xIsBlank(s) ? QString() : s.left(4) + u'.' + s.mid(5, 2); }

QString importedDateAt(const QString& s) {
  return xIsBlank(s) ? QString() : importedMonthAt(s) + u'.' + s.mid(8, 2);
}

QString layout1ContractDate(QString cell, QDate today) {
  cell = cell.trimmed().remove(u'"');
  // "2024-03" becomes "2024-03-01", and "20240305" becomes "2024.03.05". The digit test matters
  // because "2024-3-5" also has eight characters and must go on uncut.
  if (cell.size() == 7 && cell.contains(u'-'))
    cell += u"-01"_s;
  else if (cell.size() == 8 && cell.contains(u'.'))
    cell.prepend(u"20"_s);
  else if (cell.size() == 8 && std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isDigit(); }))
    cell = cell.left(4) + u'.' + cell.mid(4, 2) + u'.' + cell.mid(6, 2);
  return cell.isEmpty() ? cell : xNormalizeDate(cell, today);
}

QString advanceMonths(QString month, int count, QDate today) {
  // Counting from 1 makes the result the last month of the span: "2024.01" with 12 gives
  // "2024.12". A count of 1 or less leaves month as it is.
  for (int i = 1; i < count; ++i) month = xNextMonth(month, today);
  return month;
}

// The refusal is never cleared, so each row needs its own object.
QString MemberDateCells::read(const DoorField& field, const QString& cell) {
  const QString typed = QString(cell).remove(u'"');
  const DoorValue read = throughDoor(field, typed);
  if (read.ok()) return read.value;
  if (m_refusal.isEmpty()) m_refusal = doorRefusal(field, typed, read.reason);
  return {};
}

QString MemberDateCells::date(const QString& caption, const QString& cell) {
  return read({DoorKind::Date, caption, 0, {}}, cell);
}

QString MemberDateCells::month(const QString& caption, const QString& cell) {
  return read({DoorKind::Month, caption, 0, {}}, cell);
}

QString MemberDateCells::day(const QString& caption, const QString& cell) {
  const QString typed = QString(cell).remove(u'?').remove(u'"').trimmed();
  if (typed.isEmpty()) return {};
  // More than a day's two digits: the day of a date.
  if (typed.size() > 2) {
    // Tried without read, so that a text that is no date leaves no refusal here; it is then judged
    // as a day below.
    const DoorValue date = throughDoor({DoorKind::Date, caption, 0, {}}, typed);
    if (date.ok()) return date.value.mid(8, 2);
  }
  return read({DoorKind::Day, caption, 0, {}}, typed);
}

QString importedPayerNumber(QString cell, QString* refusal) {
  static const QRegularExpression kPayerDigits(u"^[0-9]{0,11}$"_s);
  static const QRegularExpression kDailyPayer(u"^[0-9]{6}-[0-9]{4}$"_s);
  const QString text = cell.remove(u'"').trimmed();
  // "123" becomes "00000000123" and an empty text eleven zeros. The form with a hyphen is already
  // 11 long, so padding leaves it alone.
  if (kPayerDigits.match(text).hasMatch() || kDailyPayer.match(text).hasMatch()) return xPadLeft(text, 11, u'0');
  if (refusal) *refusal = u"납부자번호는 11자리까지의 숫자만 받습니다"_s;
  return {};
}

QString importRowRefusal(const QStringList& cells) {
  for (qsizetype i = 0; i < cells.size(); ++i)
    if (cp949::firstUnencodable(cells[i]) >= 0)
      return QString::number(i + 1) + u"번째 칸에 저장할 수 없는 글자가 있습니다"_s;
  return {};
}

QStringList importedCells(QStringList cells) {
  for (QString& cell : cells)
    for (QChar& c : cell)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u' ';
  return cells;
}

// Expects the padded form importedPayerNumber returns; a bare "0" does not count as none.
bool isNoPayerNumber(const QString& payer) { return payer == u"00000000000"; }
