/*
 * Carries a changed record code into the tables and files that refer to it. The constructor opens
 * the tables; renameKeys, called directly or through the onChange callback, then moves the rows
 * first and the files second, so a failure in the rows leaves that record's files under the old
 * code. The ledger supplies what differs between kinds of record: owner letter, placement fields
 * and file paths. File clashes gather in m_clashes over the whole run, and clashReport turns them
 * into one message.
 */
#include "placement/records/key_renaming.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"
#include "placement/records/ledger.h"
#include "placement/records/owner_rows.h"
#include "placement/records/search_keys.h"
#include "foundation/tables/table_openers.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// Serves two purposes: it tells which placement fields need SLM67 rebuilt, and gives the order in
// which the codes are joined for it.
const QStringList& candidateCodeFields() {
  static const QStringList fields{QStringLiteral("ILSA2"), QStringLiteral("ILSB2"), QStringLiteral("ILSC2"),
                                  QStringLiteral("ILSD2"), QStringLiteral("ILSE2")};
  return fields;
}

// Builds SLM67 from all five fields as the row now holds them, so it must run after the changed
// code has been set.
void rebuildSeekerCodes(dbf::Table& placement) {
  QStringList codes;
  for (const QString& field : candidateCodeFields()) codes << placement.text(field);
  placement.setText(u"SLM67", placementSeekerCodes(codes));
}

std::unique_ptr<dbf::Table> opened(TableOpener open, const QString& dataFolder) {
  auto table = std::make_unique<dbf::Table>();
  open(dataFolder, *table, true, false);
  return table;
}

bool tableExists(const QString& dataFolder, const QString& fileName) {
  return QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + fileName));
}

}  // namespace

void movePictureFitKey(const QString& dataFolder, const QString& oldKey, const QString& newKey) {
  const QString file = dataFolder + QStringLiteral("/IMAGE/SLIMAGE.INI");
  const QString section = QStringLiteral("STAT");
  const QString absent = QStringLiteral("\n");  // no stored value holds a line break
  const QString fit = ini::readValue(file, section, oldKey, absent);
  // The marker tells a missing key from one stored empty: an empty value is still moved, while a
  // missing one clears the new key, so that a leftover value there does not apply to the moved
  // picture.
  if (fit == absent) {
    ini::removeValue(file, section, newKey);
    return;
  }
  // Writing before removing means a failure in between leaves the value under both keys, not lost.
  // The two keys must differ, or the removal would delete what was just written.
  ini::writeValue(file, section, newKey, fit);
  ini::removeValue(file, section, oldKey);
}

struct RecordKeyRenaming::Tables {
  // registrations stays null for a ledger without registrations, and callLogs holds none, one or
  // two tables; moveRows allows for both.
  std::unique_ptr<dbf::Table> placements, history, family, anniversaries, documents, registrations;
  std::vector<std::unique_ptr<dbf::Table>> callLogs;
};

RecordKeyRenaming::RecordKeyRenaming(const Ledger& ledger, const QString& dataFolder)
    : m_ledger(ledger), m_dataFolder(dataFolder), m_tables(std::make_unique<Tables>()) {
  Tables& t = *m_tables;
  t.placements = opened(xOpenILS, dataFolder);
  t.history = opened(xOpenILH, dataFolder);
  t.family = opened(xOpenSLFAM, dataFolder);
  t.anniversaries = opened(xOpenSLMS, dataFolder);
  t.documents = opened(xOpenSLDOC, dataFolder);
  if (ledger.withRegistration) t.registrations = opened(xOpenASDOC, dataFolder);
  // The call logs belong to Callmark, which creates them: an office that
  // does not run it has none.
  if (tableExists(dataFolder, QStringLiteral("SLCIDT.DBF"))) t.callLogs.push_back(opened(xOpenSLCIDT, dataFolder));
  if (tableExists(dataFolder, QStringLiteral("SLCID.DBF"))) t.callLogs.push_back(opened(xOpenSLCID, dataFolder));
}

// Defaulted here because deleting Tables through its unique_ptr needs the complete type, which the
// header only declares.
RecordKeyRenaming::~RecordKeyRenaming() = default;

void RecordKeyRenaming::renameKeys(const QString& oldCode, const QString& newCode) {
  moveRows(oldCode, newCode);
  moveFiles(oldCode, newCode);
}

RenumberingCallback RecordKeyRenaming::onChange() {
  return [this](const QString& oldCode, const QString& newCode) { renameKeys(oldCode, newCode); };
}

void RecordKeyRenaming::moveRows(const QString& oldCode, const QString& newCode) {
  Tables& t = *m_tables;
  const QString& owner = m_ledger.ownerLetter;
  // Every placement field gets its own pass, as the code may stand in different fields in
  // different placements: a seeker entered as second candidate is found in the pass for ILSB2.
  // Only candidate fields bring the SLM67 rebuild along.
  for (const QString& field : m_ledger.placementFields) {
    const bool candidate = candidateCodeFields().contains(field);
    moveOwnerRows(*t.placements, {field, field, {}, candidate ? rebuildSeekerCodes : nullptr}, oldCode, newCode);
  }
  // These keys join the owner's letter and the code, so for letter "M" the row moves from "M" +
  // oldCode to "M" + newCode.
  moveOwnerRows(*t.history, {QStringLiteral("ILH02"), QStringLiteral("ILH02")}, owner + oldCode, owner + newCode);
  moveOwnerRows(*t.family, {QStringLiteral("SLFAM01"), QStringLiteral("SLFAM01")}, owner + oldCode,
                owner + newCode);
  // SLMS01 carries a letter before the code but SLMS00 takes the bare code, so it is set to the
  // same value for each letter.
  const auto ownerCode = [&newCode](dbf::Table& row) { row.setText(u"SLMS00", newCode); };
  for (const QString& letter : m_ledger.anniversaryLetters)
    moveOwnerRows(*t.anniversaries, {QStringLiteral("SLMS01"), QStringLiteral("SLMS01"), {}, ownerCode},
                  letter + oldCode, letter + newCode);
  moveOwnerRows(*t.documents, {QStringLiteral("SLDOC01"), QStringLiteral("SLDOC01")}, owner + oldCode,
                owner + newCode);
  if (t.registrations) {
    moveOwnerRows(*t.registrations, {QStringLiteral("ASDOC01"), QStringLiteral("ASDOC01"), isOfferRegistration},
                  oldCode, newCode);
  }
  // CIDSERI holds the code without a letter. Without this test on CIDMODE, a seeker's change would
  // also move the calls of an offer that has the same code.
  const auto ownersCall = [&owner](const dbf::Table& row) { return row.text(u"CIDMODE").trimmed() == owner; };
  for (const auto& log : t.callLogs)
    moveOwnerRows(*log, {QStringLiteral("CIDSERI"), QStringLiteral("CIDSERI"), ownersCall}, oldCode, newCode);
}

void RecordKeyRenaming::moveFiles(const QString& oldCode, const QString& newCode) {
  // The fit key moves only when the picture was really renamed; after a clash, or with no picture,
  // both keys stay as they are.
  if (moveRecordFile(m_ledger.picturePath(m_dataFolder, oldCode), m_ledger.picturePath(m_dataFolder, newCode), m_clashes))
    movePictureFitKey(m_dataFolder, m_ledger.pictureKey(oldCode), m_ledger.pictureKey(newCode));
  if (m_ledger.withPhotos) {
    const QStringList from = seekerPhotoPaths(m_dataFolder, oldCode);
    const QStringList to = seekerPhotoPaths(m_dataFolder, newCode);
    // Old and new paths are paired by index, so seekerPhotoPaths must give the same number and
    // order for either code. A clash on one photo does not stop the others.
    for (qsizetype i = 0; i < from.size(); ++i) moveRecordFile(from[i], to[i], m_clashes);
  }
  moveRecordFile(m_ledger.memoPath(m_dataFolder, oldCode), m_ledger.memoPath(m_dataFolder, newCode), m_clashes);
}

bool moveRecordFile(const QString& from, const QString& to, QList<FileClash>& clashes) {
  switch (renameRecordFile(from, to)) {
    case RecordFileRename::Renamed:
      return true;
    case RecordFileRename::TargetExists:
      clashes.append({from, to});
      return false;
    // A record need not have the file, so its absence counts as not renamed but is no clash.
    case RecordFileRename::NoFile:
      break;
  }
  return false;
}

QString RecordKeyRenaming::clashReport() const { return fileClashReport(m_dataFolder, m_clashes); }

QString fileClashReport(const QString& dataFolder, const QList<FileClash>& clashes) {
  if (clashes.isEmpty()) return {};
  const QDir data(dataFolder);
  QStringList lines;
  for (const FileClash& clash : clashes)
    lines << QDir::toNativeSeparators(data.relativeFilePath(clash.from)) + QStringLiteral(" → ") +
                 QDir::toNativeSeparators(data.relativeFilePath(clash.to));
  return QStringLiteral(
             "관리번호는 바꾸었으나 아래 파일은 새 관리번호의 파일이 이미 있어 이름을 바꾸지 않았습니다.\r"
             "두 파일을 확인한 후 정리하십시오.\r\r") +
         lines.join(u'\r');
}

// The base class keeps only a reference to the ledger, so the one jobOfferLedger() returns has to
// outlive this object.
OfferKeyRenaming::OfferKeyRenaming(const QString& dataFolder) : RecordKeyRenaming(jobOfferLedger(), dataFolder) {}

SeekerKeyRenaming::SeekerKeyRenaming(const QString& dataFolder)
    : RecordKeyRenaming(jobSeekerLedger(), dataFolder) {}
