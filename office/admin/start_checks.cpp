#include "office/admin/start_checks.h"

#include "office/backup/restore_recovery.h"
#include "platform/failure.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"

QStringList runStartChecks() {
  QStringList messages;
  try {
    SecretStore(perPcSettingsFolder()).keepFilePrivate();
  } catch (const Failure& failure) {
    messages.append(failure.text());
  }
  try {
    if (const QString settled = settleCutShortRestore(openerDataFolder()); !settled.isEmpty())
      messages.append(settled);
  } catch (const Failure& failure) {
    messages.append(failure.text());  // the data folder's setting could not be read
  }
  return messages;
}
