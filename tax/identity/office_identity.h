#pragma once

#include "office/settings/identity_rules.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The office's identity: the supplier that every tax invoice, statement and
// e-tax request names (business number, trade name, representative,
// address, business kind and item, contact). It is kept once for the whole
// office, in section ETAX of the data folder's shared LOG/SLETAX.INI, which
// every PC reads and every backup carries (a restore keeps the office's own
// values: office/settings/guarded_settings.cpp, and offers the archive's
// back only to a folder that has none). Every print and send reads it when
// it uses it (readOfficeIdentity, readEtaxSettings). Every screen that
// saves it (the tax book's supplier page, the e-tax link screen's member
// page, the cash-receipt merchant number) writes only the fields the user
// changed, under the file's lock, naming a change another PC made since
// they opened (identity_save.h).
//
// A placeholder (office/settings/identity_rules.h) is never printed or sent:
// without a business number, trade name and representative a print or a
// request is refused (identityRefusal); any other field at a placeholder
// goes out blank (withoutPlaceholder). Nor is a value the supplier page
// could not have saved: a business number that is not ten digits passing
// their check digit, a control character, a text longer than its box, a
// text an editor saved in UTF-8 whose bytes read as other CP949 text; nor
// anything of a file that is not CP949 text (identityFileRefusal).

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
// (shared key -> value): empty when every required field among them is set
// and every field among them holds what its box could hold; else a message
// of a few lines naming each field unset or wrong, why, and the screens
// where it is filled.
QString identityRefusal(const QMap<QString, QString>& values);

// Why a screen may not save these values of the identity (shared key ->
// value as typed): empty when every field among them that is set holds what
// its box could hold; else a message naming each field, its value and what
// is wrong (a business number failing its check digit ...), which
// identityRefusal would refuse every print and send for. A field left unset
// is no reason here: the office may fill the page in parts.
QString identityEntryRefusal(const QMap<QString, QString>& values);

// Why the identity file may not be read as the office's: empty when it is
// missing or CP949 text; else a message naming the file and what it is (a
// text saved in UTF-8, with or without its byte-order mark, a NUL byte,
// bytes that are no CP949 text, a file too large or not a settings file).
QString identityFileRefusal(const QString& file);

// The office's identity as the data folder holds it at this moment: every
// field by its shared key, a placeholder read blank, and why nothing may be
// printed or sent under it (empty when it may). Read afresh at each call:
// a print or a send takes it when it uses it, never from a screen opened
// earlier. Throws Failure(IoError) when the file exists but cannot be read.
struct OfficeIdentity {
  QMap<QString, QString> values;
  QString refusal;
};
OfficeIdentity readOfficeIdentity(const QString& dataFolder);

// The refusal for a supplier: its business number, trade name and
// representative.
QString supplierRefusal(const QString& number, const QString& company, const QString& ceo);

// Why nothing may go to the cash-receipt service under the merchant's
// business number (as the data folder's SLECASH.INI [ECASH] NO holds it):
// empty when it is ten digits passing their check digit, as the office's
// own number must; else a message naming the number, what is wrong with it
// (never set, zeros in any width, a wrong check digit, letters) and where
// it is saved.
QString merchantNumberRefusal(const QString& number);

// A field of the identity that the data folder holds otherwise than a
// screen read it when it opened: another PC saved it meanwhile.
struct IdentityChange {
  QString key;     // its shared key
  QString opened;  // as the screen read it
  QString now;     // as the data folder holds it now
  std::optional<QString> typed;  // as the screen has it, for a save that clashes
};

// The fields of opened (shared key -> value as a screen read it) that now
// (the same keys read again the same way) holds otherwise, blanks around a
// value aside, in the supplier page's order.
QList<IdentityChange> identityChangedSince(const QMap<QString, QString>& opened, const QMap<QString, QString>& now);

// The caption a screen gives key of the identity file's section ("업체명"
// for COMP, "아이디" for ID); the key itself for one no screen shows.
QString identityKeyCaption(const QString& key);

// The question naming changes ("업체명: 한빛 -> 우리", and "(이 화면: 새상호)"
// for a clash of a save, whose question hides the box) before a screen's
// values go over them; ending in what a yes does (doing).
QString identityChangeQuestion(const QList<IdentityChange>& changes, const QString& doing);
