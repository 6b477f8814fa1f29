/*
 * Loads and stores the release ledger's three field settings and the sort order of a release
 * screen. Field settings start from releaseFieldDefaults() and are overlaid key by key, each key
 * being a prefix and the field's number, such as "CHK04". Writing checks the captions first and
 * then stores the values prefix by prefix. The sort order takes a separate path, xIniRead() and
 * xIniWrite(), under a section the caller names.
 */
#include "companies/releases/release_settings.h"

#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"

namespace {

const QString kFile = QStringLiteral("SLMODEL.INI");
const QString kSection = QStringLiteral("FORM");
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");
const QString kSortKey = QStringLiteral("SORT");
constexpr int kOrders = 7;

QString read(const QString& key, const QString& defaultValue) {
  return readSettingInFolder(perPcSettingsFolder(), kFile, kSection, key, defaultValue);
}

void checkStorable(const QString& text) {
  // An INI value ends with its line, so a break inside a caption would cut it short and leave the
  // rest as a line of its own.
  if (text.contains(u'\r') || text.contains(u'\n'))
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("설정값에 줄바꿈을 넣을 수 없습니다."));
  // The encoded bytes are dropped; the call is made for its failure on text that CP949 cannot
  // hold.
  cp949::encode(text);
}

}  // namespace

QList<ReleaseFieldSetting> releaseFieldDefaults() {
  return {{QStringLiteral("04"), QStringLiteral("SLMODEL04"), QStringLiteral("모 델 명"), false,
           QStringLiteral("기 기 명")},
          {QStringLiteral("05"), QStringLiteral("SLMODEL05"), QStringLiteral("제품사양"), false,
           QStringLiteral("제조회사")},
          {QStringLiteral("06"), QStringLiteral("SLMODEL06"), QStringLiteral("수 입 원"), false,
           QStringLiteral("수 입 상")}};
}

QList<ReleaseFieldSetting> readReleaseFieldSettings() {
  QList<ReleaseFieldSetting> fields = releaseFieldDefaults();
  for (ReleaseFieldSetting& field : fields) {
    field.ownCaption = read(QStringLiteral("CHK") + field.number, kNo) == kYes;
    // field.caption still holds the default at this point and serves as the fallback when the key
    // is missing.
    field.caption = read(QStringLiteral("FLD") + field.number, field.caption);
    field.english = read(QStringLiteral("ENG") + field.number, kNo) == kYes;
  }
  return fields;
}

void writeReleaseFieldSettings(const QList<ReleaseFieldSetting>& fields) {
  // This loop stays apart from the writes, so that a bad third caption also keeps the first two
  // from being stored.
  for (const ReleaseFieldSetting& field : fields) checkStorable(field.caption);
  const QString path = perPcSettingsFile(kFile);
  const auto flag = [](bool on) { return on ? kYes : kNo; };
  for (const ReleaseFieldSetting& field : fields)
    ini::writeValue(path, kSection, QStringLiteral("CHK") + field.number, flag(field.ownCaption));
  for (const ReleaseFieldSetting& field : fields)
    ini::writeValue(path, kSection, QStringLiteral("FLD") + field.number, field.caption);
  for (const ReleaseFieldSetting& field : fields)
    ini::writeValue(path, kSection, QStringLiteral("ENG") + field.number, flag(field.english));
}

int readReleaseOrder(const QString& section) {
  bool ok = false;
  const int order = xIniRead(section, kSortKey, QStringLiteral("1")).toInt(&ok);
  // A stored "3" gives 3; "abc" fails the conversion and "9" is above kOrders, so both give 1.
  return ok && order >= 1 && order <= kOrders ? order : 1;
}

void writeReleaseOrder(const QString& section, int order) { xIniWrite(section, kSortKey, QString::number(order)); }
