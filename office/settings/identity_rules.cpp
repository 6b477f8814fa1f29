/*
 * Tells whether the office's identity values are really filled in or still empty, zero or a
 * screen's default text. One table gives each shared key its placeholders and flags; identityField
 * finds the row and isUnset applies it to a value. The blanking of placeholders, the check of a
 * single setting and the test of a data folder rest on these two, so a placeholder added to the
 * table reaches them all.
 */
#include "office/settings/identity_rules.h"

#include "foundation/routines/format_routines.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList texts(std::initializer_list<const char16_t*> list) {
  QStringList out;
  for (const char16_t* text : list) out.append(QString::fromUtf16(text));
  return out;
}

}  // namespace

// The list is static, so the row pointers identityField hands out stay valid. POST has nullptr in
// the second column, which code using that column must allow for.
const QList<IdentityField>& identityFields() {
  // The placeholders are the defaults the tax book, its settings dialog and
  // the e-tax link screen have shown in the boxes.
  static const QList<IdentityField> fields = {
      {"NO", "SGS_FRNO", u"등록번호", texts({}), true, true, 12, true},
      {"NOJONG", "SGS_FRNOJONG", u"종사업장", texts({}), true, false, 12, false},
      {"COMP", "SGS_FRCOMP", u"업체명", texts({u"업체명", u"회사명"}), false, true, 24, false},
      {"NAME", "SGS_FRNAME", u"대표자명", texts({u"대표자명"}), false, true, 10, false},
      {"POST", nullptr, u"우편번호", texts({u"000-000"}), false, false, 7, false},
      {"ADDR1", "SGS_FRADDR1", u"사업장주소1", texts({u"주소(행정구역)", u"행정주소"}), false, false, 32, false},
      {"ADDR2", "SGS_FRADDR2", u"주소2", texts({u"주소(상세주소)", u"상세주소", u"_"}), false, false, 32, false},
      {"UP", "SGS_FRUP", u"업태", texts({u"업태"}), false, false, 40, false},
      {"JONG", "SGS_FRJONG", u"종목", texts({u"종목"}), false, false, 40, false},
      {"TEL1", "SGS_FRTEL1", u"전화번호1", texts({u"전화번호1", u"대표전화1", u"010-"}), false, false, 14, false},
      {"TEL2", "SGS_FRTEL2", u"전화번호2", texts({u"전화번호2", u"대표전화2"}), false, false, 14, false},
      {"CONTACT", "SGS_FRCONTACT", u"담당자명", texts({u"담당자명", u"Y"}), false, false, 30, false},
      {"MOBILE", "SGS_FRMOBILE", u"휴대폰", texts({u"휴대폰", u"Y"}), false, false, 20, false},
      {"EMAIL", "SGS_FREMAIL", u"이메일", texts({u"이메일주소", u"Y"}), false, false, 40, false},
  };
  return fields;
}

// Gives nullptr for a key without a row, such as "ID"; callers with an arbitrary key must check.
const IdentityField* identityField(QAnyStringView sharedKey) {
  for (const IdentityField& field : identityFields())
    if (QAnyStringView::compare(sharedKey, QLatin1StringView(field.sharedKey), Qt::CaseInsensitive) == 0) return &field;
  return nullptr;
}

// True when no digit other than zero occurs, so "000-00-00000" counts, and so does text with no
// digits or no characters.
bool isZeroNumber(const QString& number) {
  return std::none_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit() && c.digitValue() != 0; });
}

bool isValidBusinessNo(const QString& number) {
  // "123-45-67890" becomes "1234567890". The && below then lets xCheckBizNo see only strings of
  // exactly ten ASCII digits.
  const QString digits = QString(number).remove(u'-').trimmed();
  const bool tenDigits =
      digits.size() == 10 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return tenDigits && xCheckBizNo(digits);
}

bool isBranchNumber(const QString& number) {
  const QString digits = number.trimmed();
  // "0001" and "0000" pass; "1" does not, as nothing is padded.
  return digits.size() == 4 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isUnset(const IdentityField& field, const QString& value) {
  const QString text = value.trimmed();
  // Placeholders match exactly, including case: "Y" as CONTACT is unset, "y" is a value.
  if (text.isEmpty() || field.placeholders.contains(text)) return true;
  return field.number && isZeroNumber(text);
}

QString withoutPlaceholder(QAnyStringView sharedKey, const QString& value) {
  const IdentityField* field = identityField(sharedKey);
  // The test trims, but a value that is set comes back as it was given, blanks included. A key
  // without a row is never blanked.
  return field && isUnset(*field, value) ? QString() : value;
}

bool isUnsetSetting(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  const auto is = [](const QString& name, const char* expected) { return name.compare(QLatin1StringView(expected), Qt::CaseInsensitive) == 0; };
  const QString text = value.trimmed();
  if (text.isEmpty()) return true;
  if (is(fileName, "SLETAX.INI") && is(section, kIdentitySection)) {
    // Keys with a row are decided here; "ID" has none and is handled next. Any other key of the
    // section falls through to false once it is not empty.
    if (const IdentityField* field = identityField(key)) return isUnset(*field, text);
    if (is(key, "ID")) return text == u"ABCD";  // the member page's box before sign-up
  }
  if (is(fileName, "SLECASH.INI") && is(section, "ECASH") && is(key, "NO")) return isZeroNumber(text);
  return false;
}

bool holdsOfficeIdentity(const QString& dataFolder) {
  const QString file = fs::resolveCase(QDir(dataFolder).filePath(QStringLiteral("LOG/SLETAX.INI")));
  if (!QFileInfo(file).isFile()) return false;
  const QString number =
      ini::readValue(file, QString::fromLatin1(kIdentitySection), QStringLiteral("NO"), QString());
  // The dereference relies on the "NO" row being in the table. A missing key reads as empty and so
  // counts as unset; an all-zero number is refused before xCheckBizNo is asked.
  return !isUnset(*identityField("NO"), number) && isValidBusinessNo(number);
}
