#include "tax/identity/office_identity.h"

#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp949.h"
#include "tax/etax/etax_settings.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// What a missing key reads as: no file value can hold a line break.
const QString kMissing = QStringLiteral("\n");
const QString kPerPcSection = QStringLiteral("SGS");

QStringList texts(std::initializer_list<const char16_t*> list) {
  QStringList out;
  for (const char16_t* text : list) out.append(QString::fromUtf16(text));
  return out;
}

QString sharedSection() { return QString::fromLatin1(kIdentitySection); }

// Whether bytes hold text beyond ASCII that reads whole as UTF-8: CP949's
// Korean lead bytes (0xB0 to 0xC8) are UTF-8 continuation bytes, so a
// CP949 file of Korean text never does.
bool isUtf8Text(const QByteArray& bytes) {
  if (std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return (static_cast<unsigned char>(b) & 0x80) == 0; }))
    return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  return !text.isEmpty() && !utf8.hasError();
}

}  // namespace

bool isZeroNumber(const QString& number) {
  for (const QChar c : number)
    if (c.isDigit() && c.digitValue() != 0) return false;
  return true;
}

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

const IdentityField* identityField(QAnyStringView sharedKey) {
  for (const IdentityField& field : identityFields())
    if (QAnyStringView::compare(sharedKey, QLatin1StringView(field.sharedKey), Qt::CaseInsensitive) == 0) return &field;
  return nullptr;
}

bool isUnset(const IdentityField& field, const QString& value) {
  const QString text = value.trimmed();
  if (text.isEmpty() || field.placeholders.contains(text)) return true;
  return field.number && isZeroNumber(text);
}

QString withoutPlaceholder(QAnyStringView sharedKey, const QString& value) {
  const IdentityField* field = identityField(sharedKey);
  return field && isUnset(*field, value) ? QString() : value;
}

void takeIdentityFromThisPc(const QString& sharedFile, const QString& perPcFile) {
  QList<const IdentityField*> carried;
  QList<ini::Assignment> shared, perPc;
  for (const IdentityField& field : identityFields()) {
    if (!field.perPcKey) continue;
    carried.append(&field);
    shared.append({sharedSection(), QString::fromLatin1(field.sharedKey), kMissing});
    perPc.append({kPerPcSection, QString::fromLatin1(field.perPcKey), kMissing});
  }
  const QStringList sharedValues = ini::readValues(sharedFile, shared);
  const auto holds = [&](qsizetype i, const QStringList& values) {
    return values[i] != kMissing && !isUnset(*carried[i], values[i]);
  };
  // A shared file naming a supplier keeps it whole: no field of another
  // PC's supplier is mixed in.
  for (qsizetype i = 0; i < carried.size(); ++i)
    if (carried[i]->required && holds(i, sharedValues)) return;
  const QStringList perPcValues = ini::readValues(perPcFile, perPc);
  QList<ini::Assignment> taken;
  for (qsizetype i = 0; i < carried.size(); ++i)
    if (!holds(i, sharedValues) && holds(i, perPcValues)) taken.append({sharedSection(), shared[i].key, perPcValues[i]});
  if (!taken.isEmpty()) ini::writeValues(sharedFile, taken);
}

namespace {

const QString kWrongBusinessNo = QStringLiteral("사업자등록번호에 오류가 있습니다");

// Whether a set business number is ten ASCII digits (dashes aside) passing
// their check digit.
bool isValidBusinessNo(const QString& number) {
  const QString digits = QString(number).remove(u'-').trimmed();
  const bool tenDigits =
      digits.size() == 10 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return tenDigits && xCheckBizNo(digits);
}

// What is wrong with a set value of field, or the empty text: what the
// supplier page's box could not have saved.
QString fieldFault(const IdentityField& field, const QString& value) {
  for (const QChar c : value)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return QStringLiteral("제어문자가 들어 있습니다");
  if (field.checkDigit && !isValidBusinessNo(value)) return kWrongBusinessNo;
  if (xByteLen(value.trimmed()) > field.width) return QStringLiteral("%1바이트보다 깁니다").arg(field.width);
  return {};
}

}  // namespace

QString identityRefusal(const QMap<QString, QString>& values) {
  QStringList captions, keys, faults;
  for (const IdentityField& field : identityFields()) {
    const QString key = QString::fromLatin1(field.sharedKey);
    if (!values.contains(key)) continue;
    const QString& value = values[key];
    if (isUnset(field, value)) {
      if (!field.required) continue;
      captions.append(QString::fromUtf16(field.caption));
    } else if (const QString fault = fieldFault(field, value); !fault.isEmpty()) {
      faults.append(QStringLiteral("%1(%2): %3").arg(QString::fromUtf16(field.caption), key, fault));
    } else {
      continue;
    }
    keys.append(key);
  }
  if (keys.isEmpty()) return {};
  const QString why = captions.isEmpty()
                          ? QStringLiteral("이 사무소의 공급자정보가 잘못되어 인쇄하거나 보내지 않습니다:\n%1\n")
                                .arg(faults.join(u'\n'))
                          : QStringLiteral(
                                "이 사무소의 공급자정보(%1)가 입력되지 않았거나\n"
                                "견본 그대로여서 인쇄하거나 보내지 않습니다.\n%2")
                                .arg(captions.join(QStringLiteral(", ")),
                                     faults.isEmpty() ? QString() : faults.join(u'\n') + u'\n');
  return why + QStringLiteral(
                   "세금계산서/거래명세서 관리의 [환경설정] 4.공급자정보, 또는\n"
                   "전자세금계산서의 2.전자세금계산서 로그인 및 회원가입에서 입력하십시오.\n"
                   "(자료폴더 LOG/SLETAX.INI [ETAX] %1)")
                   .arg(keys.join(QStringLiteral(", ")));
}

QString identityFileRefusal(const QString& file) {
  QByteArray bytes;
  try {
    ini::checkReadable(file);
    QFile reader(file);
    if (!reader.open(QIODevice::ReadOnly)) return {};  // missing: nothing set yet
    bytes = reader.readAll();
  } catch (const Failure& failure) {
    return failure.text();
  }
  QString what;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    what = QStringLiteral("UTF-8(바이트 순서 표시 포함)로 저장되어 있습니다");
  else if (bytes.contains('\0'))
    what = QStringLiteral("NUL 문자가 들어 있습니다");
  else if (isUtf8Text(bytes))
    what = QStringLiteral("UTF-8로 저장되어 있습니다");
  else if (cp949::decode(bytes).contains(QChar::ReplacementCharacter))
    what = QStringLiteral("CP949 글자가 아닌 바이트가 들어 있습니다");
  if (what.isEmpty()) return {};
  return QStringLiteral(
             "공급자정보 파일 %1이(가) %2.\n"
             "이 사무소의 공급자정보로 읽지 않아 인쇄하거나 보내지 않습니다.\n"
             "파일을 CP949(한국어 Windows 기본)로 다시 저장하거나 [환경설정] 4.공급자정보에서 다시 입력하십시오.")
      .arg(QDir::toNativeSeparators(file), what);
}

OfficeIdentity readOfficeIdentity(const QString& dataFolder) {
  const QString file = etaxSettingsFile(dataFolder);
  QList<ini::Assignment> keys;
  for (const IdentityField& field : identityFields())
    keys.append({sharedSection(), QString::fromLatin1(field.sharedKey), QString()});
  OfficeIdentity identity;
  identity.refusal = identityFileRefusal(file);
  if (!identity.refusal.isEmpty()) return identity;
  const QStringList values = ini::readValues(file, keys);
  for (qsizetype i = 0; i < keys.size(); ++i) identity.values.insert(keys[i].key, values[i]);
  identity.refusal = identityRefusal(identity.values);
  for (auto it = identity.values.begin(); it != identity.values.end(); ++it)
    *it = withoutPlaceholder(it.key(), *it);
  return identity;
}

QString supplierRefusal(const QString& number, const QString& company, const QString& ceo) {
  return identityRefusal(
      {{QStringLiteral("NO"), number}, {QStringLiteral("COMP"), company}, {QStringLiteral("NAME"), ceo}});
}

QString merchantNumberRefusal(const QString& number) {
  const QString where = QStringLiteral(
      "현금영수증 화면의 2.현금영수증 로그인 및 가맹점등록에서 사업자등록번호를 저장하십시오 "
      "(자료폴더 LOG/SLECASH.INI [ECASH] NO).");
  // The first words fit a receipt row's 20-byte result field.
  if (isZeroNumber(number))
    return QStringLiteral("가맹점번호 미설정: 현금영수증 가맹점의 사업자번호가 설정되지 않아 보내지 않습니다. ") + where;
  if (isValidBusinessNo(number)) return {};
  return QStringLiteral("가맹점번호 오류: 현금영수증 가맹점의 번호 %1: %2. 보내지 않습니다. ")
             .arg(number.trimmed(), kWrongBusinessNo) +
         where;
}

QList<IdentityChange> identityChangedSince(const QMap<QString, QString>& opened, const QMap<QString, QString>& now) {
  QList<IdentityChange> changes;
  for (const IdentityField& field : identityFields()) {
    const QString key = QString::fromLatin1(field.sharedKey);
    if (!opened.contains(key) || !now.contains(key)) continue;
    if (opened[key].trimmed() != now[key].trimmed()) changes.append({key, opened[key].trimmed(), now[key].trimmed()});
  }
  return changes;
}

QString identityChangeQuestion(const QList<IdentityChange>& changes, const QString& doing) {
  QStringList lines;
  for (const IdentityChange& change : changes)
    lines.append(QStringLiteral("  %1: %2 -> %3")
                     .arg(QString::fromUtf16(identityField(change.key)->caption), change.opened, change.now));
  return QStringLiteral("이 화면을 연 뒤 다른 PC에서 이 사무소의 공급자정보가 바뀌었습니다.\n%1\n%2")
      .arg(lines.join(u'\n'), doing);
}
