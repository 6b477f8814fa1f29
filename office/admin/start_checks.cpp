#include "office/admin/start_checks.h"

#include "office/backup/folder_users.h"
#include "office/backup/restore_recovery.h"
#include "platform/failure.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/catalogue_open.h"

#include <QCoreApplication>

QStringList runThisPcsStartChecks() {
  try {
    SecretStore(perPcSettingsFolder()).keepFilePrivate();
  } catch (const Failure& failure) {
    return {failure.text()};
  }
  return {};
}

QStringList runStartChecks() {
  QStringList messages = runThisPcsStartChecks();
  try {
    const QString dataFolder = openerDataFolder();
    if (const QString settled = settleCutShortRestore(dataFolder); !settled.isEmpty()) messages.append(settled);
    // Not checked: a program the folder cannot mark still runs, and a
    // restore then names only the tables it finds held.
    markFolderUse(dataFolder, QCoreApplication::applicationName());
  } catch (const Failure& failure) {
    messages.append(failure.text());  // the data folder's setting could not be read
  }
  return messages;
}
