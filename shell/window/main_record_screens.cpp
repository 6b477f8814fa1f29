#include "shell/window/main_record_screens.h"

#include "companies/company/company_screen.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "placement/views/editor_windows.h"
#include "shell/window/main_commands.h"
#include "tax/invoices/tax_search_dialogs.h"

// Each jump brings up the record screen it names and moves it to the
// record.

void MainRecordScreens::jumpToCompany(QObject* sender, const QString& phone, const QString& code,
                                      const QString& note) {
  const QString name = QStringLiteral("TFormCorpMain");
  show(name);
  if (auto* companies = qobject_cast<TFormCorpMain*>(m_host.screenOf(name)))
    companies->GoToCompany(sender, phone, code, note);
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

std::optional<BusinessRegistration> MainRecordScreens::searchBusiness() {
  TFormSLSaupSeek search(dynamic_cast<QWidget*>(&m_host));
  if (search.exec() != QDialog::Accepted || search.ResultRecNo <= 0) return std::nullopt;
  return search.Results;
}

void MainRecordScreens::show(const QString& screen) {
  if (m_host.hasScreen(screen)) m_host.showScreen(screen, QString());
}
