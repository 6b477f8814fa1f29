#include "callmark/calls/call_statistics.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"

#include <QString>

int CallCounts::yearTotal() const {
  int total = 0;
  for (int month : monthTotals) total += month;
  return total;
}

CallCounts::Day CallCounts::busiestDay() const {
  Day busiest;
  int most = 0;
  for (int m = 0; m < 12; ++m)
    for (int d = 0; d < 31; ++d)
      if (days[m][d] > most) {
        most = days[m][d];
        busiest = {m, d};
      }
  return busiest;
}

namespace {

// Reads in the engine's fast mode, and puts the log's mode, order and row
// back however the count ends.
class KeptPlace {
 public:
  explicit KeptPlace(dbf::Table& table)
      : m_table(table), m_fastMode(table.fastMode()), m_order(table.order()), m_recNo(table.recNo()) {
    m_table.setFastMode(true);
  }
  ~KeptPlace() {
    try {
      m_table.setOrder(m_order);
      m_table.go(m_recNo);
      m_table.setFastMode(m_fastMode);
    } catch (...) {
      // The count's own failure is the one to report.
    }
  }
  KeptPlace(const KeptPlace&) = delete;
  KeptPlace& operator=(const KeptPlace&) = delete;

 private:
  dbf::Table& m_table;
  bool m_fastMode;
  int m_order;
  qint64 m_recNo;
};

}  // namespace

CallCounts CountCallsOfYear(dbf::Table& callLog, int year, const std::function<bool(qint64)>& stopRequested) {
  CallCounts counts;
  const KeptPlace kept(callLog);
  selectTag(callLog, QStringLiteral("CIDDATE"));
  const QString yearText = QString::number(year);
  if (!callLog.seek(yearText)) return counts;
  // No number a call log holds, so the first call always counts.
  QString previous = QStringLiteral("xxxxxx");
  qint64 read = 0;
  for (; !callLog.eof(); callLog.skip()) {
    const QString date = callLog.text(u"CIDDATE");
    if (!date.startsWith(yearText)) break;
    const QString number = callLog.text(u"CIDTELE");
    if (number != previous) {
      previous = number;
      bool monthOk = false, dayOk = false;
      const int month = date.mid(5, 2).toInt(&monthOk);
      const int day = date.mid(8, 2).toInt(&dayOk);
      if (monthOk && dayOk && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        ++counts.days[month - 1][day - 1];
        ++counts.monthTotals[month - 1];
      }
    }
    if (stopRequested && stopRequested(++read)) break;
  }
  return counts;
}

namespace {

// The position of the first row whose key starts at or after key (the
// engine's seek is soft); one past the last row when there is none.
qint64 positionFrom(dbf::Table& callLog, const QString& key) {
  callLog.seek(key);
  return callLog.eof() ? callLog.visibleCount() + 1 : callLog.position();
}

}  // namespace

qint64 RowsOfYear(dbf::Table& callLog, int year) {
  const KeptPlace kept(callLog);
  selectTag(callLog, QStringLiteral("CIDDATE"));
  return positionFrom(callLog, QString::number(year + 1)) - positionFrom(callLog, QString::number(year));
}
