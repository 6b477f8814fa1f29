#include "window/main_record_screens.h"

#include "offers/offer_screen.h"
#include "seekers/seeker_screen.h"
#include "views/editor_windows.h"
#include "window/main_commands.h"

// The job-offer and job-seeker screens move to the record; the other
// registers will once they come to the program, until then a jump only
// brings up the register it names.

void MainRecordScreens::jumpToCompany(QObject*, const QString&, const QString&, const QString&) {
  show(QStringLiteral("TFormCorpMain"));
}

void MainRecordScreens::jumpToSeeker(QObject* sender, const QString& phone, const QString& code,
                                     const QString& note) {
  show(QStringLiteral("TFormIKSupMain"));
  if (TFormIKSupMain* screen = TFormIKSupMain::instance(); screen && screen->isVisible())
    screen->GoToSeeker(qobject_cast<QWidget*>(sender), phone, code, note);
}

void MainRecordScreens::jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) {
  const QString name = QStringLiteral("TFormIKCliMain");
  show(name);
  if (auto* offers = qobject_cast<TFormIKCliMain*>(findOpenEditor(name))) offers->GoToOffer(sender, phone, code, note);
}

void MainRecordScreens::show(const QString& screen) {
  if (m_host.hasScreen(screen)) m_host.showScreen(screen, QString());
}
