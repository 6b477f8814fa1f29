#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>

// What counts as the office's identity, for every reader of it: the prints
// and requests (tax/identity/office_identity.h) and the restore, which
// offers an archive's identity back only to a folder that has none
// (office/backup/restore_kept_settings.h). It is kept once for the whole
// office, in section ETAX of the data folder's shared LOG/SLETAX.INI, and
// the cash-receipt merchant's number in section ECASH of LOG/SLECASH.INI.
//
// A new office's file holds nothing yet, or the boxes' own names
// ("회사명", "대표자명", "000-00-00000", the service ID "ABCD"): such a
// placeholder counts as no value at all. Pure functions but for
// holdsOfficeIdentity, which reads the file.

// One field of the identity.
struct IdentityField {
  const char* sharedKey;     // its key in [ETAX] of the shared SLETAX.INI
  const char* perPcKey;      // its key in [SGS] of the per-PC SLTYPE.INI, where earlier versions kept it
  const char16_t* caption;   // as the tax book's supplier page names it
  QStringList placeholders;  // texts that only name the box
  bool number;               // a business number: also a placeholder while it holds no digit but 0
  bool required;             // a print or request without it is refused
  int width;                 // the CP949 bytes its box on the supplier page holds
  bool checkDigit;           // the office's business number: ten digits passing their check digit
};

inline constexpr char kIdentitySection[] = "ETAX";

// Every field, in the supplier page's order.
const QList<IdentityField>& identityFields();
// The field of sharedKey, or nullptr.
const IdentityField* identityField(QAnyStringView sharedKey);

// Whether a business number holds no digit but 0 ("000-00-00000", "",
// full-width "０００-００-０００００").
bool isZeroNumber(const QString& number);

// Whether a business number is ten ASCII digits (dashes aside) passing
// their check digit: the only kind the office's own may be.
bool isValidBusinessNo(const QString& number);

// Whether a 종사업장 number is four ASCII digits ("0002"), the form the e-tax
// service knows it by.
bool isBranchNumber(const QString& number);

// Whether value (trimmed) is empty or one of the field's placeholders.
bool isUnset(const IdentityField& field, const QString& value);
// value, or the empty text when it is a placeholder of the field of
// sharedKey (any value of a key that is no identity field stays).
QString withoutPlaceholder(QAnyStringView sharedKey, const QString& value);

// Whether a value of key of section of the shared settings file fileName
// ("SLETAX.INI", "SLECASH.INI") is none the office set: blank, or the
// placeholder its box shows before anyone types (the identity's fields'
// placeholders, the e-tax service ID "ABCD", a merchant number of zeros).
bool isUnsetSetting(const QString& fileName, const QString& section, const QString& key, const QString& value);

// Whether the data folder has an identity of its own: its LOG/SLETAX.INI
// names a business number that is no placeholder and passes its check
// digit. The one rule every restore asks, once. Throws Failure(IoError)
// when the file exists but cannot be read.
bool holdsOfficeIdentity(const QString& dataFolder);
