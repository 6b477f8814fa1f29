#pragma once

#include <QAnyStringView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The office's identity: the supplier that every tax invoice, statement and
// e-tax request names (business number, trade name, representative,
// address, business kind and item, contact). It is kept once for the whole
// office, in section ETAX of the data folder's shared LOG/SLETAX.INI, which
// every PC reads and every backup carries (a restore keeps the office's own
// values: office/settings/guarded_settings.cpp). The tax book's settings
// dialog (its supplier page) and the e-tax link screen's member page both
// read and write it there.
//
// A new office's file holds nothing yet, or the boxes' own names ("회사명",
// "대표자명", "000-00-00000"). Such a placeholder is never printed or sent:
// without a business number, trade name and representative a print or a
// request is refused (identityRefusal); any other field at a placeholder
// goes out blank (withoutPlaceholder).

// One field of the identity.
struct IdentityField {
  const char* sharedKey;     // its key in [ETAX] of the shared SLETAX.INI
  const char* perPcKey;      // its key in [SGS] of the per-PC SLTYPE.INI, where earlier versions kept it
  const char16_t* caption;   // as the tax book's supplier page names it
  QStringList placeholders;  // texts that only name the box
  bool number;               // a business number: also a placeholder while it holds no digit but 0
  bool required;             // a print or request without it is refused
};

inline constexpr char kIdentitySection[] = "ETAX";

// Every field, in the supplier page's order.
const QList<IdentityField>& identityFields();
// The field of sharedKey, or nullptr.
const IdentityField* identityField(QAnyStringView sharedKey);

// Whether a business number holds no digit but 0 ("000-00-00000", "").
bool isZeroNumber(const QString& number);

// Whether value (trimmed) is empty or one of the field's placeholders.
bool isUnset(const IdentityField& field, const QString& value);
// value, or the empty text when it is a placeholder of the field of
// sharedKey (any value of a key that is no identity field stays).
QString withoutPlaceholder(QAnyStringView sharedKey, const QString& value);

// Carries the supplier an earlier version kept on this PC over to the
// shared file while that names none (its business number, trade name and
// representative all missing or at placeholders): each field perPcFile's
// [SGS] holds a value of its own for is written into sharedFile where that
// lacks one, all in one write. Once the shared file names a supplier it is
// the office's, whole: every PC prints and sends it, and no field of
// another PC's is mixed in. Nothing is removed from perPcFile. Throws
// Failure as ini::writeValues does.
void takeIdentityFromThisPc(const QString& sharedFile, const QString& perPcFile);

// Why nothing may be printed or sent under these values of the identity
// (shared key -> value): empty when every required field among them is set;
// else a message of a few lines naming each one unset and the screens where
// it is filled.
QString identityRefusal(const QMap<QString, QString>& values);

// The refusal for a supplier: its business number, trade name and
// representative.
QString supplierRefusal(const QString& number, const QString& company, const QString& ceo);
