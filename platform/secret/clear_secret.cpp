#include "platform/secret/clear_secret.h"

#include "platform/ini/ini_file.h"
#include "platform/secret/secret_store.h"

namespace {

// No value read from a file holds a line break: it marks a missing key.
const QString kNoClearValue = QStringLiteral("\n");

}  // namespace

void moveClearSecret(const QString& file, const ClearSecret& secret, SecretStore& store, const ClearSecretForm& form) {
  const QString read = ini::readValue(file, secret.section, secret.key, kNoClearValue);
  if (read == kNoClearValue) return;
  const QString kept = form ? form(read) : read;
  if (!kept.isEmpty() && store.value(secret.secretKey, kNoClearValue) == kNoClearValue)
    store.setValue(secret.secretKey, kept);
  ini::removeValue(file, secret.section, secret.key);
}
