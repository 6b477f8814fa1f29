/*
 * Runs the registered checks on a data folder in key order, turning a thrown Failure into text so
 * the checks after it still run.
 */
#include "office/backup/restore_lacked_documents.h"

#include "platform/failure.h"

#include <QMap>

namespace {

QMap<QString, LackedDocumentsCheck>& checks() {
  // Built on the first call, so a check registered during static initialisation finds the map
  // ready.
  static QMap<QString, LackedDocumentsCheck> registered;
  return registered;
}

}  // namespace

void registerLackedDocumentsCheck(const QString& what, LackedDocumentsCheck check) {
  checks().insert(what, std::move(check));
}

QList<LackedDocuments> lackedDocuments(const QString& dataFolder) {
  QList<LackedDocuments> lacked;
  for (auto it = checks().cbegin(); it != checks().cend(); ++it) {
    LackedDocuments found{it.key(), {}, {}};
    try {
      found.names = it.value()(dataFolder);
    } catch (const Failure& failure) {
      found.failure = failure.text();
    }
    if (!found.names.isEmpty() || !found.failure.isEmpty()) lacked.append(found);
  }
  return lacked;
}
