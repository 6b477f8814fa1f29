/*
 * Finds, locks and writes rows of the day, member and history tables for the approval exchanges.
 * The seek functions leave the cursor on the row they report, and the take functions build on
 * them, appending a row when the seek finds none. A taken row stays locked until writeRow fills,
 * commits and unlocks it, so the two belong together. The cursor and the index order belong to the
 * table passed in, so a later seek on the same table moves both away from the row found before.
 */
#include "cms/members/approval/approval_tables.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"

#include <QDateTime>

namespace approval {

namespace {

const QString kHistoryKeyTail = QStringLiteral("000000");

}  // namespace

void openDay(const QString& dataFolder, const QString& date, dbf::Table& day, bool rebuild) {
  xOpenDocMem(dataFolder, day, true, rebuild, compactDate(date));
  day.setOrder(day.orderOf(u"DMem02"));
}

QList<qint64> rowsInOrder(dbf::Table& table) {
  QList<qint64> rows;
  for (table.goTop(); !table.eof(); table.skip()) rows.append(table.recNo());
  return rows;
}

// Expects the order openDay sets: a payer's rows then stand together, and the first row of another
// payer ends the walk. wanted reads the row at the cursor. A blank payer finds nothing.
bool seekDayRow(dbf::Table& day, const QString& payer, const std::function<bool()>& wanted) {
  const QString key = payer.trimmed();
  if (key.isEmpty()) return false;
  for (bool more = day.seek(xPadRight(key, 11)); more && !day.eof(); day.skip()) {
    if (day.text(u"DMEM02").trimmed() != key) return false;
    if (wanted()) return true;
  }
  return false;
}

bool seekMember(dbf::Table& members, const QString& field, const QString& value) {
  const QString key = value.trimmed();
  if (key.isEmpty()) return false;
  members.setOrder(members.orderOf(field));
  // Customer numbers are keyed right-aligned: "123" is sought padded on the left to ten
  // characters. The trimmed comparison after the seek turns down a row that does not hold exactly
  // this value.
  const QString stored = field == u"SLCMS01" ? xPadLeft(key, 10) : key;
  return members.seek(stored) && members.text(field).trimmed() == key;
}

bool seekHistory(dbf::Table& history, const QString& payer, const QString& date, bool openOnly) {
  history.setOrder(history.orderOf(u"SLCMSP02"));
  // The key is fixed in width, 11 + 10 + 6 characters, so a short payer must be padded or the date
  // would start too early. The date itself is compared untrimmed and must come without blanks
  // around it.
  const QString key = xPadRight(payer.trimmed(), 11) + xPadRight(date, 10) + kHistoryKeyTail;
  for (bool more = history.seek(key); more && !history.eof(); history.skip()) {
    if (history.text(u"SLCMSP02").trimmed() != payer.trimmed() || history.text(u"SLCMSP03").trimmed() != date ||
        history.text(u"SLCMSP08").trimmed() != kHistoryKeyTail)
      return false;
    if (!openOnly || history.text(u"SLCMSP04") != kApproved) return true;
  }
  return false;
}

// The second seek looks for a row other than "21": rows "21" and "23" together give false. When
// the answer is true, that seek has failed, so callers must seek again before reading the row.
bool historyShowsApproval(dbf::Table& history, const QString& payer, const QString& date) {
  return seekHistory(history, payer, date, false) && !seekHistory(history, payer, date, true);
}

void takeHistory(dbf::Table& history, const QString& payer, const QString& date) {
  if (seekHistory(history, payer, date, true)) {
    history.lockRecord();
    return;
  }
  // Reached also when the date has only approved rows: the new row then stands beside them.
  history.append();
  history.setText(u"SLCMSP02", payer.trimmed());
  history.setText(u"SLCMSP03", date);
  history.setText(u"SLCMSP08", kHistoryKeyTail);
}

bool seekRequestDay(dbf::Table& requests, const QString& date) {
  requests.setOrder(requests.orderOf(u"SLCMSH01"));
  return requests.seek(date) && requests.text(u"SLCMSH01").trimmed() == date;
}

void takeRequestDay(dbf::Table& requests, const QString& date) {
  if (seekRequestDay(requests, date)) {
    requests.lockRecord();
    return;
  }
  requests.append();
  requests.setText(u"SLCMSH01", date);
}

void writeRow(dbf::Table& table, const std::function<void()>& fill) {
  // A row from takeHistory or takeRequestDay is already locked; one reached by a plain seek is
  // locked here.
  if (!table.isRecordLocked()) table.lockRecord();
  fill();
  table.commit();
  table.unlockRecord();
}

void deleteRow(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
}

QString minuteNow() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

QString compactDate(const QString& date) {
  QString compact = date.trimmed();
  return compact.remove(u'.');
}

QString plannedState(const QString& kind, bool sent) { return kind.trimmed() + (sent ? u'2' : u'1'); }

QString unsentState(const QString& state) { return isSentState(state) ? state.left(1) + u'1' : state; }

bool isPlannedState(const QString& state) { return state == u"N1" || state == u"U1" || state == u"D1"; }

bool isSentState(const QString& state) { return state == u"N2" || state == u"U2" || state == u"D2"; }

}  // namespace approval
