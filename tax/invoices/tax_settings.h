#pragma once

#include "tax/identity/identity_save.h"

#include <QList>
#include <QMap>
#include <QString>

// The tax-invoice book's settings: section SGS of the per-PC SLTYPE.INI
// ("LOG" beside the program; the section shares the file with the
// cash-receipt printing options), and the supplier (SGS_FR*), which is the
// office's identity kept for every PC in the data folder's shared
// SLETAX.INI (tax/identity/office_identity.h). A supplier an earlier
// version kept in SLTYPE.INI is carried over there at the first read.
//
// The book reads them into one TSGSet (LoadTaxSettings) when it is shown and
// after its settings dialog was saved; every screen, link and print of the
// book gets a copy of that record by value. The supplier alone is read
// again where it is used (takeOfficeSupplier, and the e-tax link at every
// call), so a book left open while another PC changed it prints and sends
// the new one. Flags hold "Y" or "N", choices a digit, the rest free text.

// One field per key, named after it. A record no loader filled has every
// field empty, so every flag counts as not "Y". Copyable by value.
struct TSGSet {
  // The supplier's own details, printed on every document.
  QString SGS_FRNO, SGS_FRNOJONG, SGS_FRCOMP, SGS_FRNAME, SGS_FRADDR1, SGS_FRADDR2, SGS_FRUP, SGS_FRJONG,
      SGS_FRCONTACT, SGS_FRMOBILE, SGS_FREMAIL;
  QString SGS_HANName, SGS_HANSpec;
  QString SGS_SFORM, SGS_GFORM;
  QString SGS_NODANS, SGS_ZEROHIDE, SGS_ZEROBUGA, SGS_ORGDAN, SGS_NEWDAN, SGS_GDATE, SGS_DANOK, SGS_SEQOK;
  QString SGS_SLINEOK, SGS_SLINE, SGS_GLINEOK, SGS_GLINE;
  QString SGS_BUGAOK, SGS_BUGAPER, SGS_ChangeNo, SGS_DETOK, SGS_FRTEL1;
  QString SGS_GMISMODE, SGS_GSPCOK, SGS_SSPCOK, SGS_GTrmOK;
};

// What the settings dialog shows and saves: the record and the second
// telephone, which only the file keeps.
struct TaxSettingsPage {
  TSGSet set;
  QString SGS_FRTEL2;
};

// The file and section.
QString taxSettingsFile();  // the per-PC SLTYPE.INI (its folder is created when missing)
inline constexpr char kTaxSettingsSection[] = "SGS";

// TFormSLTaxMain.LoadTaxSettings: every key but SGS_FRTEL2, each missing
// key with the book's default (VAT on at 10 %, the tax invoice's bottom
// line "_" printed, item details); a supplier field missing or at a
// placeholder is blank. Failure(IoError) when a file exists but cannot be
// read, or the supplier carried over cannot be written.
TSGSet LoadTaxSettings();

// What the settings dialog shows: every key, SGS_FRTEL2 included, each
// missing key with the dialog's default (placeholder texts such as "업체명"
// that name the box). Failure(IoError) as above.
TaxSettingsPage readTaxSettingsPage();

// The supplier of page by the identity's shared keys ("NO" for SGS_FRNO ...).
QMap<QString, QString> supplierOf(const TaxSettingsPage& page);

// Writes every key of this PC's section from page, values as given
// (untrimmed), and of the supplier the fields page holds otherwise than
// opened (what the dialog read when it opened), field by field under the
// shared file's lock (saveIdentityFields): a supplier field left as it was
// keeps what another PC wrote meanwhile, and one another PC changed too is
// put to ask. Declined (ask said no): nothing of either file is written.
// After a save every key exists. Failure(InvalidArgument), nothing
// written, for a supplier no print could go out under (identityEntryRefusal:
// a business number failing its check digit ...) and for a text the file
// cannot hold (a line break, a character outside CP949),
// Failure(IoError) when a file cannot be written; the file then stays as
// it was.
IdentitySave saveTaxSettingsPage(const TaxSettingsPage& page, const TaxSettingsPage& opened, const ClashQuestion& ask);

// Puts the supplier the data folder holds at this moment into settings (a
// book opened before another PC changed it prints the new one). Throws
// Failure(InvalidArgument) with the identity's refusal (readOfficeIdentity:
// no business number, trade name or representative of its own, a number
// failing its check digit, a file that is not CP949 ...): nothing prints
// under it. Failure(IoError) when the file cannot be read.
void takeOfficeSupplier(TSGSet& settings);
