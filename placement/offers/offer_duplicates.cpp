/*
 * Looks for existing offers that a new one may duplicate. The list dialog and the telephone count
 * share one filter, so they search the same key field in the same way, while the name test seeks
 * in an index order instead.
 */
#include "placement/offers/offer_duplicates.h"

#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "placement/search/quick_search.h"

namespace {

const QString kKeyField = QStringLiteral("SLM55");
constexpr qsizetype kShortestTestedPhone = 7;

const SearchStep& namePhoneStep() {
  static const SearchStep step{{kKeyField}, true};
  return step;
}

}  // namespace

QString duplicateSeekText(const QString& value) {
  QString text = value;
  text.remove(u' ');
  text.remove(u'-');
  return text;
}

QString offerDuplicateFilter(const QString& value) {
  return QuickSearch::containsFilter(QuickSearch::preparedText(value, namePhoneStep()), namePhoneStep().fields, {});
}

bool offerNameTaken(const QString& dataFolder, const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  dbf::Table offers;
  xOpenILY(dataFolder, offers, false, false);
  offers.setOrder(offers.orderOf(u"ILY03"));
  return offers.seek(name) && !offers.isDeleted();
}

qint64 offerPhoneMatches(const QString& dataFolder, const QString& phone) {
  // The length is taken before blanks and hyphens go: "02-1234" has 7 characters and is tested,
  // although only six digits are searched for.
  if (phone.size() < kShortestTestedPhone) return 0;
  dbf::Table offers;
  xOpenILY(dataFolder, offers, false, false);
  offers.setFilter(offerDuplicateFilter(phone) + QStringLiteral(" .and. !deleted()"));
  return offers.visibleCount();
}
