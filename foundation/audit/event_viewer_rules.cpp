/*
 * Builds the filter text for an export's period and carries out a restore on the log's current
 * row. The restore itself is done by the host's function; the code here checks the row, holds its
 * lock and records the outcome.
 */
#include "foundation/audit/event_viewer_rules.h"

#include "platform/dbf/expression.h"

namespace {

const QString kDateField = QStringLiteral("SLEVENT01");

QString compare(const QString& op, const QString& value) {
  return QStringList{kDateField, op, dbf::quoteLiteral(value)}.join(u' ');
}

}  // namespace

QString eventPeriodFilter(int scopeMode, const QString& from, const QString& to) {
  switch (scopeMode) {
    case 0:
      return {};
    case 1:
      return compare(QStringLiteral("=="), from);
    case 2:
      // Bounds that no real day reaches take in the whole month: "2024.03" gives above
      // "2024.03.00" and below "2024.03.32", so "2024.03.01" to "2024.03.31" match.
      return compare(QStringLiteral(">"), from + QStringLiteral(".00")) + QStringLiteral(" .AND. ") +
             compare(QStringLiteral("<"), from + QStringLiteral(".32"));
    default:
      return compare(QStringLiteral(">="), from) + QStringLiteral(" .AND. ") + compare(QStringLiteral("<="), to);
  }
}

EventRestore restoreDeletedRecord(dbf::Table& log, const EventRestorer& restorer) {
  if (log.text(u"SLEVENT04").trimmed() != u"삭제") return EventRestore::NotADeletion;
  const QString kind = log.text(u"SLEVENT03").trimmed();
  if (kind == u"CRD") return EventRestore::Unsupported;
  log.lockRecord();
  bool restored = false;
  try {
    // With no restorer installed the test stops at its first half, and the row is marked as
    // failed.
    restored = restorer && restorer(log.text(u"SLEVENT05"), kind);
    log.setText(u"SLEVENT06", restored ? QStringLiteral("복구성공") : QStringLiteral("복구실패"));
    log.unlockRecord();
  } catch (...) {
    // The pending change is dropped before the lock is released, so the row keeps its old text.
    log.cancel();
    log.unlockRecord();
    throw;
  }
  log.commit();
  log.skip();
  return restored ? EventRestore::Restored : EventRestore::Failed;
}
