#include "callmark/registry/callmark_record_screens.h"

#include "callmark/registry/callmark_screen_registry.h"

#include "placement/seekers/seeker_screen.h"

namespace {

const QString kCompanies = QStringLiteral("TFormCorpMain");
const QString kSeekers = QStringLiteral("TFormIKSupMain");
const QString kOffers = QStringLiteral("TFormIKCliMain");

}  // namespace

// The registers move to the record themselves once their modules come to
// the program (each keeping the call key as its caller note); until then a
// jump can only bring up the register it names.

bool CallmarkRecordScreens::carriesAny() const {
  return m_screens.has(kCompanies) || m_screens.has(kSeekers) || m_screens.has(kOffers);
}

void CallmarkRecordScreens::jumpToCompany(QObject*, const QString&, const QString&, const QString&) {
  m_screens.show(kCompanies);
}

void CallmarkRecordScreens::jumpToSeeker(QObject* sender, const QString& phone, const QString& code,
                                         const QString& note) {
  m_screens.show(kSeekers);
  if (auto* screen = qobject_cast<TFormIKSupMain*>(m_screens.screen(kSeekers)))
    screen->GoToSeeker(qobject_cast<QWidget*>(sender), phone, code, note);
}

void CallmarkRecordScreens::jumpToOffer(QObject*, const QString&, const QString&, const QString&) {
  m_screens.show(kOffers);
}
