#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct EtaxSettings;

// The supplier an invoice went out as, whole. The identity a request goes
// out under (etaxRequestIdentity) keeps the supplier only as a fingerprint
// ("C"); the data folder's list (SLFOLDER.ID, folder_identity.h) keeps it
// whole beside it, written before the request leaves, so an invoice found
// from its code (sent_under.h) names the supplier it went out as in its
// prints and updates, whatever the office's settings say since. An
// identity whose supplier the list does not keep whole (an invoice of an
// earlier version) names the office's of now. File errors throw Failure.

// The supplier as an invoice names it: its name, representative, address,
// business type and item, as the settings hold them.
struct EtaxSupplier {
  QString COMP, NAME, ADDR1, ADDR2, UP, JONG;
};

// What the "C" part of an identity fingerprints, field by field (joined by
// '|' it is the part's value).
QStringList etaxSupplierFields(const EtaxSettings& settings);

// Keeps the supplier of settings whole in dataFolder's list, unless it is
// kept already. Failure(IoError) when the list would pass its ceiling.
void keepEtaxSupplier(const QString& dataFolder, const EtaxSettings& settings);

// The supplier identity (etaxRequestIdentity's text) named; none when it
// names none or dataFolder's list does not keep it whole.
std::optional<EtaxSupplier> etaxSupplierWentOut(const QString& dataFolder, const QString& identity);

// Puts the supplier identity named into settings, where it is known;
// otherwise settings keep the office's of now.
void useEtaxSupplierWentOut(const QString& dataFolder, const QString& identity, EtaxSettings& settings);
