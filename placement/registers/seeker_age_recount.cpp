#include "placement/registers/seeker_age_recount.h"

#include "platform/dbf/table.h"
#include "placement/records/birth_dates.h"
#include "placement/records/write_guards.h"
#include "foundation/settings/session_rights.h"

namespace {

const QString kBirthDate = QStringLiteral("ILM04");
const QString kAge = QStringLiteral("ILM07");

// Puts the cursor's order, filter and fast mode back when the walk ends,
// however it ends.
class WalkInNaturalOrder {
 public:
  explicit WalkInNaturalOrder(dbf::Table& table)
      : m_table(table), m_order(table.order()), m_filter(table.filter()) {
    m_table.setFilter(QString());
    m_table.setOrder(0);
    m_table.setFastMode(true);
  }
  ~WalkInNaturalOrder() {
    try {
      m_table.setFastMode(false);
      m_table.setFilter(m_filter);
      m_table.setOrder(m_order);
      m_table.goBottom();
    } catch (...) {
      // A destructor cannot report; the failure in flight (or the next
      // command's) is the one the user sees.
    }
  }
  WalkInNaturalOrder(const WalkInNaturalOrder&) = delete;
  WalkInNaturalOrder& operator=(const WalkInNaturalOrder&) = delete;

 private:
  dbf::Table& m_table;
  int m_order;
  QString m_filter;
};

QString storedAge(const QString& age, int width) { return age.leftJustified(width, u' '); }

}  // namespace

AgeRecountOutcome recountSeekerAges(dbf::Table& seekers, const QDate& today, const AgeRecountProgress& progress) {
  AgeRecountOutcome outcome;
  if (!xCanChange()) return outcome;
  const int ageWidth = seekers.fields().at(seekers.fieldIndex(kAge)).width;
  const WalkInNaturalOrder walk(seekers);
  const qint64 rows = seekers.recordCount();
  outcome.end = AgeRecountEnd::Finished;
  for (seekers.goTop(); !seekers.eof(); seekers.skip()) {
    if (progress && !progress(outcome.seen, rows)) {
      outcome.end = AgeRecountEnd::Stopped;
      break;
    }
    ++outcome.seen;
    const QString age = ageByDays(seekers.text(kBirthDate), today);
    if (age.isEmpty() || seekers.text(kAge) == storedAge(age, ageWidth)) continue;
    const RowLock lock(seekers);  // reads the row again: another PC may have changed the birth date
    const QString current = ageByDays(seekers.text(kBirthDate), today);
    if (current.isEmpty() || seekers.text(kAge) == storedAge(current, ageWidth)) continue;
    seekers.setText(kAge, current);
    ++outcome.rewritten;
  }
  return outcome;
}
