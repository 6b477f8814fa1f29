#include "window/main_record_screens.h"

#include "window/main_commands.h"

// The registers move to the record themselves once they come to the
// program; until then a jump can only bring up the register it names.

void MainRecordScreens::jumpToCompany(QObject*, const QString&, const QString&, const QString&) {
  show(QStringLiteral("TFormCorpMain"));
}

void MainRecordScreens::jumpToSeeker(QObject*, const QString&, const QString&, const QString&) {
  show(QStringLiteral("TFormIKSupMain"));
}

void MainRecordScreens::jumpToOffer(QObject*, const QString&, const QString&, const QString&) {
  show(QStringLiteral("TFormIKCliMain"));
}

void MainRecordScreens::show(const QString& screen) {
  if (m_host.hasScreen(screen)) m_host.showScreen(screen, QString());
}
