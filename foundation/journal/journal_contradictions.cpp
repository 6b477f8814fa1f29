#include "foundation/journal/journal_contradictions.h"

#include <QMap>

namespace {

// By service, so the lines come in the same order on every PC.
QMap<QString, DocumentContradictions>& checks() {
  static QMap<QString, DocumentContradictions> registered;
  return registered;
}

}  // namespace

void registerDocumentContradictions(const QString& service, DocumentContradictions check) {
  checks()[service] = std::move(check);
}

QStringList documentContradictions(const QString& dataFolder, RequestJournal& journal, qint64 after) {
  QStringList found;
  for (const DocumentContradictions& check : checks()) found += check(dataFolder, journal, after);
  return found;
}
