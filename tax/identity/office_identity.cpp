#include "tax/identity/office_identity.h"

#include "platform/ini/ini_file.h"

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

}  // namespace

bool isZeroNumber(const QString& number) {
  for (const QChar c : number)
    if (c.isDigit() && c != u'0') return false;
  return true;
}

const QList<IdentityField>& identityFields() {
  // The placeholders are the defaults the tax book, its settings dialog and
  // the e-tax link screen have shown in the boxes.
  static const QList<IdentityField> fields = {
      {"NO", "SGS_FRNO", u"등록번호", texts({}), true, true},
      {"NOJONG", "SGS_FRNOJONG", u"종사업장", texts({}), true, false},
      {"COMP", "SGS_FRCOMP", u"업체명", texts({u"업체명", u"회사명"}), false, true},
      {"NAME", "SGS_FRNAME", u"대표자명", texts({u"대표자명"}), false, true},
      {"POST", nullptr, u"우편번호", texts({u"000-000"}), false, false},
      {"ADDR1", "SGS_FRADDR1", u"사업장주소1", texts({u"주소(행정구역)", u"행정주소"}), false, false},
      {"ADDR2", "SGS_FRADDR2", u"주소2", texts({u"주소(상세주소)", u"상세주소", u"_"}), false, false},
      {"UP", "SGS_FRUP", u"업태", texts({u"업태"}), false, false},
      {"JONG", "SGS_FRJONG", u"종목", texts({u"종목"}), false, false},
      {"TEL1", "SGS_FRTEL1", u"전화번호1", texts({u"전화번호1", u"대표전화1", u"010-"}), false, false},
      {"TEL2", "SGS_FRTEL2", u"전화번호2", texts({u"전화번호2", u"대표전화2"}), false, false},
      {"CONTACT", "SGS_FRCONTACT", u"담당자명", texts({u"담당자명", u"Y"}), false, false},
      {"MOBILE", "SGS_FRMOBILE", u"휴대폰", texts({u"휴대폰", u"Y"}), false, false},
      {"EMAIL", "SGS_FREMAIL", u"이메일", texts({u"이메일주소", u"Y"}), false, false},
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

QString identityRefusal(const QMap<QString, QString>& values) {
  QStringList captions, keys;
  for (const IdentityField& field : identityFields()) {
    const QString key = QString::fromLatin1(field.sharedKey);
    if (!field.required || !values.contains(key) || !isUnset(field, values.value(key))) continue;
    captions.append(QString::fromUtf16(field.caption));
    keys.append(key);
  }
  if (keys.isEmpty()) return {};
  return QStringLiteral(
             "이 사무소의 공급자정보(%1)가 입력되지 않았거나\n"
             "견본 그대로여서 인쇄하거나 보내지 않습니다.\n"
             "세금계산서/거래명세서 관리의 [환경설정] 4.공급자정보, 또는\n"
             "전자세금계산서의 2.전자세금계산서 로그인 및 회원가입에서 입력하십시오.\n"
             "(자료폴더 LOG/SLETAX.INI [ETAX] %2)")
      .arg(captions.join(QStringLiteral(", ")), keys.join(QStringLiteral(", ")));
}

QString supplierRefusal(const QString& number, const QString& company, const QString& ceo) {
  return identityRefusal(
      {{QStringLiteral("NO"), number}, {QStringLiteral("COMP"), company}, {QStringLiteral("NAME"), ceo}});
}
