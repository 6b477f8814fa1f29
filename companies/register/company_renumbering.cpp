/*
 * Moves what is filed under a company's number to the new number, after the company row itself has
 * been rewritten. The constructor opens the tables once and they stay open for the run; onChange()
 * wraps RekeySatellites as the callback, which moves the files first and the rows second. Padding
 * matters on this path: row keys are built from the numbers as stored, file names from the trimmed
 * ones. Name clashes of successive companies gather in one list.
 */
#include "companies/register/company_renumbering.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "office/agency/record_keys.h"
#include "platform/fs/path_case.h"
#include "placement/records/owner_rows.h"
#include "foundation/records/record_renumbering.h"
#include "foundation/tables/table_openers.h"
#include "companies/transactions/transaction_ledger.h"

#include <QFileInfo>

#include <vector>

namespace {

// The place of this letter depends on the table: for a number stored as "        12", details and
// relations are keyed "        12C" and documents "C        12", while registrations and call logs
// hold the letter in a field of its own.
const QString kOwnerKind = QStringLiteral("C");

std::unique_ptr<dbf::Table> opened(TableOpener open, const QString& dataFolder) {
  auto table = std::make_unique<dbf::Table>();
  open(dataFolder, *table, true, false);
  return table;
}

bool tableExists(const QString& dataFolder, const QString& fileName) {
  return QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + fileName));
}

QString trimmed(const QString& number) { return number.trimmed(); }

QString picturePath(const QString& dataFolder, const QString& number) {
  return fs::resolveCase(dataFolder + QStringLiteral("/IMAGE/MC") + trimmed(number) + QStringLiteral(".OLE"));
}

QString memoPath(const QString& dataFolder, const QString& number) {
  return fs::resolveCase(dataFolder + QStringLiteral("/MEMO/SLC-") + trimmed(number) + QStringLiteral(".TXT"));
}

OwnerRowsOf keyed(const char* tagAndField) {
  const QString name = QString::fromLatin1(tagAndField);
  return {name, name};
}

}  // namespace

struct CompanyRenumbering::Tables {
  std::unique_ptr<dbf::Table> companies, transactions, details, staff, releases, relations, documents, registrations;
  std::vector<std::unique_ptr<dbf::Table>> callLogs;
};

CompanyRenumbering::CompanyRenumbering(const QString& dataFolder)
    : m_dataFolder(dataFolder), m_tables(std::make_unique<Tables>()) {
  Tables& t = *m_tables;
  t.companies = opened(xOpenSLC, dataFolder);
  t.transactions = opened(xOpenSLLST, dataFolder);
  t.details = opened(xOpenSLCOM, dataFolder);
  t.staff = opened(xOpenSLCMEM, dataFolder);
  t.releases = opened(xOpenSLMODEL, dataFolder);
  t.relations = opened(xOpenSLREL, dataFolder);
  t.documents = opened(xOpenSLDOC, dataFolder);
  t.registrations = opened(xOpenASDOC, dataFolder);
  // The call logs belong to Callmark, which creates them: an office that
  // does not run it has none.
  if (tableExists(dataFolder, QStringLiteral("SLCIDT.DBF"))) t.callLogs.push_back(opened(xOpenSLCIDT, dataFolder));
  if (tableExists(dataFolder, QStringLiteral("SLCID.DBF"))) t.callLogs.push_back(opened(xOpenSLCID, dataFolder));
}

// Defined here, where Tables is complete: with the bare declaration in the header the unique_ptr
// could not delete it.
CompanyRenumbering::~CompanyRenumbering() = default;

void CompanyRenumbering::RekeySatellites(const QString& oldNo, const QString& newNo) {
  // The files go first: a file that cannot follow the number gives the
  // company its number back before any row has moved.
  try {
    moveFiles(oldNo, newNo);
  } catch (const Failure& failure) {
    // The company row already carries newNo, so it is looked up by newNo and given oldNo, hence
    // the swapped arguments.
    restoreNumber(newNo, oldNo);
    throw Failure(failure.kind(), failure.text() + QStringLiteral("\r\r관리번호는 %1 그대로 두었습니다.").arg(trimmed(oldNo)));
  }
  // Stands outside the try: when a row fails to move, the files and the company row keep the new
  // number.
  moveRows(oldNo, newNo);
}

void CompanyRenumbering::restoreNumber(const QString& newNo, const QString& oldNo) {
  dbf::Table& companies = *m_tables->companies;
  selectTag(companies, QStringLiteral("SLM05"));
  if (!companies.seek(newNo)) return;
  // Deleted rows can share the key and come first, so the run of equal keys is walked up to its
  // first live row.
  for (; !companies.eof() && companies.text(u"SLM05") == newNo; companies.skip()) {
    if (companies.isDeleted()) continue;
    writeRecordCode(companies, companies.recNo(), QStringLiteral("SLM05"), oldNo);
    // The write changes the field this order is built on, so another skip() would go on from the
    // row's new place.
    return;
  }
}

RenumberingCallback CompanyRenumbering::onChange() {
  return [this](const QString& oldNo, const QString& newNo) { RekeySatellites(oldNo, newNo); };
}

void CompanyRenumbering::moveRows(const QString& oldNo, const QString& newNo) {
  Tables& t = *m_tables;
  // rekeyTransactions is given no tag name, so the order has to be selected beforehand.
  selectTag(*t.transactions, QStringLiteral("SLLST01"));
  rekeyTransactions(*t.transactions, oldNo, newNo, kOwnerKind);
  moveOwnerRows(*t.details, keyed("SLCOM01"), oldNo + kOwnerKind, newNo + kOwnerKind);
  moveOwnerRows(*t.staff, keyed("SLCMEM06"), oldNo, newNo);
  moveOwnerRows(*t.releases, {QStringLiteral("SLMODEL07"), QStringLiteral("SLMODEL07")}, oldNo, newNo);
  moveOwnerRows(*t.relations, keyed("SLREL01"), oldNo + kOwnerKind, newNo + kOwnerKind);
  moveOwnerRows(*t.documents, keyed("SLDOC01"), kOwnerKind + oldNo, kOwnerKind + newNo);
  // These tables are keyed by the bare number, so the kind field decides whether a row with that
  // number belongs to a company.
  const auto companys = [](const char* kindField) {
    return [field = QString::fromLatin1(kindField)](const dbf::Table& row) {
      return row.text(field).trimmed() == kOwnerKind;
    };
  };
  moveOwnerRows(*t.registrations, {QStringLiteral("ASDOC01"), QStringLiteral("ASDOC01"), companys("ASDOC35")}, oldNo,
                newNo);
  for (const auto& log : t.callLogs)
    moveOwnerRows(*log, {QStringLiteral("CIDSERI"), QStringLiteral("CIDSERI"), companys("CIDMODE")}, oldNo, newNo);
}

void CompanyRenumbering::moveFiles(const QString& oldNo, const QString& newNo) {
  const QString oldPicture = picturePath(m_dataFolder, oldNo);
  const QString newPicture = picturePath(m_dataFolder, newNo);
  // False when the new name was taken; the picture then keeps its old name, and neither the way
  // back nor the fit key below applies.
  const bool pictureMoved = moveRecordFile(oldPicture, newPicture, m_clashes);
  try {
    moveRecordFile(memoPath(m_dataFolder, oldNo), memoPath(m_dataFolder, newNo), m_clashes);
  } catch (const Failure&) {
    // The picture goes back to the number the company keeps.
    if (pictureMoved) renameRecordFile(newPicture, oldPicture);
    throw;
  }
  // Comes last, once the memo is through, so that a memo failure leaves only the picture's name to
  // undo.
  if (pictureMoved) movePictureFitKey(m_dataFolder, kOwnerKind + trimmed(oldNo), kOwnerKind + trimmed(newNo));
}
