/*
 * Loads and stores the dialog state under the ledger's key, one value per entry. Reading and
 * writing use the same entry names and tick words, so a change to one side must be made in the
 * other.
 */
#include "placement/search/quick_search_settings.h"

#include "placement/search/quick_search_ledgers.h"
#include "foundation/settings/settings.h"

namespace {

const QString kBlankPlaceholder = QStringLiteral("_");

}  // namespace

// Text that is blank or not a number converts to 0, so "", "0" and "abc" all leave the position
// alone, while " 12 " restores it.
bool QuickSearchState::restoresPosition() const { return count.trimmed().toInt() > 0; }

// Blanks are ignored only when looking for the placeholder; a real query is returned exactly as
// read.
QString QuickSearchState::restoredQuery() const { return query.trimmed() == kBlankPlaceholder ? QString() : query; }

QuickSearchState readQuickSearchState(const QuickSearchLedger& ledger) {
  const QString& key = ledger.dialogKey;
  QuickSearchState state;
  state.button = xFoundRead(key);
  // The ledger's default applies only when SORT is missing. A stored value other than the ticked
  // word counts as unticked: with "1"/"2", a "3" reads as false. Values come back in capitals, so
  // a ticked word must be written in capitals to match.
  state.nameOrder =
      xIniRead(key, QStringLiteral("SORT"), ledger.nameOrderByDefault ? ledger.sortTicked : ledger.sortUnticked) ==
      ledger.sortTicked;
  state.continueSearch = xIniRead(key, QStringLiteral("NEXT"), QStringLiteral("N")) == u"Y";
  state.order = xIniRead(key, QStringLiteral("ORDER"), QStringLiteral("1")).toInt();
  state.query = xIniRead(key, QStringLiteral("QUERY"), QString());
  state.count = xIniRead(key, QStringLiteral("COUNT"), QStringLiteral("0"));
  state.searchText = xIniRead(key, QStringLiteral("SDATA"), QString());
  state.recNo = xIniRead(key, QStringLiteral("RECNO"), QStringLiteral("1")).toLongLong();
  return state;
}

void writeQuickSearchState(const QuickSearchLedger& ledger, const QuickSearchState& state) {
  const QString& key = ledger.dialogKey;
  xIniWrite(key, QStringLiteral("ORDER"), QString::number(state.order));
  xIniWrite(key, QStringLiteral("QUERY"), state.query);
  xIniWrite(key, QStringLiteral("COUNT"), state.count);
  xIniWrite(key, QStringLiteral("SDATA"), state.searchText);
  xIniWrite(key, QStringLiteral("RECNO"), QString::number(state.recNo));
  xFoundWrite(key, state.button);
  xIniWrite(key, QStringLiteral("SORT"), state.nameOrder ? ledger.sortTicked : ledger.sortUnticked);
  xIniWrite(key, QStringLiteral("NEXT"), state.continueSearch ? QStringLiteral("Y") : QStringLiteral("N"));
}
