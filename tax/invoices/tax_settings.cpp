#include "tax/invoices/tax_settings.h"

#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"

namespace {

// One key of the section: its spelling as written, the field that holds it
// (none for SGS_FRTEL2), and the two defaults. The keys are matched without
// regard to case, so "SGS_GTrmOK" also finds a file written as "SGS_GTRMOK".
struct TaxSettingKey {
  const char* key;
  QString TSGSet::* field;
  const char* bookDefault;
  const char* dialogDefault;
};

const QList<TaxSettingKey>& taxSettingKeys() {
  static const QList<TaxSettingKey> keys = {
      {"SGS_SFORM", &TSGSet::SGS_SFORM, "1", "1"},
      {"SGS_SLINEOK", &TSGSet::SGS_SLINEOK, "Y", "N"},
      {"SGS_SLINE", &TSGSet::SGS_SLINE, "_", "하단여백"},
      {"SGS_DANOK", &TSGSet::SGS_DANOK, "Y", "Y"},
      {"SGS_SEQOK", &TSGSet::SGS_SEQOK, "N", "N"},
      {"SGS_SSPCOK", &TSGSet::SGS_SSPCOK, "N", "N"},
      {"SGS_DETOK", &TSGSet::SGS_DETOK, "Y", "Y"},
      {"SGS_GFORM", &TSGSet::SGS_GFORM, "1", "1"},
      {"SGS_GLINEOK", &TSGSet::SGS_GLINEOK, "N", "N"},
      {"SGS_GLINE", &TSGSet::SGS_GLINE, "_", "하단여백"},
      {"SGS_GDATE", &TSGSet::SGS_GDATE, "N", "N"},
      {"SGS_GSPCOK", &TSGSet::SGS_GSPCOK, "N", "N"},
      {"SGS_GTrmOK", &TSGSet::SGS_GTrmOK, "N", "N"},
      {"SGS_GMISMODE", &TSGSet::SGS_GMISMODE, "0", "0"},
      {"SGS_HANName", &TSGSet::SGS_HANName, "Y", "Y"},
      {"SGS_HANSpec", &TSGSet::SGS_HANSpec, "Y", "Y"},
      {"SGS_ZEROHIDE", &TSGSet::SGS_ZEROHIDE, "N", "N"},
      {"SGS_NODANS", &TSGSet::SGS_NODANS, "N", "N"},
      {"SGS_ZEROBUGA", &TSGSet::SGS_ZEROBUGA, "N", "N"},
      {"SGS_BUGAOK", &TSGSet::SGS_BUGAOK, "Y", "Y"},
      {"SGS_BUGAPER", &TSGSet::SGS_BUGAPER, "10", "10"},
      {"SGS_ChangeNo", &TSGSet::SGS_ChangeNo, "N", "N"},
      {"SGS_ORGDAN", &TSGSet::SGS_ORGDAN, "N", "N"},
      {"SGS_NEWDAN", &TSGSet::SGS_NEWDAN, "N", "N"},
      {"SGS_FRNO", &TSGSet::SGS_FRNO, "000-00-00000", "000-00-00000"},
      {"SGS_FRNOJONG", &TSGSet::SGS_FRNOJONG, "000-00-00000", "000-00-00000"},
      // The book's sample supplier is the dialog's placeholders.
      {"SGS_FRCOMP", &TSGSet::SGS_FRCOMP, "업체명", "업체명"},
      {"SGS_FRNAME", &TSGSet::SGS_FRNAME, "대표자명", "대표자명"},
      {"SGS_FRADDR1", &TSGSet::SGS_FRADDR1, "주소(행정구역)", "주소(행정구역)"},
      {"SGS_FRADDR2", &TSGSet::SGS_FRADDR2, "_", "주소(상세주소)"},
      {"SGS_FRUP", &TSGSet::SGS_FRUP, "서비스", "업태"},
      {"SGS_FRJONG", &TSGSet::SGS_FRJONG, "소프트웨어개발", "종목"},
      {"SGS_FRTEL1", &TSGSet::SGS_FRTEL1, "010-", "전화번호1"},
      {"SGS_FRTEL2", nullptr, nullptr, "전화번호2"},
      {"SGS_FRCONTACT", &TSGSet::SGS_FRCONTACT, "Y", "담당자명"},
      {"SGS_FRMOBILE", &TSGSet::SGS_FRMOBILE, "Y", "휴대폰"},
      {"SGS_FREMAIL", &TSGSet::SGS_FREMAIL, "Y", "이메일주소"},
  };
  return keys;
}

const QString kSgsSection = QString::fromLatin1(kTaxSettingsSection);

}  // namespace

QString taxSettingsFile() { return perPcSettingsFile(QStringLiteral("SLTYPE.INI")); }

TSGSet LoadTaxSettings() {
  QList<ini::Assignment> wanted;
  QList<QString TSGSet::*> fields;
  for (const TaxSettingKey& key : taxSettingKeys()) {
    if (!key.field) continue;
    wanted.append({kSgsSection, QString::fromLatin1(key.key), QString::fromUtf8(key.bookDefault)});
    fields.append(key.field);
  }
  const QStringList values = ini::readValues(taxSettingsFile(), wanted);
  TSGSet set;
  for (qsizetype i = 0; i < fields.size(); ++i) set.*fields[i] = values[i];
  return set;
}

TaxSettingsPage readTaxSettingsPage() {
  QList<ini::Assignment> wanted;
  for (const TaxSettingKey& key : taxSettingKeys())
    wanted.append({kSgsSection, QString::fromLatin1(key.key), QString::fromUtf8(key.dialogDefault)});
  const QStringList values = ini::readValues(taxSettingsFile(), wanted);
  TaxSettingsPage page;
  for (qsizetype i = 0; i < taxSettingKeys().size(); ++i) {
    const TaxSettingKey& key = taxSettingKeys()[i];
    (key.field ? page.set.*key.field : page.SGS_FRTEL2) = values[i];
  }
  return page;
}

void saveTaxSettingsPage(const TaxSettingsPage& page) {
  QList<ini::Assignment> values;
  for (const TaxSettingKey& key : taxSettingKeys())
    values.append({kSgsSection, QString::fromLatin1(key.key), key.field ? page.set.*key.field : page.SGS_FRTEL2});
  ini::writeValues(taxSettingsFile(), values);
}
