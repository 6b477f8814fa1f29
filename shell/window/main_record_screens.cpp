#include "shell/window/main_record_screens.h"

#include "companies/company/company_screen.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "shell/window/main_commands.h"
#include "tax/invoices/tax_search_dialogs.h"

namespace {

// Shows the record screen of name and returns it while it is open; nullptr
// when the program does not carry it or it did not open (its tables failed).
template <class Screen>
Screen* shownScreen(MainCommandHost& host, const QString& name) {
  if (!host.hasScreen(name)) return nullptr;
  host.showScreen(name, QString());
  auto* screen = qobject_cast<Screen*>(host.screenOf(name));
  return screen && screen->isVisible() ? screen : nullptr;
}

}  // namespace

// Each jump brings up the record screen it names and moves it to the
// record.

void MainRecordScreens::jumpToCompany(QObject* sender, const QString& phone, const QString& code,
                                      const QString& note) {
  if (auto* screen = shownScreen<TFormCorpMain>(m_host, QStringLiteral("TFormCorpMain")))
    screen->GoToCompany(sender, phone, code, note);
}

void MainRecordScreens::jumpToSeeker(QObject* sender, const QString& phone, const QString& code,
                                     const QString& note) {
  if (auto* screen = shownScreen<TFormIKSupMain>(m_host, QStringLiteral("TFormIKSupMain")))
    screen->GoToSeeker(qobject_cast<QWidget*>(sender), phone, code, note);
}

void MainRecordScreens::jumpToOffer(QObject* sender, const QString& phone, const QString& code, const QString& note) {
  if (auto* screen = shownScreen<TFormIKCliMain>(m_host, QStringLiteral("TFormIKCliMain")))
    screen->GoToOffer(sender, phone, code, note);
}

std::optional<BusinessRegistration> MainRecordScreens::searchBusiness() {
  TFormSLSaupSeek search(dynamic_cast<QWidget*>(&m_host));
  if (search.exec() != QDialog::Accepted || search.ResultRecNo <= 0) return std::nullopt;
  return search.Results;
}
