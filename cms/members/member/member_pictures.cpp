/*
 * Lays typed digits into the fixed pictures of dates, months and card numbers, and checks an entry
 * before it is saved. The screen reshapes a field with appliedPicture when it is left;
 * memberEntryRefusal then takes the amounts through the import door and the other texts through
 * fitsPicture. Reshaping itself refuses nothing: a text it cannot place comes back as typed, and
 * the check turns it down.
 */
#include "cms/members/member/member_pictures.h"

#include "cms/members/member/member_record.h"
#include "cms/members/records/member_amounts.h"
#include "foundation/excel/import_door.h"
#include "foundation/routines/text_routines.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool isPicturePosition(QChar c) { return c == u'9' || c == u'#'; }

// The widths of the digit groups of picture ("9999.99" gives 4 and 2).
QList<int> pictureGroups(const QString& picture) {
  // The last width is the group being counted. A separator opens a new one only after a counted
  // position, so separators at the start or in a row give no empty group.
  QList<int> widths{0};
  for (const QChar c : picture) {
    if (isPicturePosition(c))
      ++widths.last();
    else if (widths.last() > 0)
      widths.append(0);
  }
  if (widths.last() == 0) widths.removeLast();
  return widths;
}

QString layDigits(const QString& digits, const QString& picture) {
  QString out;
  qsizetype next = 0;
  for (const QChar c : picture) {
    // Stops with the digits, so a part entry gets no trailing separator: "2025" in "9999.99" stays
    // "2025".
    if (next >= digits.size()) break;
    out += isPicturePosition(c) ? digits.at(next++) : c;
  }
  return out + digits.mid(next);  // digits beyond the picture stay, to be refused
}

QString layGroups(const QStringList& groups, const QString& picture) {
  const QList<int> widths = pictureGroups(picture);
  QString digits;
  for (qsizetype i = 0; i < groups.size(); ++i) {
    // The caller has matched the number of groups to the picture's, which makes widths[i] valid. A
    // group wider than its place gives "", and appliedPicture then keeps the typed text.
    if (groups[i].size() > widths[i]) return {};
    digits += xPadLeft(groups[i], widths[i], u'0');
  }
  return layDigits(digits, picture);
}

bool fitsPicture(const QString& text, const QString& picture) {
  if (text.size() != picture.size()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // isDigit also takes digits of other scripts; the bound keeps to ASCII ones.
    if (isPicturePosition(picture[i]) ? !text[i].isDigit() || text[i].unicode() > 0x7f : text[i] != picture[i])
      return false;
  }
  return true;
}

bool isDate(const QString& text) {
  return fitsPicture(text, kMemberDatePicture) && QDate::fromString(text, u"yyyy.MM.dd"_s).isValid();
}

}  // namespace

bool isPictureMonth(const QString& text) {
  // The first day is added so that the calendar check can judge the month: "2025.13" fits the
  // picture but gives no valid date.
  return fitsPicture(text, kMemberMonthPicture) && QDate::fromString(text + u".01"_s, u"yyyy.MM.dd"_s).isValid();
}

QString appliedPicture(const QString& typed, const QString& picture) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return {};
  static const QRegularExpression kSeparators(u"[.\\-/ ]+"_s);
  static const QRegularExpression kDigitsOnly(u"^[0-9]+$"_s);
  const QStringList groups = text.split(kSeparators, Qt::SkipEmptyParts);
  if (groups.isEmpty()) return {};  // an empty picture's separators alone
  for (const QString& group : groups)
    if (!kDigitsOnly.match(group).hasMatch()) return text;
  QString laid;
  if (groups.size() == 1)
    laid = layDigits(groups.first(), picture);
  else if (groups.size() == pictureGroups(picture).size())
    laid = layGroups(groups, picture);
  return laid.isEmpty() ? text : laid;
}

QString memberEntryRefusal(const MemberEntry& typed, const MemberEntry* stored) {
  const auto checked = [stored](const QString& value, QString MemberEntry::*field) {
    // Compared as text: a typed "50,000" differs from a stored "50000" and is checked again.
    return !value.trimmed().isEmpty() && (!stored || value.trimmed() != (stored->*field).trimmed());
  };
  // The amounts as the member table holds them, read as an import reads
  // them: a whole amount of 0 or more within the field's places.
  const struct {
    QString MemberEntry::*field;
    const char16_t* caption;
    int places;
  } amounts[] = {{&MemberEntry::monthly, u"월납입액", kMemberMonthlyPlaces},
                 {&MemberEntry::maturity, u"만기금액", kMemberAmountPlaces},
                 {&MemberEntry::totalPaid, u"납부총액", kMemberAmountPlaces}};
  for (const auto& amount : amounts) {
    const QString& text = typed.*amount.field;
    if (!checked(text, amount.field)) continue;
    const DoorField door{DoorKind::Amount, QString::fromUtf16(amount.caption), amount.places};
    const DoorValue value = throughDoor(door, text);
    if (!value.ok()) return doorRefusal(door, text, value.reason);
    // The monthly amount has a further rule beyond its places; the other two amounts stop at the
    // door.
    if (amount.field == &MemberEntry::monthly)
      if (QString refusal = monthlyAmountRefusal(value.amount); !refusal.isEmpty()) return refusal;
  }
  if (checked(typed.contractDate, &MemberEntry::contractDate) && !isDate(typed.contractDate))
    return u"계약일자는 9999.99.99 형식의 날짜로 입력하세요 (예: 2024.12.01)"_s;
  if (checked(typed.startMonth, &MemberEntry::startMonth) && !isPictureMonth(typed.startMonth))
    return u"출금시작은 9999.99 형식의 년월로 입력하세요 (예: 2025.12)"_s;
  if (checked(typed.endMonth, &MemberEntry::endMonth) && !isPictureMonth(typed.endMonth))
    return u"출금종료는 9999.99 형식의 년월로 입력하세요 (예: 2099.12)"_s;
  if (checked(typed.cardExpiry, &MemberEntry::cardExpiry) && !isPictureMonth(typed.cardExpiry))
    return u"유효기간은 9999.99 형식의 년월로 입력하세요 (예: 2028.12)"_s;
  if (checked(typed.cardNumber, &MemberEntry::cardNumber) && !fitsPicture(typed.cardNumber, kMemberCardPicture))
    return u"카드번호는 ####-####-####-#### 형식의 16자리 숫자로 입력하세요"_s;
  return {};
}

// An unreadable text also gives 0, so the entry check has to come first.
qint64 memberAmount(const QString& typed) { return readAmount(typed).amount.value_or(0); }
