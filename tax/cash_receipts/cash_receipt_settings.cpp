/*
 * Reads and writes the cash-receipt settings in one section of a per-PC INI file. A single table
 * ties each key to its member of ECashSettings and its default, and reading and saving both walk
 * that table, so a new setting needs a field and a table row and no further code here.
 */
#include "tax/cash_receipts/cash_receipt_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

#include <QList>

namespace {

// The pointer to member lets one loop reach any field of any ECashSettings object.
struct ECashKey {
  const char* key;
  QString ECashSettings::* field;
  const char* dialogDefault;
};

const QList<ECashKey>& settingKeys() {
  static const QList<ECashKey> keys = {
      {"CFORM", &ECashSettings::CFORM, "1"},
      {"PR1ON", &ECashSettings::PR1ON, "N"},
      {"P1Name", &ECashSettings::P1Name, "SRP350"},
      {"P1Port", &ECashSettings::P1Port, "COM1"},
      {"P1Baud", &ECashSettings::P1Baud, "9600"},
      {"CPUM", &ECashSettings::CPUM, "품목"},
      {"FRNO", &ECashSettings::FRNO, "000-00-00000"},
      {"FRCOMP", &ECashSettings::FRCOMP, "업체명"},
      {"FRNAME", &ECashSettings::FRNAME, "대표자명"},
      {"FRADDR1", &ECashSettings::FRADDR1, "주소(행정구역)"},
      {"FRADDR2", &ECashSettings::FRADDR2, "주소(상세주소)"},
      {"FRUP", &ECashSettings::FRUP, "업태"},
      {"FRJONG", &ECashSettings::FRJONG, "종목"},
      {"FRTEL1", &ECashSettings::FRTEL1, "전화번호1"},
      {"FRTEL2", &ECashSettings::FRTEL2, "전화번호2"},
  };
  return keys;
}

const QString kSection = QString::fromLatin1(kECashSettingsSection);

QString settingsFile() { return perPcSettingsFile(QStringLiteral("SLTYPE.INI")); }

// The printing's defaults where they differ from the dialog's.
QString defaultOf(const ECashKey& key, ECashDefaults defaults) {
  // A missing P1Port reads as "COM1" for the dialog but "COM4" for printing. Since saving writes
  // every key, these differences matter only until the first save.
  if (defaults == ECashDefaults::Printing) {
    if (key.field == &ECashSettings::CFORM) return QStringLiteral("0");
    if (key.field == &ECashSettings::P1Port) return QStringLiteral("COM4");
  }
  return QString::fromUtf8(key.dialogDefault);
}

}  // namespace

ECashSettings readECashSettings(ECashDefaults defaults) {
  QList<ini::Assignment> wanted;
  for (const ECashKey& key : settingKeys())
    wanted.append({kSection, QString::fromLatin1(key.key), defaultOf(key, defaults)});
  const QStringList values = ini::readValues(settingsFile(), wanted);
  ECashSettings settings;
  // Values are matched to keys by index, which relies on wanted having been built in the table's
  // order.
  for (qsizetype i = 0; i < settingKeys().size(); ++i) settings.*settingKeys()[i].field = values[i];
  return settings;
}

void saveECashSettings(const ECashSettings& settings) {
  QList<ini::Assignment> values;
  for (const ECashKey& key : settingKeys())
    values.append({kSection, QString::fromLatin1(key.key), settings.*key.field});
  // All keys go in one call, so a failure cannot leave some of them saved and others not.
  ini::writeValues(settingsFile(), values);
}
