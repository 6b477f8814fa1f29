#include "cms/billing/restored_money_documents.h"

#include "cms/members/approval/bank_held_requests.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "office/backup/restored_documents.h"

namespace {

using namespace Qt::StringLiterals;

// The step of a service whose documents keep the code of what they went out
// under: those of an identity the folder never used are named.
RestoredDocumentsStep neverUsedStep(const QString& service) {
  return [service](const QString& dataFolder) { return neverUsedFinding(codesNeverUsed(dataFolder, service)); };
}

}  // namespace

void registerRestoredMoneyDocuments() {
  for (const QString& service : {u"CARD"_s, u"CASH"_s, u"ETAX"_s, u"VIRT"_s})
    registerRestoredDocumentsStep(requestServiceWord(service), neverUsedStep(service));
  registerRestoredDocumentsStep(requestServiceWord(u"BANK"_s), restoredBankMembers);
}
