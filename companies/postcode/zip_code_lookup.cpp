/*
 * Runs every lookup on a fresh TxZipCode, so nothing carries over between calls. A false result
 * becomes nullopt; otherwise the four texts go into a PostcodeChoice before the local object is
 * destroyed.
 */
#include "companies/postcode/zip_code_lookup.h"

#include "companies/postcode/zip_code.h"

namespace {

PostcodeChoice choiceOf(const TxZipCode& zip) { return {zip.ZipCode, zip.Address, zip.Detail, zip.AreaCode}; }

}  // namespace

std::optional<PostcodeChoice> ZipCodeLookup::SeekZipCode(const QString& postcode, const QString& /*address*/,
                                                         const QString& detail, bool roadName) {
  TxZipCode zip(m_owner);
  if (!zip.SeekZipCode(postcode, detail, roadName)) return std::nullopt;
  return choiceOf(zip);
}

std::optional<PostcodeChoice> ZipCodeLookup::SeekAddress(const QString& word, const QString& detail, bool roadName) {
  TxZipCode zip(m_owner);
  if (!zip.SeekAddress(word, detail, roadName)) return std::nullopt;
  return choiceOf(zip);
}
