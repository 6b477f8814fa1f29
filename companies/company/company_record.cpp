/*
 * Moves a company between a CompanyEntry and a row of the company table, and carries out the side
 * effects of a save. saveCompany checks the text first, then inserts or modifies; both paths write
 * an audit row and fill the row through writeCompany. The call link, memo file and mailing choice
 * follow the row, because they need the number it was finally saved under. Reading, modifying,
 * deleting and phone matching work on the row under the caller's cursor, so the caller must
 * position it first.
 */
#include "companies/company/company_record.h"

#include "platform/fs/record_file.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "companies/ledger/company_search_keys.h"
#include "placement/records/code_order.h"
#include "foundation/records/record_files.h"
#include "foundation/records/record_renumbering.h"
#include "placement/records/unencodable_text.h"
#include "placement/records/write_guards.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "companies/search/company_search.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString kNumber = QStringLiteral("SLM05");
// Also the key under which saveCompany stores the mailing choice. The screen reads that choice
// back under the same text when it clears the panel for a new company.
const QString kAuditKind = QStringLiteral("SLC");

// The fields written from their edits as the edits return them, the
// addresses apart.
const QStringList& plainFields() {
  // readCompanyEntry reads the same list that writeCompany writes, so a field added here takes
  // part in both. SLM05 is absent on purpose: the insert writes the number itself and a
  // modification leaves it alone.
  static const QStringList fields = {
      u"SLC06"_s, u"SLC08"_s, u"SLC09"_s, u"SLC18"_s, u"SLC19"_s, u"SLC12"_s, u"SLC13"_s, u"SLC41"_s, u"SLC42"_s,
      u"SLC43"_s, u"SLC44"_s, u"SLC20"_s, u"SLC14"_s, u"SLC15"_s, u"SLM01"_s, u"SLM04"_s, u"SLM07"_s, u"SLM12"_s,
      u"SLM13"_s, u"SLM18"_s, u"SLM27"_s, u"SLM28"_s, u"SLM29"_s, u"SLM34"_s, u"SLM35"_s, u"SLM36"_s, u"SLM40"_s};
  return fields;
}

// The two address blocks: flag, block fields, other-form fields.
struct BlockFields {
  QString flag;
  // Position matters in both lists: 0 is the postcode, 1 and 2 are the address lines. blockOf,
  // storedBlock and writeBlock index them that way.
  QStringList block;
  QStringList other;
};
const BlockFields kSite{u"SLM80"_s, {u"SLM21"_s, u"SLM22"_s, u"SLM23"_s}, {u"SLM81"_s, u"SLM82"_s, u"SLM83"_s}};
const BlockFields kHeadOffice{u"SLM90"_s, {u"SLM31"_s, u"SLM32"_s, u"SLM33"_s}, {u"SLM91"_s, u"SLM92"_s, u"SLM93"_s}};

// The jump compares a telephone with these, in this order.
const QStringList kPhoneFields = {u"SLM13"_s, u"SLM12"_s, u"SLM27"_s, u"SLM28"_s,
                                  u"SLM29"_s, u"SLM34"_s, u"SLM35"_s, u"SLM36"_s};

CompanyAddress blockOf(const RecordFields& fields, const BlockFields& block) {
  return {fields.value(block.block[0]), fields.value(block.block[1]), fields.value(block.block[2])};
}

CompanyAddress storedBlock(const dbf::Table& companies, const QStringList& names) {
  return {companies.text(names[0]), companies.text(names[1]), companies.text(names[2])};
}

void writeBlock(dbf::Table& companies, const QStringList& names, const CompanyAddress& address) {
  companies.setText(names[0], address.zip);
  companies.setText(names[1], address.line1);
  companies.setText(names[2], address.line2);
}

void writeAddress(dbf::Table& companies, const BlockFields& block, bool ticked, const CompanyAddress& edits) {
  // The old flag and block must be read before the writes below replace them. With stored flag "N"
  // and the box ticked, the old SLM21 to SLM23 go to SLM81 to SLM83, SLM80 becomes "Y", and the
  // edits take SLM21 to SLM23.
  const RoadNameWrite write =
      roadNameSwitch(companies.text(block.flag).trimmed(), ticked, storedBlock(companies, block.block), edits);
  if (write.otherForm) writeBlock(companies, block.other, *write.otherForm);
  companies.setText(block.flag, write.flag);
  writeBlock(companies, block.block, write.address);
}

// E-mail and home page are kept in lower case.
bool isLowerCaseField(const QString& field) { return field == u"SLM18" || field == u"SLM40"; }

// Fills the current row without locking or committing; both callers do that around it.
void writeCompany(dbf::Table& companies, const CompanyEntry& entry) {
  for (const QString& field : plainFields()) {
    const QString value = entry.fields.value(field);
    companies.setText(field, isLowerCaseField(field) ? value.toLower() : value);
  }
  const QString mailing = mailingCode(entry.siteMailing, entry.headMailing);
  // Code "1" takes the site postcode and every other code the head office's. With both boxes
  // ticked the code is "3", so SLM17 gets SLM31.
  companies.setText(u"SLM17", entry.fields.value(mailing == u"1" ? u"SLM21"_s : u"SLM31"_s));
  companies.setText(u"SLM39", mailing);
  companies.setText(u"SLM49", entry.sms ? u"1"_s : u"0"_s);
  writeAddress(companies, kSite, entry.siteRoadName, blockOf(entry.fields, kSite));
  writeAddress(companies, kHeadOffice, entry.headRoadName, blockOf(entry.fields, kHeadOffice));
  const CompanySearchKeys keys = companySearchKeys(entry.fields);
  companies.setText(u"SLM64", keys.slm64);
  companies.setText(u"SLM65", keys.slm65);
  companies.setText(u"SLM66", keys.slm66);
}

// Runs before any lock is taken or row touched, so refused text leaves the tables as they were.
void refuseUnencodable(const CompanyEntry& entry) {
  refuseUnencodable(kNumber, entry.number);
  for (auto field = entry.fields.begin(); field != entry.fields.end(); ++field)
    refuseUnencodable(field.key(), field.value());
  refuseUnencodable(u"메모"_s, entry.memo);
}

// Whether a live company holds number; a blank number counts as held.
bool numberTaken(dbf::Table& companies, const QString& number) {
  // Counting a blank number as held sends the insert to the renumbering question instead of
  // appending a row without a number.
  if (number.trimmed().isEmpty()) return true;
  CodeOrder byNumber(companies, kNumber);
  if (!companies.seek(number)) return false;
  // Deleted rows can carry the same number, so the walk passes over them through all equal keys
  // until it meets a live one.
  for (; !companies.eof() && companies.text(kNumber) == number; companies.skip())
    if (!companies.isDeleted()) return true;
  return false;
}

void logSave(dbf::Table& audit, ScreenMode mode, const QString& number) {
  xLogEvent(kAuditKind, ModeCaptions::ledger().of(mode), number, QString(), audit);
}

bool insertCompany(dbf::Table& companies, dbf::Table& audit, CompanyEntry& entry,
                   const std::function<bool()>& askRenumber, CompanySaveOutcome& outcome) {
  QString number = renumberingCode(entry.number);
  TableLock lock(companies);
  while (numberTaken(companies, number)) {
    // The table lock is not held while the user thinks. Another station may append meanwhile, so
    // the lock is taken again and the loop tests the newly proposed number as well. Answering No
    // returns before anything has been written.
    lock.release();
    if (!askRenumber()) return false;
    outcome.renumbered = nextCompanyNumber(companies);
    number = outcome.renumbered->nextCode;
    lock.take();
  }
  // Hands the final number back, so that the memo and call link made later in saveCompany, and the
  // caller, use it rather than the one typed.
  entry.number = number;
  logSave(audit, ScreenMode::Insert, number);
  AppendedRow row(companies);
  companies.setText(kNumber, number);
  writeCompany(companies, entry);
  companies.commit();
  // Called after the commit; if a write throws earlier, the guard goes out of scope without having
  // been told that the row is complete.
  row.written();
  // Held until the row is committed, so that the next station to test the number finds it.
  lock.release();
  companies.unlockRecord();
  return true;
}

void modifyCompany(dbf::Table& companies, dbf::Table& audit, const CompanyEntry& entry) {
  RowLock lock(companies);
  logSave(audit, ScreenMode::Modify, entry.number);
  writeCompany(companies, entry);
  companies.unlockRecord();
  companies.commit();
}

}  // namespace

RoadNameWrite roadNameSwitch(const QString& storedFlag, bool ticked, const CompanyAddress& stored,
                             const CompanyAddress& edits) {
  RoadNameWrite write{ticked ? u"Y"_s : u"N"_s, edits, std::nullopt};
  // A stored flag other than "Y", blank included, counts as not road-name. Blank and unticked is
  // therefore no change, while blank and ticked moves the stored block.
  if ((storedFlag == u"Y") != ticked) write.otherForm = stored;
  return write;
}

QString mailingCode(bool site, bool headOffice) {
  if (site && headOffice) return u"3"_s;
  if (site) return u"1"_s;
  return headOffice ? u"2"_s : u"0"_s;
}

void mailingBoxes(const QString& code, bool& site, bool& headOffice) {
  const QString trimmed = code.trimmed();
  site = trimmed == u"1" || trimmed == u"3";
  headOffice = trimmed == u"2" || trimmed == u"3";
}

CompanyEntry readCompanyEntry(const dbf::Table& companies, const QString& dataFolder) {
  CompanyEntry entry;
  entry.number = companies.text(kNumber);
  for (const QString& field : plainFields()) entry.fields.insert(field, companies.text(field));
  for (const BlockFields* block : {&kSite, &kHeadOffice})
    for (const QString& field : block->block) entry.fields.insert(field, companies.text(field));
  mailingBoxes(companies.text(u"SLM39"), entry.siteMailing, entry.headMailing);
  // Anything but "0" means on, so a row with a blank flag shows the SMS box ticked.
  entry.sms = companies.text(u"SLM49").trimmed() != u"0";
  entry.siteRoadName = companies.text(kSite.flag).trimmed() == u"Y";
  entry.headRoadName = companies.text(kHeadOffice.flag).trimmed() == u"Y";
  xLoadMemo(entry.memo, companyMemoPath(dataFolder, entry.number));
  return entry;
}

CodeProposal nextCompanyNumber(dbf::Table& companies) {
  QString last;
  {
    CodeOrder byNumber(companies, kNumber);
    // The inner scope ends the number order and the showing of deleted rows before the next number
    // is worked out. In an empty table "0" stands in for the last number.
    dbf::ShowDeletedRows everyRow;
    companies.goBottom();
    last = companies.eof() ? renumberingCode(u"0") : companies.text(kNumber);
  }
  return {last, renumberingCode(xNextCode(last))};
}

QString companyMemoPath(const QString& dataFolder, const QString& number) {
  // The number is trimmed for the file name: a stored "       123" gives SLC-123.TXT in the MEMO
  // folder.
  return fs::pathInFolder(QDir(dataFolder).filePath(u"MEMO"_s), u"SLC-"_s + number.trimmed() + u".TXT"_s, u"번호"_s);
}

CompanySaveOutcome saveCompany(dbf::Table& companies, dbf::Table& audit, ScreenMode mode, CompanyEntry& entry,
                               const PendingCall& call, const std::function<bool()>& askRenumber) {
  refuseUnencodable(entry);
  CompanySaveOutcome outcome;
  if (mode == ScreenMode::Insert) {
    // Leaves with saved still false; no link, memo or mailing choice is written for a row that
    // does not exist.
    if (!insertCompany(companies, audit, entry, askRenumber, outcome)) return outcome;
  } else {
    modifyCompany(companies, audit, entry);
  }
  outcome.saved = true;
  const QString folder = openerDataFolder();
  if (call.linksOn(mode))
    linkCall(folder, call.callNo, entry.number, entry.fields.value(u"SLM01"_s), blockOf(entry.fields, kSite));
  xSaveMemo(entry.memo, companyMemoPath(folder, entry.number));
  xFoundWrite(kAuditKind, mailingCode(entry.siteMailing, entry.headMailing).toInt());
  return outcome;
}

void linkCall(const QString& dataFolder, const QString& callNo, const QString& number, const QString& name,
              const CompanyAddress& site) {
  dbf::Table calls;
  xOpenSLCIDT(dataFolder, calls, false, false);
  calls.setOrder(calls.orderOf(u"CIDSNUM"));
  if (!calls.seek(callNo.trimmed()) || calls.isDeleted()) return;
  RowLock lock(calls);
  calls.setText(u"CIDSERI", number);
  calls.setText(u"CIDNAME", name);
  calls.setText(u"CIDMODE", u"C"_s);
  // Both lines are trimmed and joined by one blank, so the padding of the stored fields does not
  // end up inside the address.
  calls.setText(u"CIDADDR", site.line1.trimmed() + u' ' + site.line2.trimmed());
  calls.unlockRecord();
  calls.commit();
}

qint64 duplicateCount(dbf::Table& companies, const QString& value) {
  const QString filter = companyDuplicateFilter(value);
  CodeOrder byNumber(companies, kNumber);
  companies.setFilter(filter);
  const qint64 count = companies.visibleCount();
  companies.setFilter(QString());
  return count;
}

void deleteCompany(dbf::Table& companies, dbf::Table& audit) {
  // Logged while the cursor still stands on the row, whose number the audit entry needs.
  xLogEvent(kAuditKind, u"삭제"_s, companies.text(kNumber), QString(), audit);
  RowLock lock(companies);
  companies.deleteRecord();
  companies.unlockRecord();
  companies.commit();
}

QString matchingCompanyPhone(const dbf::Table& companies, const QString& phone) {
  const QString digits = xDigitsOnly(phone, false);
  // Without this, a phone with no digits would match the first empty telephone field.
  if (digits.isEmpty()) return {};
  // Digits alone are compared, so punctuation does not matter. If SLM13 and SLM12 hold the same
  // number, SLM13 is returned because it comes first.
  for (const QString& field : kPhoneFields)
    if (xDigitsOnly(companies.text(field), false) == digits) return field;
  return {};
}
