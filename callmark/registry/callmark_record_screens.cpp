/*
 * Carries out a jump in two steps over the registry: the register is shown by its class name, then
 * cast to its own type and told which record to go to. The names below are the registry's keys, so
 * they must match the class names in callmark_screen_entries.cpp.
 */
#include "callmark/registry/callmark_record_screens.h"

#include "callmark/registry/callmark_screen_registry.h"

#include "companies/company/company_screen.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"

namespace {

const QString kCompanies = QStringLiteral("TFormCorpMain");
const QString kSeekers = QStringLiteral("TFormIKSupMain");
const QString kOffers = QStringLiteral("TFormIKCliMain");

}  // namespace

// Each register moves to the record itself, keeping the call key as its
// caller note.

bool CallmarkRecordScreens::carriesAny() const {
  return m_screens.has(kCompanies) || m_screens.has(kSeekers) || m_screens.has(kOffers);
}

void CallmarkRecordScreens::jumpToCompany(QObject* sender, const QString& phone, const QString& code,
                                          const QString& note) {
  m_screens.show(kCompanies);
  // The cast gives null for a screen that was not created, so a jump to a missing register ends
  // here without effect.
  if (auto* screen = qobject_cast<TFormCorpMain*>(m_screens.screen(kCompanies)))
    screen->GoToCompany(sender, phone, code, note);
}

void CallmarkRecordScreens::jumpToSeeker(QObject* sender, const QString& phone, const QString& code,
                                         const QString& note) {
  m_screens.show(kSeekers);
  // GoToSeeker takes a widget: a sender that is none reaches it as null.
  if (auto* screen = qobject_cast<TFormIKSupMain*>(m_screens.screen(kSeekers)))
    screen->GoToSeeker(qobject_cast<QWidget*>(sender), phone, code, note);
}

void CallmarkRecordScreens::jumpToOffer(QObject* sender, const QString& phone, const QString& code,
                                        const QString& note) {
  m_screens.show(kOffers);
  if (auto* screen = qobject_cast<TFormIKCliMain*>(m_screens.screen(kOffers)))
    screen->GoToOffer(sender, phone, code, note);
}
