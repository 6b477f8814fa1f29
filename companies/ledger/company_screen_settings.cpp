/*
 * Moves the company screen's settings between an INI section and a CompanyScreenSettings value.
 * Constant row tables supply the labels and duplicate checks with their defaults; a read starts
 * from these and lays the stored values over them. A write checks the texts first, then puts out
 * the keys in fixed orders, finding each label by its number. That number ties together the row
 * table, the key names and the write orders.
 */
#include "companies/ledger/company_screen_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"


namespace {

const QString kCompanyScreenSettingsFile = QStringLiteral("CORPMAIN.INI");
const QString kCompanyScreenSettingsSection = QStringLiteral("SET");
const QString kCompanyScreenSettingsYes = QStringLiteral("Y");
const QString kCompanyScreenSettingsNo = QStringLiteral("N");

// One constant row per label. The number is kept as text because it becomes part of the key names,
// where the leading zero of "07" counts.
struct LabelRow {
  const char* rowCaption;
  const char* number;
  const char* field;
  const char* builtIn;
  const char* dialogDefault;  // FLDnn proposed by the dialog
  bool starred;
  bool hasHangulKey;
};

// The order here becomes the order of settings.labels. A number must also stand in kLabelOrder and
// kRelabelOrder, and in kHangulOrder when its last column is true, or the save would leave out its
// keys.
const LabelRow kLabelRows[] = {
    {"1. 구분일자", "07", "SLM07", "구분일자", "가입일자", true, false},
    {"2. 고객분류", "04", "SLM04", "고객분류", "회원분류", true, false},
    {"3. 업 체 명", "01", "SLM01", "업 체 명", "클 럽 명", false, false},
    {"4. 개업일자", "09", "SLC09", "개업일자", "개업일자", false, true},
    {"5. 년매출액", "12", "SLC12", "년매출액", "년매출액", false, true},
    {"6. 종업원수", "13", "SLC13", "종업원수", "종업원수", false, true},
    {" 7. 비고 - 1", "20", "SLC20", "비고 - 1", "비고 - 1", false, true},
    {" 8. 비고 - 2", "14", "SLC14", "비고 - 2", "비고 - 2", false, true},
    {" 9. 비고 - 3", "15", "SLC15", "비고 - 3", "비고 - 3", false, true},
    {"10. 기타 - 1", "41", "SLC41", "기타 - 1", "기타 - 1", false, true},
    {"11. 기타 - 2", "43", "SLC43", "기타 - 2", "기타 - 2", false, true},
    {"12. 기타 - 3", "42", "SLC42", "기타 - 3", "기타 - 3", false, true},
    {"13. 기타 - 4", "44", "SLC44", "기타 - 4", "기타 - 4", false, true},
};

struct DuplicateRow {
  const char* key;
  const char* caption;
  QStringList fields;
};

// One switch may cover two fields: DUP27 tests both SLM27 and SLM29.
const QList<DuplicateRow>& duplicateRows() {
  static const QList<DuplicateRow> rows = {
      {"DUP01", "1. 업체명", {QStringLiteral("SLM01")}},
      {"DUP13", "2. 대표자 휴대폰", {QStringLiteral("SLM13")}},
      {"DUP12", "3. 담당자 휴대폰", {QStringLiteral("SLM12")}},
      {"DUP27", "4. 사업부전화번호", {QStringLiteral("SLM27"), QStringLiteral("SLM29")}},
      {"DUP28", "5. 사업부팩스번호", {QStringLiteral("SLM28")}},
      {"DUP34", "6. 본사전화번호", {QStringLiteral("SLM34"), QStringLiteral("SLM36")}},
      {"DUP35", "7. 본사팩스번호", {QStringLiteral("SLM35")}},
  };
  return rows;
}

// The order in which the save writes the HAN, FLD and CHK keys.
const char* const kHangulOrder[] = {"41", "43", "42", "44", "20", "14", "15", "09", "12", "13"};
// Holds the same thirteen numbers as kRelabelOrder, but with 42 before 43.
const char* const kLabelOrder[] = {"07", "04", "01", "41", "42", "43", "44", "20", "14", "15", "09", "12", "13"};
const char* const kRelabelOrder[] = {"07", "04", "01", "41", "43", "42", "44", "20", "14", "15", "09", "12", "13"};

class Reader {
 public:
  QString text(const QString& companyScreenSettingsKey, const QString& defaultValue) const {
    return readSettingInFolder(perPcSettingsFolder(), kCompanyScreenSettingsFile, kCompanyScreenSettingsSection, companyScreenSettingsKey, defaultValue);
  }
  // The default travels as "Y" or "N", so one comparison serves stored and missing keys alike: a
  // missing key with defaultOn true yields "Y" and thus true. The comparison is exact, so a "y"
  // counts as off.
  bool flag(const QString& companyScreenSettingsKey, bool defaultOn) const { return text(companyScreenSettingsKey, defaultOn ? kCompanyScreenSettingsYes : kCompanyScreenSettingsNo) == kCompanyScreenSettingsYes; }
};

class Writer {
 public:
  Writer() : m_path(perPcSettingsFile(kCompanyScreenSettingsFile)) {}
  void text(const QString& companyScreenSettingsKey, const QString& value) const { ini::writeValue(m_path, kCompanyScreenSettingsSection, companyScreenSettingsKey, value); }
  void flag(const QString& companyScreenSettingsKey, bool on) const { text(companyScreenSettingsKey, on ? kCompanyScreenSettingsYes : kCompanyScreenSettingsNo); }

 private:
  QString m_path;
};

// Joins prefix and number into the key name: "FLD" and "07" give "FLD07".
QString companyScreenSettingsKey(const char* prefix, const QString& number) { return QLatin1String(prefix) + number; }

// Searches by number because the write orders differ from the row order. The reference points into
// settings.labels and holds only while that list is unchanged. The save calls this between writes,
// so the rows must be complete before it starts.
const CompanyFieldLabel& labelNumbered(const CompanyScreenSettings& settings, const char* number) {
  for (const CompanyFieldLabel& label : settings.labels)
    if (label.number == QLatin1String(number)) return label;
  throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("화면표시 항목이 없습니다: %1").arg(number));
}

// Refuses what the settings file cannot hold before the first companyScreenSettingsKey is written.
void companyScreenSettingsCheckStorable(const QString& text) {
  // An INI value ends with its line, so a break inside it would cut the text and leave the rest as
  // a line of its own.
  if (text.contains(u'\r') || text.contains(u'\n'))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("설정값에 줄바꿈을 넣을 수 없습니다."));
  // The encoded bytes are not used; the call is made for the exception it throws on a character
  // outside CP949.
  cp949::encode(text);
}

}  // namespace

QString CompanyFieldLabel::caption() const {
  // Trimming happens here and not in the stored text. With starred set, " 가입일자 " shows as "*가입일자"
  // when relabelled, and the built-in "구분일자" as "*구분일자" when not. A relabelled row with a blank
  // text shows no words at all.
  const QString shown = relabelled ? label.trimmed() : builtIn;
  return starred ? u'*' + shown : shown;
}

// The pointer leads into labels, so it must not outlive this object or a change to the list.
const CompanyFieldLabel* CompanyScreenSettings::labelOf(const QString& field) const {
  for (const CompanyFieldLabel& label : labels)
    if (label.field == field) return &label;
  return nullptr;
}

// A check that is off does not end the search, since a later one may test the same field.
bool CompanyScreenSettings::checksDuplicates(const QString& field) const {
  for (const CompanyDuplicateCheck& check : duplicateChecks)
    if (check.on && check.fields.contains(field)) return true;
  return false;
}

CompanyScreenSettings companyScreenDefaults(SettingsDefaults whose) {
  CompanyScreenSettings settings;
  for (const LabelRow& row : kLabelRows) {
    // The initialiser leaves out relabelled and hangulInput, which keep their defaults false and
    // true; the label text follows below.
    CompanyFieldLabel label{QString::fromUtf8(row.rowCaption), QString::fromLatin1(row.number),
                            QString::fromLatin1(row.field), QString::fromUtf8(row.builtIn), row.starred,
                            row.hasHangulKey};
    // The text is filled in while relabelled is still false, so caption() keeps showing builtIn.
    // The dialog's "클 럽 명" for number 01 takes effect only once its switch is on.
    label.label = QString::fromUtf8(whose == SettingsDefaults::Dialog ? row.dialogDefault : row.builtIn);
    settings.labels.append(label);
  }
  // The braces leave out the on member, which stays true: a check runs unless its stored value
  // says otherwise.
  for (const DuplicateRow& row : duplicateRows())
    settings.duplicateChecks.append({QString::fromLatin1(row.key), QString::fromUtf8(row.caption), row.fields});
  return settings;
}

CompanyScreenSettings readCompanyScreenSettings(SettingsDefaults whose) {
  const Reader read;
  // The defaults fix the rows and their order; the file can change values but neither add nor drop
  // a row. Each member's present value is passed as its default below, so a missing key leaves it
  // as it is.
  CompanyScreenSettings settings = companyScreenDefaults(whose);
  settings.noZip = read.flag(QStringLiteral("NOZIP"), settings.noZip);
  settings.goMemo = read.flag(QStringLiteral("GoMemo"), settings.goMemo);
  settings.addPic = read.flag(QStringLiteral("AddPic"), settings.addPic);
  settings.corpMode = read.flag(QStringLiteral("CCorpMode"), settings.corpMode);
  settings.corpTitle = read.text(QStringLiteral("FCorpMode"), settings.corpTitle);
  for (CompanyFieldLabel& label : settings.labels) {
    label.relabelled = read.flag(companyScreenSettingsKey("CHK", label.number), label.relabelled);
    label.label = read.text(companyScreenSettingsKey("FLD", label.number), label.label);
    // Numbers 07, 04 and 01 have no HAN key, so their hangulInput stays true whatever the file
    // holds.
    if (label.hasHangulKey) label.hangulInput = read.flag(companyScreenSettingsKey("HAN", label.number), label.hangulInput);
  }
  for (CompanyDuplicateCheck& check : settings.duplicateChecks) check.on = read.flag(check.key, check.on);
  return settings;
}

void writeCompanyScreenSettings(const CompanyScreenSettings& settings) {
  // Keys are written one at a time, so a text refused halfway would leave old and new settings
  // mixed. Only the title and the FLD texts need the check; the other values are "Y" or "N".
  companyScreenSettingsCheckStorable(settings.corpTitle);
  for (const CompanyFieldLabel& label : settings.labels) companyScreenSettingsCheckStorable(label.label);

  const Writer write;
  write.flag(QStringLiteral("NOZIP"), settings.noZip);
  write.flag(QStringLiteral("GoMemo"), settings.goMemo);
  write.flag(QStringLiteral("AddPic"), settings.addPic);
  for (const char* number : kHangulOrder)
    write.flag(companyScreenSettingsKey("HAN", QLatin1String(number)), labelNumbered(settings, number).hangulInput);
  for (const char* number : kLabelOrder)
    write.text(companyScreenSettingsKey("FLD", QLatin1String(number)), labelNumbered(settings, number).label);
  for (const char* number : kRelabelOrder)
    write.flag(companyScreenSettingsKey("CHK", QLatin1String(number)), labelNumbered(settings, number).relabelled);
  // These keys follow the list's own order and need no lookup by number.
  for (const CompanyDuplicateCheck& check : settings.duplicateChecks) write.flag(check.key, check.on);
  write.flag(QStringLiteral("CCorpMode"), settings.corpMode);
  write.text(QStringLiteral("FCorpMode"), settings.corpTitle);
}
