/*
 * Turns the text of a sheet cell into the value a field stores, or into a Korean reason for
 * refusing it. throughDoor picks a reader by the field's kind, and the reader hands back a
 * DoorValue with either the stored text or a reason. Digits and dashes are first brought to ASCII
 * where a reader works on numbers or dates, so the patterns further on deal with one form only. A
 * date, month, day or time that was refused gets a second chance as plain text when the field is
 * marked held. No state is kept between calls, but a month and day without a year depend on
 * today's date.
 */
#include "foundation/excel/import_door.h"

#include "foundation/excel/phone_numbering.h"
#include "foundation/routines/text_routines.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/text/cp949.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;

// Eighteen nines still fit a qint64, whose largest value has 19 digits, so the sum built in
// readAmount cannot overflow. Leading zeros count towards the limit too.
constexpr int kMaxAmountDigits = 18;

// The backslash is here because Korean fonts and code pages show it as a won sign.
const QChar kCurrencySigns[] = {QChar(u'₩'), QChar(u'￦'), QChar(u'\\')};

// Takes off one sign at most and returns a view into the caller's text, which must outlive the
// result.
QStringView withoutSign(QStringView text) {
  for (QChar sign : kCurrencySigns)
    if (text.startsWith(sign)) return text.sliced(1).trimmed();
  return text;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The empty check is needed because all_of is true for an empty range, and an empty text must not
// pass as a number.
bool allDigits(QStringView text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit); }

// Whether the commas of digits (a run of digits and commas) stand before
// every group of three from the right, or nowhere.
bool groupedRight(QStringView digits) {
  if (!digits.contains(u',')) return true;
  const QList<QStringView> groups = digits.split(u',');
  // The first group may be short but not empty: "1,234" passes, while ",234" and "1234,567" fail
  // here. "1,5" fails below, its last group having one digit.
  if (groups.first().isEmpty() || groups.first().size() > 3) return false;
  return std::all_of(groups.begin() + 1, groups.end(), [](QStringView group) { return group.size() == 3; });
}

// The cell with full-width digits, dashes, points and slashes made ASCII.
QString asciiDateForms(const QString& cell) {
  QString text = asciiDigits(cell.trimmed());
  text.replace(u'．', u'.').replace(u'／', u'/');
  return text;
}

// True for an empty text as well, so a blank cell and an unfilled date mask such as "    .  .  "
// both come out as no date.
bool separatorsOnly(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || QStringView(u".-/").contains(c); });
}

// A year of two digits is of the 2000s.
int fullYear(const QString& year) { return year.size() == 2 ? 2000 + year.toInt() : year.toInt(); }

// The year, month and day a cell spells (day 0: it spells a month), or
// nothing when it spells none. Numbers are not checked against the
// calendar here.
struct Spelt {
  int year = 0, month = 0, day = 0;
};
// Tries the spellings from the most to the least specific; the patterns are anchored, so a stray
// character anywhere makes the text no date. Callers pass it through asciiDateForms first and
// check the numbers against the calendar afterwards.
std::optional<Spelt> speltDate(QString text) {
  static const QRegularExpression kWithTime(
      uR"(^(\d{4}[-./]\d{1,2}[-./]\d{1,2})[ T]\d{1,2}:\d{2}(:\d{2}(\.\d+)?)?$)"_s);
  static const QRegularExpression kYearMonthDay(
      uR"(^(\d{4}|\d{2})\s*(?:[./-]|년)\s*(\d{1,2})\s*(?:[./-]|월)\s*(\d{1,2})\s*(?:일|\.)?$)"_s);
  // The year needs four digits here, as two would be confused with a month and day: "12.03" falls
  // through to the next pattern and is 3 December, and "25.03" becomes month 25, which the
  // calendar check refuses.
  static const QRegularExpression kYearMonth(uR"(^(\d{4})\s*(?:[./-]|년)\s*(\d{1,2})\s*(?:월|\.)?$)"_s);
  static const QRegularExpression kMonthDay(uR"(^(\d{1,2})\s*(?:[./-]|월)\s*(\d{1,2})\s*일?$)"_s);
  // Only the date part goes on, so "2024-03-05 10:00:00" is read below as "2024-03-05".
  if (const QRegularExpressionMatch time = kWithTime.match(text); time.hasMatch()) text = time.captured(1);
  if (allDigits(text) && text.size() == 8) return Spelt{text.left(4).toInt(), text.mid(4, 2).toInt(), text.right(2).toInt()};
  if (const QRegularExpressionMatch m = kYearMonthDay.match(text); m.hasMatch())
    return Spelt{fullYear(m.captured(1)), m.captured(2).toInt(), m.captured(3).toInt()};
  if (const QRegularExpressionMatch m = kYearMonth.match(text); m.hasMatch())
    return Spelt{m.captured(1).toInt(), m.captured(2).toInt(), 0};
  if (const QRegularExpressionMatch m = kMonthDay.match(text); m.hasMatch())
    return Spelt{QDate::currentDate().year(), m.captured(1).toInt(), m.captured(2).toInt()};
  return std::nullopt;
}

// The date of a cell, "" for none, or nothing when it is no day: a month
// alone is its first day.
std::optional<QString> dateOf(const QString& cell) {
  const QString text = asciiDateForms(cell);
  if (separatorsOnly(text)) return QString();
  const std::optional<Spelt> spelt = speltDate(text);
  if (!spelt) return std::nullopt;
  // "2025.03." is a date whose day was left blank, not a month.
  if (spelt->day == 0 && text.endsWith(u'.')) return std::nullopt;
  const QDate date(spelt->year, spelt->month, spelt->day == 0 ? 1 : spelt->day);
  if (!date.isValid()) return std::nullopt;
  return date.toString(u"yyyy.MM.dd");
}

// The month of a cell, "" for none, or nothing when it is no month: YYYYMM
// besides the spellings of a date.
std::optional<QString> monthOf(const QString& cell) {
  const QString text = asciiDateForms(cell);
  if (separatorsOnly(text)) return QString();
  // Six digits are split here and not in speltDate, so "202403" is March 2024 as a month but stays
  // refused as a date.
  std::optional<Spelt> spelt =
      allDigits(text) && text.size() == 6 ? Spelt{text.left(4).toInt(), text.right(2).toInt(), 0} : speltDate(text);
  if (!spelt) return std::nullopt;
  // The month is built on day 1, yet a day that was spelt must exist too: "2025.02.30" is refused
  // and does not pass as "2025.02".
  const QDate first(spelt->year, spelt->month, 1);
  if (!first.isValid() || (spelt->day != 0 && !QDate(spelt->year, spelt->month, spelt->day).isValid()))
    return std::nullopt;
  return first.toString(u"yyyy.MM");
}

DoorValue refused(const QString& reason) { return {QString(), 0, reason}; }

DoorValue amountThroughDoor(const DoorField& field, const QString& cell) {
  // This must come before readAmount, which refuses a blank cell; here a blank is stored as "0".
  if (cell.trimmed().isEmpty()) return {u"0"_s, 0, {}};
  const AmountReading reading = readAmount(cell);
  if (!reading.amount) return refused(reading.reason);
  const qint64 amount = *reading.amount;
  if (field.kind == DoorKind::Amount && amount < 0) return refused(u"0원 이상이어야 합니다"_s);
  if (field.width > 0 && !xIntFitsWidth(amount, field.width))
    return refused(u"%1자리를 넘는 금액입니다"_s.arg(field.width));
  return {QString::number(amount), amount, {}};
}

DoorValue dayThroughDoor(const DoorField& field, const QString& cell) {
  const QString text = asciiDigits(cell.trimmed());
  if (text.isEmpty()) return refused(u"일자가 비어 있습니다"_s);
  // Without a month the limit is 31; with February 2024 it is 29.
  const int days = field.month.isValid() ? field.month.daysInMonth() : 31;
  const QString noSuchDay = field.month.isValid()
                                ? u"%1년 %2월에 없는 날입니다"_s.arg(field.month.year()).arg(field.month.month())
                                : u"1일부터 31일까지의 날이 아닙니다"_s;
  // One or two characters are a bare day, "5" giving "05". Text that is not digits becomes day 0
  // and is refused by the range check below.
  if (text.size() <= 2) {
    const int day = allDigits(text) ? text.toInt() : 0;
    if (day < 1 || day > days) return refused(noSuchDay);
    return {xPadLeft(text, 2, u'0'), 0, {}};
  }
  const std::optional<QString> date = dateOf(text);
  if (!date || date->isEmpty()) return refused(u"날짜가 아닙니다"_s);
  // A full date must lie in the field's month, since only its last two characters are stored and a
  // wrong month would go unnoticed.
  if (field.month.isValid() && date->left(7) != field.month.toString(u"yyyy.MM"))
    return refused(u"%1년 %2월이 아닌 날짜입니다"_s.arg(field.month.year()).arg(field.month.month()));
  return {date->right(2), 0, {}};
}

// The time of a cell as "HH:MM", "" for none, or nothing when it is no
// time of a day ("25:61", "9시").
std::optional<QString> timeOf(const QString& cell) {
  const QString time = (cell.startsWith(u'"') ? cell.mid(1) : cell).trimmed().remove(u'"');
  if (std::all_of(time.cbegin(), time.cend(), [](QChar c) { return c.isSpace() || c == u':'; })) return QString();
  // Stays -1 unless a time is recognised. "25:61" fits the clock pattern but fails the range
  // check, so it is still -1 at the end; seconds are matched and dropped.
  int minutes = -1;
  static const QRegularExpression kClock(uR"(^(\d{1,2}):(\d{2})(:\d{2})?$)"_s);
  if (const QRegularExpressionMatch match = kClock.match(time); match.hasMatch()) {
    const int hour = match.captured(1).toInt(), minute = match.captured(2).toInt();
    if (hour < 24 && minute < 60) minutes = hour * 60 + minute;
  } else if (bool number = false; (time == u"0" || time.startsWith(u"0.")) && (time.toDouble(&number), number)) {
    // A time cell: the fraction of a day, to the nearest second, its
    // minute.
    minutes = int(std::lround(time.toDouble() * 24 * 60 * 60) / 60);
    // For 0.395833 the product is 34199.97 seconds, which rounds to 34200, minute 570, "09:30";
    // without the rounding it would be "09:29". A fraction such as 0.999999 rounds up to minute
    // 1440, which belongs to the next day and is refused.
    if (minutes >= 24 * 60) minutes = -1;
  }
  if (minutes < 0) return std::nullopt;
  return u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

DoorValue textThroughDoor(const DoorField& field, const QString& cell) {
  if (cp949::firstUnencodable(cell) >= 0) return refused(u"저장할 수 없는 글자가 있습니다"_s);
  // The width is in CP949 bytes, not characters: six Hangul syllables take 12 bytes and do not fit
  // a width of 10.
  const qsizetype bytes = cp949::byteWidth(cell);
  if (field.width > 0 && bytes > field.width)
    return refused(u"%1바이트까지 들어갑니다 (%2바이트)"_s.arg(field.width).arg(bytes));
  return {cell, 0, {}};
}

// A cell read as a date, month, day or time: reading, or what it gives.
DoorValue momentThroughDoor(const DoorField& field, const QString& cell) {
  switch (field.kind) {
    case DoorKind::Date: {
      const std::optional<QString> date = dateOf(cell);
      return date ? DoorValue{*date, 0, {}} : refused(u"없는 날짜입니다"_s);
    }
    case DoorKind::Month: {
      const std::optional<QString> month = monthOf(cell);
      return month ? DoorValue{*month, 0, {}} : refused(u"없는 년월입니다"_s);
    }
    case DoorKind::Time: {
      const std::optional<QString> time = timeOf(cell);
      return time ? DoorValue{*time, 0, {}} : refused(u"없는 시각입니다"_s);
    }
    default: return dayThroughDoor(field, cell);
  }
}

DoorValue digitsThroughDoor(const DoorField& field, const QString& cell) {
  QString digits;
  for (QChar c : asciiDigits(cell)) {
    // Blanks are dropped before the width is checked, so "110 - 234" counts as the 7 characters of
    // "110-234".
    if (c.isSpace()) continue;
    if (!isAsciiDigit(c) && c != u'-') return refused(u"숫자와 '-' 밖의 글자가 있습니다"_s);
    digits.append(c);
  }
  if (field.width > 0 && digits.size() > field.width) return refused(u"%1자리까지입니다"_s.arg(field.width));
  return {digits, 0, {}};
}

// A text as typed; a number cell as the number typed into it.
DoorValue phoneThroughDoor(const QString& cell) {
  const QString number = sheet::numberCell(cell);
  if (number.isEmpty()) return {cell, 0, {}};
  const std::optional<QString> phone = phoneNumberOfNumberCell(number);
  if (!phone)
    return refused(u"숫자 칸이어서 앞자리 0이 빠진 전화번호인지 알 수 없습니다 "
                   "(엑셀에서 칸의 서식을 텍스트로 바꾸고 번호를 다시 입력하십시오)"_s);
  return {*phone, 0, {}};
}

}  // namespace

AmountReading readAmount(QStringView cell) {
  // The views below point into this string, so it has to live until the function returns.
  const QString ascii = asciiDigits(cell.trimmed().toString());
  QStringView rest = ascii;
  if (rest.isEmpty()) return {std::nullopt, u"금액이 비어 있습니다"_s};
  if (rest.endsWith(u'원')) rest = rest.chopped(1).trimmed();
  rest = withoutSign(rest);
  const bool negative = rest.startsWith(u'-');
  // The sign is looked for on both sides of the minus, so "₩-500" and "-₩500" both give -500.
  if (negative) rest = withoutSign(rest.sliced(1).trimmed());
  if (const qsizetype point = rest.indexOf(u'.'); point >= 0) {
    const QStringView fraction = rest.sliced(point + 1);
    // "1.000" groups digits as "1,000" does, where a "," belongs.
    if (fraction.contains(u'.') || (fraction.size() == 3 && allDigits(fraction)))
      return {std::nullopt, u"점(.)으로 세 자리를 나눈 금액입니다 (쉼표로 나누세요)"_s};
    if (!allDigits(fraction) && !fraction.isEmpty()) return {std::nullopt, u"금액이 아닙니다"_s};
    // Zeros after the point are dropped: "1234.00" and "1234." both read as 1234, while "1234.5"
    // is refused rather than rounded.
    if (!std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
      return {std::nullopt, u"원 단위로 떨어지지 않는 금액입니다"_s};
    rest = rest.first(point);
  }
  if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return isAsciiDigit(c) || c == u','; }))
    return {std::nullopt, u"금액이 아닙니다"_s};
  if (!groupedRight(rest) || rest.endsWith(u','))
    return {std::nullopt, u"쉼표가 세 자리마다 있지 않은 금액입니다"_s};
  qint64 value = 0;
  int digits = 0;
  for (QChar c : rest) {
    if (c == u',') continue;
    if (++digits > kMaxAmountDigits) return {std::nullopt, u"%1자리를 넘는 금액입니다"_s.arg(kMaxAmountDigits)};
    value = value * 10 + (c.unicode() - u'0');
  }
  return {negative ? -value : value, {}};
}

DoorValue throughDoor(const DoorField& field, const QString& cell) {
  switch (field.kind) {
    case DoorKind::Amount:
    case DoorKind::SignedAmount: return amountThroughDoor(field, cell);
    case DoorKind::Date:
    case DoorKind::Month:
    case DoorKind::Day:
    case DoorKind::Time: {
      const DoorValue read = momentThroughDoor(field, cell);
      // With held set, "2025.02.30" comes back unchanged with ok() true and the refusal in
      // heldOver, so a caller must look at heldOver before storing it.
      if (read.ok() || !field.held) return read;
      DoorValue held = textThroughDoor(field, cell);
      // When the text does not fit either, the user gets the first reason, the one about the date
      // or time.
      if (!held.ok()) return read;
      held.heldOver = read.reason;
      return held;
    }
    case DoorKind::Digits: return digitsThroughDoor(field, cell);
    case DoorKind::Text: return textThroughDoor(field, cell);
    case DoorKind::Phone: return phoneThroughDoor(cell);
  }
  return refused(u"저장할 수 없습니다"_s);
}

QString doorRefusal(const DoorField& field, const QString& cell, const QString& reason) {
  QString shown = sheet::withoutNumberMark(cell).trimmed();
  // A long cell is named by its start.
  if (shown.size() > 20) shown = shown.left(20) + u"…"_s;
  // One arg call with several texts fills the places in a single pass, so a "%1" inside the cell's
  // own text is left alone.
  return u"%1 \"%2\": %3"_s.arg(field.caption, shown, reason);
}

QString asciiDigits(QString text) {
  for (QChar& c : text) {
    if (c >= u'０' && c <= u'９') c = QChar(u'0' + (c.unicode() - u'０'));
    // Covers the full-width hyphen, the Unicode hyphens and dashes and the minus sign, so an
    // amount typed with any of them is read as negative. Characters are replaced one for one and
    // the length stays the same.
    if (c == u'－' || (c.unicode() >= 0x2010 && c.unicode() <= 0x2015) || c == u'\u2212') c = u'-';
  }
  return text;
}
