/*
 * Keeps the supplier's fields whole in the data folder's identity list and finds them again by a
 * request's identity. Writing and reading share one field order, that of etaxSupplierFields: the
 * marker word, then COMP to JONG, which etaxSupplierWentOut picks out by position.
 * useEtaxSupplierWentOut changes only the settings object it is given.
 */
#include "tax/etax/supplier_sent.h"

#include "foundation/journal/folder_identity.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_settings.h"

namespace {

using namespace Qt::StringLiterals;

// The first field names what the fields are.
const QString kSupplierWord = u"supplier"_s;
// The marker word and six supplier fields; a field added to etaxSupplierFields must be counted
// here and read in etaxSupplierWentOut.
constexpr qsizetype kSupplierFields = 7;

}  // namespace

QStringList etaxSupplierFields(const EtaxSettings& settings) {
  return {kSupplierWord, settings.COMP, settings.NAME, settings.ADDR1, settings.ADDR2, settings.UP, settings.JONG};
}

void keepEtaxSupplier(const QString& dataFolder, const EtaxSettings& settings) {
  keepWholePart(dataFolder, etaxServiceName(), u"C"_s, etaxSupplierFields(settings));
}

std::optional<EtaxSupplier> etaxSupplierWentOut(const QString& dataFolder, const QString& identity) {
  if (identity.isEmpty()) return std::nullopt;
  const std::optional<FolderIdentity> folder = readFolderIdentity(dataFolder);
  if (!folder) return std::nullopt;
  const std::optional<QStringList> fields = folder->wholeOf(etaxServiceName(), identity, u"C"_s);
  // The size test also keeps the positions read below in range.
  if (!fields || fields->size() != kSupplierFields || fields->first() != kSupplierWord) return std::nullopt;
  return EtaxSupplier{fields->at(1), fields->at(2), fields->at(3), fields->at(4), fields->at(5), fields->at(6)};
}

void useEtaxSupplierWentOut(const QString& dataFolder, const QString& identity, EtaxSettings& settings) {
  const std::optional<EtaxSupplier> went = etaxSupplierWentOut(dataFolder, identity);
  if (!went) return;
  settings.COMP = went->COMP;
  settings.NAME = went->NAME;
  settings.ADDR1 = went->ADDR1;
  settings.ADDR2 = went->ADDR2;
  settings.UP = went->UP;
  settings.JONG = went->JONG;
}
