/*
 * Loads and saves the book's settings from one table of keys, which says for each key what field
 * holds it and what it defaults to. The keys live in two files: those that match an identity field
 * go to the shared identity section, the rest to this PC's section. Readers first carry over an
 * identity still kept on this PC, then read both files and put the values back into table order.
 * Saving checks the supplier, writes it to the shared file, and turns to this PC's section only
 * when that was not declined.
 */
#include "tax/invoices/tax_settings.h"

#include "foundation/settings/settings.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "tax/etax/etax_settings.h"
#include "tax/identity/identity_save.h"
#include "tax/identity/office_identity.h"

namespace {

// One key of the section: its spelling as written, the field that holds it
// (none for SGS_FRTEL2), and the two defaults. The keys are matched without
// regard to case, so "SGS_GTrmOK" also finds a file written as "SGS_GTRMOK".
struct TaxSettingKey {
  // The spelling matters in one place even so: identityOf compares it exactly with the identity's
  // per-PC key.
  const char* key;
  QString TSGSet::* field;
  // Null for SGS_FRTEL2, which is harmless because LoadTaxSettings leaves out keys without a field
  // and the dialog uses the other default.
  const char* bookDefault;
  const char* dialogDefault;
};

// Loading, the dialog page, saving and the supplier map all loop over this table, so a new setting
// needs a field in TSGSet and one row here. The two defaults may differ: with SGS_SLINEOK missing
// the book reads "Y" and the dialog shows "N".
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
      // The supplier: the office's identity, read from the shared file.
      // The book reads a field at a placeholder as blank; the dialog shows
      // the placeholders that name its boxes.
      {"SGS_FRNO", &TSGSet::SGS_FRNO, "", "000-00-00000"},
      {"SGS_FRNOJONG", &TSGSet::SGS_FRNOJONG, "", "000-00-00000"},
      {"SGS_FRCOMP", &TSGSet::SGS_FRCOMP, "", "업체명"},
      {"SGS_FRNAME", &TSGSet::SGS_FRNAME, "", "대표자명"},
      {"SGS_FRADDR1", &TSGSet::SGS_FRADDR1, "", "주소(행정구역)"},
      {"SGS_FRADDR2", &TSGSet::SGS_FRADDR2, "", "주소(상세주소)"},
      {"SGS_FRUP", &TSGSet::SGS_FRUP, "", "업태"},
      {"SGS_FRJONG", &TSGSet::SGS_FRJONG, "", "종목"},
      {"SGS_FRTEL1", &TSGSet::SGS_FRTEL1, "", "전화번호1"},
      {"SGS_FRTEL2", nullptr, nullptr, "전화번호2"},
      {"SGS_FRCONTACT", &TSGSet::SGS_FRCONTACT, "", "담당자명"},
      {"SGS_FRMOBILE", &TSGSet::SGS_FRMOBILE, "", "휴대폰"},
      {"SGS_FREMAIL", &TSGSet::SGS_FREMAIL, "", "이메일주소"},
  };
  return keys;
}

const QString kSgsSection = QString::fromLatin1(kTaxSettingsSection);

// The identity field a key of the section stands for, or nullptr.
const IdentityField* identityOf(const TaxSettingKey& key) {
  // An identity field without a per-PC key is passed over. The result points into the list
  // identityFields() hands out, so that list has to outlive the call.
  for (const IdentityField& field : identityFields())
    if (field.perPcKey && qstrcmp(field.perPcKey, key.key) == 0) return &field;
  return nullptr;
}

// Where a key is kept: the shared file's identity section or this PC's
// section.
ini::Assignment placeOf(const TaxSettingKey& key, const QString& value) {
  // The value plays two parts: readKeys passes the default for a missing key, saveTaxSettingsPage
  // the text to write. SGS_FRNO, for one, becomes "NO" in the identity section.
  if (const IdentityField* field = identityOf(key))
    return {QString::fromLatin1(kIdentitySection), QString::fromLatin1(field->sharedKey), value};
  return {kSgsSection, QString::fromLatin1(key.key), value};
}

QString identityFile() { return etaxSettingsFile(xDataPath()); }

// The value of every key of keys (default: the book's or the dialog's),
// each from where it is kept, the identity carried over from this PC first.
QStringList readKeys(const QList<const TaxSettingKey*>& keys, bool dialog) {
  const QString shared = identityFile();
  // Has to come before the shared file is read, or an identity still kept only on this PC would
  // show as defaults.
  takeIdentityFromThisPc(shared, taxSettingsFile());
  QList<ini::Assignment> local, identity;
  for (const TaxSettingKey* key : keys) {
    const ini::Assignment place = placeOf(*key, QString::fromUtf8(dialog ? key->dialogDefault : key->bookDefault));
    (identityOf(*key) ? identity : local).append(place);
  }
  const QStringList localValues = ini::readValues(taxSettingsFile(), local);
  const QStringList identityValues = ini::readValues(shared, identity);
  QStringList values;
  // Each file's values came back in the order they were asked for, so two counters merge them
  // again. For the keys SGS_NEWDAN, SGS_FRNO, SGS_ORGDAN the local list holds two values and the
  // identity list one; the loop takes local 0, identity 0, local 1, and the result lines up with
  // keys.
  qsizetype l = 0, s = 0;
  for (const TaxSettingKey* key : keys) {
    if (!identityOf(*key)) {
      values.append(localValues[l++]);
      continue;
    }
    // The placeholder is looked up by the shared key, which placeOf put into the assignment, not
    // by the SGS_ name.
    values.append(dialog ? identityValues[s] : withoutPlaceholder(identity[s].key, identityValues[s]));
    ++s;
  }
  return values;
}

}  // namespace

QString taxSettingsFile() { return perPcSettingsFile(QStringLiteral("SLTYPE.INI")); }

// Keys without a field are dropped before reading, since writing through a null member pointer is
// undefined. The values are matched to the keys by index, so both loops must use the same list.
TSGSet LoadTaxSettings() {
  QList<const TaxSettingKey*> keys;
  for (const TaxSettingKey& key : taxSettingKeys())
    if (key.field) keys.append(&key);
  const QStringList values = readKeys(keys, false);
  TSGSet set;
  for (qsizetype i = 0; i < keys.size(); ++i) set.*keys[i]->field = values[i];
  return set;
}

TaxSettingsPage readTaxSettingsPage() {
  QList<const TaxSettingKey*> keys;
  for (const TaxSettingKey& key : taxSettingKeys()) keys.append(&key);
  const QStringList values = readKeys(keys, true);
  TaxSettingsPage page;
  // The conditional yields the target itself, not a copy: a key without a field is written to
  // SGS_FRTEL2. A second such key would land in the same place.
  for (qsizetype i = 0; i < keys.size(); ++i) (keys[i]->field ? page.set.*keys[i]->field : page.SGS_FRTEL2) = values[i];
  return page;
}

namespace {

// Returns a reference into page, so page must outlive its use.
const QString& valueOf(const TaxSettingsPage& page, const TaxSettingKey& key) {
  return key.field ? page.set.*key.field : page.SGS_FRTEL2;
}

}  // namespace

QMap<QString, QString> supplierOf(const TaxSettingsPage& page) {
  QMap<QString, QString> supplier;
  for (const TaxSettingKey& key : taxSettingKeys())
    if (const IdentityField* field = identityOf(key)) supplier.insert(QString::fromLatin1(field->sharedKey), valueOf(page, key));
  return supplier;
}

IdentitySave saveTaxSettingsPage(const TaxSettingsPage& page, const TaxSettingsPage& opened, const ClashQuestion& ask) {
  // Checked before either file is touched, so a refused supplier leaves both unchanged.
  if (const QString refusal = identityEntryRefusal(supplierOf(page)); !refusal.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, refusal);
  QList<ini::Assignment> local;
  QList<FieldEdit> supplier;
  for (const TaxSettingKey& key : taxSettingKeys()) {
    const QString& value = valueOf(page, key);
    const ini::Assignment place = placeOf(key, value);
    // A supplier field travels with the text the dialog opened with beside the present one, which
    // lets the save tell an edit from a field left alone. This PC's keys have no such pair and are
    // written whether changed or not.
    if (identityOf(key))
      supplier.append({place.key, valueOf(opened, key), value});
    else
      local.append(place);
  }
  // The supplier goes first because it is the part ask can decline; returning here leaves this
  // PC's section unwritten.
  if (saveIdentityFields(identityFile(), QString::fromLatin1(kIdentitySection), supplier, ask) == IdentitySave::Declined)
    return IdentitySave::Declined;
  ini::writeValues(taxSettingsFile(), local);
  return IdentitySave::Saved;
}

void takeOfficeSupplier(TSGSet& settings) {
  // Repeated here because the supplier is read anew, without going through readKeys, which does
  // the same carrying over.
  takeIdentityFromThisPc(identityFile(), taxSettingsFile());
  const OfficeIdentity identity = readOfficeIdentity(xDataPath());
  // Thrown before the first assignment, so on a refusal settings still holds the supplier it came
  // with.
  if (!identity.refusal.isEmpty()) throw Failure(Failure::Kind::InvalidArgument, identity.refusal);
  // Touches only identity keys that have a field, so the printing options stay and SGS_FRTEL2 is
  // skipped. A key absent from the identity's values gives an empty text, which replaces the old
  // one rather than leaving it.
  for (const TaxSettingKey& key : taxSettingKeys())
    if (const IdentityField* field = identityOf(key); field && key.field)
      settings.*key.field = identity.values.value(QString::fromLatin1(field->sharedKey));
}
