/*
 * Numbers are reduced to bare ASCII digits before the pattern sees them, so separators may stand
 * anywhere in the text.
 */
#include "messaging/sms/sms_numbers.h"

#include "foundation/routines/format_routines.h"

#include <QRegularExpression>

std::optional<QString> smsMobileNumber(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    // QChar::isDigit also accepts the digits of other scripts; the bound of 128 leaves only 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128)
      digits += c;
    else if (c != u' ' && c != u'-' && c != u'.' && c != u'(' && c != u')')
      return std::nullopt;
  }
  static const QRegularExpression kMobile(QStringLiteral("^01[016789][0-9]{7,8}$"));
  if (!kMobile.match(digits).hasMatch()) return std::nullopt;
  return xFormatPhone(digits);
}

QString smsSheetPhoneCell(const QString& cell) {
  // "1012345678" matches and becomes "01012345678"; "01012345678" starts with 0 and stays.
  static const QRegularExpression kWithoutZero(QStringLiteral("^1[016789][0-9]{7,8}$"));
  return kWithoutZero.match(cell).hasMatch() ? u'0' + cell : cell;
}
