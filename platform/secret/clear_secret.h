#pragma once

#include <QString>

#include <functional>

class SecretStore;

// Earlier versions kept some passwords, keys and identifiers in clear in
// the settings files. Reading settings takes such a value out of the file:
// it goes into the secret store only while the store holds nothing of its
// own under that name, so a value found in a file (which may have come from
// another PC or an archive) never replaces one the store keeps. The key
// leaves the file either way.

struct ClearSecret {
  QString section;
  QString key;        // the key of the file
  QString secretKey;  // the name in the store
};

// How a value read from the file is kept in the store; empty: as read. A
// value that turns empty (blank, or a mark of "none") is not kept.
using ClearSecretForm = std::function<QString(const QString& read)>;

// Moves secret out of file into store as said above. A missing file or key
// changes nothing. Throws Failure(IoError) when the file cannot be read or
// written or the store cannot keep the value; the file keeps the key until
// the store has taken it.
void moveClearSecret(const QString& file, const ClearSecret& secret, SecretStore& store,
                     const ClearSecretForm& form = {});
