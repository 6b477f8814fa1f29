/*
 * Formats telephone numbers, checks business registration numbers and translates CMS member
 * states. xFormatPhone reduces its text to digits and picks a grouping from their count and first
 * two digits. xCheckBizNo weighs nine digits against the tenth, and xCmsStatus searches one table
 * in either direction.
 */
#include "foundation/routines/format_routines.h"

#include "foundation/routines/text_routines.h"

namespace {

// The digits of d cut into groups of the given sizes, the last group taking
// the rest when its size is -1, joined with the separators.
QString grouped(const QString& d, int first, QStringView sep1, int second, int third) {
  return d.left(first) + sep1.toString() + d.mid(first, second) + u'-' + d.mid(first + second, third);
}

struct CmsState {
  QStringView code;
  QStringView text;
};

constexpr CmsState kCmsStates[] = {
    {u"N1", u"신규예정"}, {u"N2", u"신규접수"}, {u"11", u"승인완료"},
    {u"U1", u"변경예정"}, {u"U2", u"변경접수"}, {u"12", u"해지회원"},
    {u"D1", u"해지예정"}, {u"D2", u"해지접수"}, {u"13", u"보류회원"},
};

}  // namespace

QString xFormatPhone(QStringView s) {
  const QString d = xDigitsOnly(s, false);
  const qsizetype len = d.size();
  const bool mobile = d.startsWith(u"01"), seoul = d.startsWith(u"02");
  if (len <= 8) return s.toString();
  if (len == 9 && mobile) return grouped(d, 3, u"-", 3, 3);
  // Nine digits split as 2 + 3 + 4, ten or more as 2 + 4 + 4.
  if (seoul) return grouped(d, 2, u"  -", len <= 9 ? 3 : 4, 4);
  if (mobile) return grouped(d, 3, u"-", len == 10 ? 3 : 4, 4);
  if (len <= 10) return grouped(d, 3, u" -", 3, -1);
  if (len == 11) return grouped(d, 3, u" -", 4, -1);
  return grouped(d, 4, u" -", 4, -1);
}

bool xCheckBizNo(QStringView s) {
  if (s == u"000-00-00000") return true;
  QString t = s.toString();
  t = trimSpaceAndControls(t.remove(u'-'));
  if (t.isEmpty()) return true;
  if (t.size() != 10) return false;
  int d[10];
  for (int i = 0; i < 10; ++i) d[i] = t[i] >= u'0' && t[i] <= u'9' ? t[i].unicode() - u'0' : 0;
  static constexpr int kWeights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 5};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += kWeights[i] * d[i];
  // The ninth digit counts twice, by its product with 5 and by the tens of that product: a 9 adds
  // 45 in the loop and 4 here.
  sum += 5 * d[8] / 10;
  int check = sum % 10;
  // A remainder of 0 stays 0, because 10 could not equal a single digit.
  if (check > 0) check = 10 - check;
  return check == d[9];
}

QString xCmsStatus(QStringView s, int direction) {
  for (const CmsState& state : kCmsStates) {
    if (direction == 1 && s == state.code) return state.text.toString();
    if (direction != 1 && s == state.text) return state.code.toString();
  }
  return {};
}

QString phoneWithAreaCode(QStringView areaCode, QStringView phone) {
  // Padding phone to 14 bytes first leaves nine bytes from the 6th place even when phone is short.
  return xPadRight(areaCode.trimmed(), 4) + u'-' + xCopyPad(xPadRight(phone, 14), 6, 9);
}
