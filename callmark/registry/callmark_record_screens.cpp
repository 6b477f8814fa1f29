#include "registry/callmark_record_screens.h"

#include "registry/callmark_screen_registry.h"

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

void CallmarkRecordScreens::jumpToSeeker(QObject*, const QString&, const QString&, const QString&) {
  m_screens.show(kSeekers);
}

void CallmarkRecordScreens::jumpToOffer(QObject*, const QString&, const QString&, const QString&) {
  m_screens.show(kOffers);
}
