/*
 * Connects the invoice book and the e-tax link screen through lookup functions called at the
 * moment of use, so neither side has to exist when the other is wired. A refresh request from the
 * link screen is passed on to the book; a show or cancel request from the book opens the link
 * screen or runs a withdrawal. A cancel first settles the requests still open, then sends its own.
 */
#include "tax/etax/etax_link_wiring.h"

#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "tax/etax/etax_cancel.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_link_screen.h"
#include "tax/etax/etax_sender.h"
#include "tax/invoices/tax_book_screen.h"

QWidget* createTaxLinkScreen(QWidget* owner, std::function<QWidget*()> book) {
  auto* screen = new TFormSLTaxBaro(owner);
  screen->setBookRefresh([book = std::move(book)](bool focusBook) {
    auto* shown = qobject_cast<TFormSLTaxMain*>(book ? book() : nullptr);
    if (!shown || !shown->isVisible()) return;
    shown->RefreshBook();
    if (focusBook) shown->activateWindow();
  });
  return screen;
}

void installTaxLinkServices(TFormSLTaxMain& book, std::function<QWidget*()> linkScreen) {
  // The whole set is read, two receivers are replaced and the set is put back; starting from an
  // empty one would drop the receivers installed elsewhere.
  TaxBookServices services = book.services();
  services.showLink = [linkScreen = std::move(linkScreen)](const TSGSet& settings,
                                                           const TaxBookSelection& selection) {
    if (auto* screen = qobject_cast<TFormSLTaxBaro*>(linkScreen ? linkScreen() : nullptr))
      screen->showFor(settings, selection);
  };
  services.cancelLink = [](const QString& dataFolder, const QString& managementKey) {
    // Every request of the book's invoices left open is settled first (each
    // call waits through awaitPeer itself).
    EtaxLink settling;
    const QStringList settled = settleEtaxRequests(dataFolder, settling);
    EtaxCancelOutcome outcome;
    awaitPeer(QStringLiteral("전자세금계산서의 연동을 취소하는 중입니다... (%1)").arg(managementKey),
              [&](const net::StopFlag& stop) {
                // This link is made inside the wait because the stop flag it needs is handed in
                // only here; outcome is filled by reference and read once awaitPeer has returned.
                EtaxLink link;
                link.setStop(&stop);
                outcome = cancelEtaxRegistration(
                    dataFolder, etaxWithdrawalDocument(dataFolder, managementKey), managementKey, link,
                    [&](const JournalEntry& entry, const EtaxAnswer& answer) {
                      return etaxWithdrawalPlaces(dataFolder, entry.request.key, answer);
                    });
              });
    return TaxLinkCancelResult{outcome.cancelled, outcome.key, outcome.resultText, settled, outcome.refused};
  };
  book.setServices(std::move(services));
}
