/*
 * Cuts a string of digits into three parts by its prefix and length, without losing or adding a
 * digit.
 */
#include "messaging/sms/components/sms_phone_split.h"

namespace {

SmsPhoneParts cut(const QString& digits, int first, int second) {
  return {digits.left(first), digits.mid(first, second), digits.mid(first + second)};
}

}  // namespace

SmsPhoneParts SplitPhone(const QString& digits) {
  // Tested before the length: the ten digits "0131234567" give 0131, 234, 567 and not 013, 123,
  // 4567.
  if (digits.startsWith(u"013")) return cut(digits, 4, 3);
  switch (digits.size()) {
    case 11:
      return cut(digits, 3, 4);
    case 10:
      return cut(digits, 3, 3);
    case 9:
      return cut(digits, 2, 3);
    default:
      return cut(digits, 3, 3);
  }
}
