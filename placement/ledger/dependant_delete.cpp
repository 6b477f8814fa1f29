#include "placement/ledger/dependant_delete.h"

#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

namespace {

FamilyPurgeHook& installedHook() {
  static FamilyPurgeHook hook;
  return hook;
}

// The rows of one owner in one table, whose tag of the same name as its key
// field starts with that field. Opened when made, so the cascade has every
// table in hand before its first delete.
class OwnerRows {
 public:
  // belongs, when given, picks the owner's rows among those of the key.
  OwnerRows(TableOpener open, const QString& dataFolder, const QString& tag, const QString& key,
            std::function<bool(const dbf::Table&)> belongs = {})
      : m_table(std::make_unique<dbf::Table>()), m_field(tag), m_key(key), m_belongs(std::move(belongs)) {
    open(dataFolder, *m_table, false, false);
    selectTag(*m_table, tag);
  }

  // Flags every live row whose key field holds the owner key exactly, one
  // row at a time under its lock, committed before moving on. Rows of a
  // longer key that merely begins with the owner key stand among them in
  // the tag's order and are passed over.
  void deleteAll() {
    dbf::Table& table = *m_table;
    if (!table.seek(m_key)) return;
    for (; !table.eof() && table.text(m_field).startsWith(m_key); table.skip()) {
      if (!fieldHolds(table, m_field, m_key) || (m_belongs && !m_belongs(table))) continue;
      table.lockRecord();
      table.deleteRecord();
      table.unlockRecord();
      table.commit();
    }
  }

 private:
  std::unique_ptr<dbf::Table> m_table;
  QString m_field;
  QString m_key;
  std::function<bool(const dbf::Table&)> m_belongs;
};

struct Owner {
  QString prefix;              // of the dependants' keys: "M" or "Y"
  QStringList anniversaryKeys; // prefixes of the owner's anniversaries: "M", or "Y" and the offer screen's "T"
  QString picturePrefix;       // of the picture file's name: "M" or "MY"
};

void removePicture(const QString& dataFolder, const QString& name) {
  const QString path =
      fs::resolveCase(fs::pathInFolder(dataFolder + QStringLiteral("/Image"), name, QStringLiteral("코드")));
  QFile picture(path);
  if (picture.exists() && !picture.remove())
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("그림 파일 %1 을(를) 지울 수 없습니다: %2").arg(path, picture.errorString()));
}

void deleteDependants(const Owner& owner, const QString& code, bool withRegistrations) {
  const QString folder = openerDataFolder();
  const QString stored = storedCode(code);
  const QString ownerKey = owner.prefix + stored;

  OwnerRows documents(xOpenSLDOC, folder, QStringLiteral("SLDOC01"), ownerKey);
  OwnerRows history(xOpenILH, folder, QStringLiteral("ILH02"), ownerKey);
  std::optional<OwnerRows> registrations;
  if (withRegistrations)
    registrations.emplace(xOpenASDOC, folder, QStringLiteral("ASDOC01"), stored, isOfferRegistration);
  const FamilyPurgeHook& hook = installedHook();
  QList<FamilyPurge> purges;
  for (const QString& prefix : owner.anniversaryKeys)
    purges.append(hook ? hook(folder, prefix + stored) : defaultFamilyPurge(folder, prefix + stored));

  documents.deleteAll();
  removePicture(folder, owner.picturePrefix + stored.trimmed() + QStringLiteral(".OLE"));
  for (const FamilyPurge& purge : purges) purge();
  history.deleteAll();
  if (registrations) registrations->deleteAll();
}

}  // namespace

void DeleteSeekerDependants(const QString& code) {
  deleteDependants({QStringLiteral("M"), {QStringLiteral("M")}, QStringLiteral("M")}, code, false);
}

void DeleteOfferDependants(const QString& code) {
  deleteDependants({QStringLiteral("Y"), {QStringLiteral("Y"), QStringLiteral("T")}, QStringLiteral("MY")}, code, true);
}

void setFamilyPurgeHook(FamilyPurgeHook hook) { installedHook() = std::move(hook); }

FamilyPurge defaultFamilyPurge(const QString& dataFolder, const QString& ownerKey) {
  auto anniversaries = std::make_shared<OwnerRows>(xOpenSLMS, dataFolder, QStringLiteral("SLMS01"), ownerKey);
  auto family = std::make_shared<OwnerRows>(xOpenSLFAM, dataFolder, QStringLiteral("SLFAM01"), ownerKey);
  return [anniversaries, family] {
    anniversaries->deleteAll();
    family->deleteAll();
  };
}
