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

// The keys (or the line numbers, for a line that is no key) of the lines
// of bytes that hold bytes which are no CP949 text.
QStringList linesNotCp949(const QByteArray& bytes) {
  QStringList named;
  const QList<QByteArray> lines = bytes.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = cp949::decode(lines[i]);
    if (!line.contains(QChar::ReplacementCharacter)) continue;
    const qsizetype equals = line.indexOf(u'=');
    named.append(equals > 0 && !line.first(equals).contains(QChar::ReplacementCharacter)
                     ? line.first(equals).trimmed()
                     : QStringLiteral("%1번째 줄").arg(i + 1));
  }
  return named;
}

}  // namespace

void takeIdentityFromThisPc(const QString& sharedFile, const QString& perPcFile) {
  QList<const IdentityField*> carried;
  QList<ini::Assignment> shared, perPc;
  for (const IdentityField& field : identityFields()) {
    if (!field.perPcKey) continue;
    carried.append(&field);
    shared.append({sharedSection(), QString::fromLatin1(field.sharedKey), kMissing});
    perPc.append({kPerPcSection, QString::fromLatin1(field.perPcKey), kMissing});
  }
  const auto holds = [&](qsizetype i, const QStringList& values) {
    return values[i] != kMissing && !isUnset(*carried[i], values[i]);
  };
  QStringList perPcValues;
  // The fields to carry over, given the shared file's values: none once it
  // names a supplier, which it keeps whole (no field of another PC's
  // supplier is mixed in).
  const auto carriedOver = [&](const QStringList& sharedValues) {
    QList<ini::Assignment> taken;
    for (qsizetype i = 0; i < carried.size(); ++i)
      if (carried[i]->required && holds(i, sharedValues)) return taken;
    if (perPcValues.isEmpty()) perPcValues = ini::readValues(perPcFile, perPc);
    for (qsizetype i = 0; i < carried.size(); ++i)
      if (!holds(i, sharedValues) && holds(i, perPcValues)) taken.append({sharedSection(), shared[i].key, perPcValues[i]});
    return taken;
  };
  ini::updateValues(sharedFile, shared, carriedOver);
}

namespace {

const QString kWrongBusinessNo = QStringLiteral("사업자등록번호에 오류가 있습니다");

// What value reads as when its CP949 bytes are taken as UTF-8, where they
// are UTF-8 text of Hangul: a name an editor saved in UTF-8 into the file
// ("빛나물산", whose bytes read in CP949 as "鍮쏅굹臾쇱궛"). Empty otherwise.
// CP949's own Hangul does not read so: its lead bytes are UTF-8
// continuation bytes or lead two-byte UTF-8 letters (Latin, Greek,
// Cyrillic), never the three bytes of a Hangul syllable.
QString utf8HangulReading(const QString& value) {
  if (cp949::firstUnencodable(value) >= 0) return {};
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(cp949::encode(value));
  const bool hangul =
      std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
  return !utf8.hasError() && hangul ? text : QString();
}

// What is wrong with a set value of field, or the empty text: what the
// supplier page's box could not have saved.
QString fieldFault(const IdentityField& field, const QString& value) {
  for (const QChar c : value)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return QStringLiteral("제어문자가 들어 있습니다");
  if (const QString utf8 = utf8HangulReading(value); !utf8.isEmpty())
    return QStringLiteral("UTF-8로 저장된 글자입니다 (UTF-8로 읽으면 \"%1\")").arg(utf8.trimmed());
  if (field.checkDigit && !isValidBusinessNo(value)) return kWrongBusinessNo;
  if (xByteLen(value.trimmed()) > field.width) return QStringLiteral("%1바이트보다 깁니다").arg(field.width);
  return {};
}

// A field of the identity that nothing may go out under: unset where it is
// required (fault empty), or set to what its box could not have held.
struct FieldProblem {
  const IdentityField* field;
  QString fault;
};

// The problems of the fields values holds, in the supplier page's order.
QList<FieldProblem> problemsOf(const QMap<QString, QString>& values) {
  QList<FieldProblem> problems;
  for (const IdentityField& field : identityFields()) {
    const auto value = values.constFind(QString::fromLatin1(field.sharedKey));
    if (value == values.cend()) continue;
    if (isUnset(field, *value)) {
      if (field.required) problems.append(FieldProblem{&field, QString()});
    } else if (QString fault = fieldFault(field, *value); !fault.isEmpty()) {
      problems.append(FieldProblem{&field, std::move(fault)});
    }
  }
  return problems;
}

}  // namespace

QString identityRefusal(const QMap<QString, QString>& values) {
  QStringList captions, keys, faults;
  for (const FieldProblem& problem : problemsOf(values)) {
    const QString key = QString::fromLatin1(problem.field->sharedKey);
    if (problem.fault.isEmpty())
      captions.append(QString::fromUtf16(problem.field->caption));
    else
      faults.append(QStringLiteral("%1(%2): %3").arg(QString::fromUtf16(problem.field->caption), key, problem.fault));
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

QString identityEntryRefusal(const QMap<QString, QString>& values) {
  QStringList faults;
  for (const FieldProblem& problem : problemsOf(values))
    if (!problem.fault.isEmpty())
      faults.append(QStringLiteral("  %1 %2: %3")
                        .arg(QString::fromUtf16(problem.field->caption),
                             values.value(QString::fromLatin1(problem.field->sharedKey)).trimmed(), problem.fault));
  if (faults.isEmpty()) return {};
  return QStringLiteral("공급자정보에 인쇄하거나 보낼 수 없는 값이 있어 저장하지 않습니다.\n%1\n고친 뒤 다시 저장하십시오.")
      .arg(faults.join(u'\n'));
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
  else if (const QStringList lines = linesNotCp949(bytes); !lines.isEmpty())
    what = QStringLiteral("CP949 글자가 아닌 바이트가 들어 있습니다 (%1)").arg(lines.join(QStringLiteral(", ")));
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

QString identityKeyCaption(const QString& key) {
  static const QMap<QString, QString> kCaptions = {{QStringLiteral("ID"), QStringLiteral("아이디")},
                                                  {QStringLiteral("FILE"), QStringLiteral("거래명세서 첨부")},
                                                  {QStringLiteral("ETC1"), QStringLiteral("기타사항1 비고")},
                                                  {QStringLiteral("ETC2"), QStringLiteral("기타사항2 비고")}};
  if (const IdentityField* field = identityField(key)) return QString::fromUtf16(field->caption);
  return kCaptions.value(key.toUpper(), key);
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
  for (const IdentityChange& change : changes) {
    QString line = QStringLiteral("  %1: %2 -> %3").arg(identityKeyCaption(change.key), change.opened, change.now);
    if (change.typed) line += QStringLiteral("  (이 화면: %1)").arg(change.typed->trimmed());
    lines.append(line);
  }
  return QStringLiteral("이 화면을 연 뒤 다른 PC에서 이 사무소의 공급자정보가 바뀌었습니다.\n%1\n%2")
      .arg(lines.join(u'\n'), doing);
}
