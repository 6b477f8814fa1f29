/*
 * Reads, writes and deletes consultation rows through a cursor the caller has opened. Numbering
 * and seeking are handed to the shared row-number routines with the tag ILH01. A write either
 * appends a row or changes the one holding the previous number, and both ways go through
 * writeFields, so the search key ILH65 is rebuilt with each save.
 */
#include "placement/history/history_records.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "placement/records/write_guards.h"

namespace {

const QString kNumberTag = QStringLiteral("ILH01");

// The caller must hold the row, appended or locked. ILH02 is not touched here: a change never
// moves a consultation to another owner.
void writeFields(dbf::Table& table, const HistoryEntry& entry) {
  // The number may arrive as typed; stored without its padding it would not match the keys that
  // seeks use.
  table.setText(u"ILH01", historyNumberKey(entry.number));
  table.setText(u"ILH03", entry.date);
  table.setText(u"ILH04", entry.time);
  table.setText(u"ILH05", entry.counsellor);
  table.setText(u"ILH06", entry.method);
  table.setText(u"ILH07", entry.area);
  table.setText(u"ILH21", entry.content[0]);
  table.setText(u"ILH22", entry.content[1]);
  table.setText(u"ILH23", entry.content[2]);
  table.setText(u"ILH65", historySearchKey(entry));
}

void appendEntry(dbf::Table& table, const HistoryEntry& entry, const QString& ownerKey) {
  AppendedRow row(table);
  table.setText(u"ILH02", ownerKey);
  writeFields(table, entry);
  table.commit();
  // Called only after the commit: if anything above throws, the guard still counts the row as
  // unwritten and leaves it deleted.
  row.written();
  table.unlockRecord();
}

}  // namespace

QString historyNumberKey(QStringView typed) { return rowNumberKey(typed); }

QString ownerHistoryFilter(const QString& ownerKey) {
  return QStringLiteral("( ILH02 = %1 ) .and. !deleted()").arg(dbf::quoteLiteral(ownerKey));
}

QString historySearchKey(const HistoryEntry& entry) {
  // Empty lines keep their commas: "A", "" and "B" give "A,,B".
  return entry.content[0].trimmed() + u',' + entry.content[1].trimmed() + u',' + entry.content[2].trimmed();
}

HistoryEntry readHistoryEntry(const dbf::Table& table) {
  const auto trimmed = [&table](QStringView field) { return table.text(field).trimmed(); };
  // The number keeps its blanks, so it can serve as a seek key unchanged.
  return {table.text(u"ILH01"),
          table.text(u"ILH03"),
          table.text(u"ILH04"),
          trimmed(u"ILH05"),
          trimmed(u"ILH06"),
          trimmed(u"ILH07"),
          {trimmed(u"ILH21"), trimmed(u"ILH22"), trimmed(u"ILH23")}};
}

bool seekHistoryNumber(dbf::Table& table, const QString& key) { return seekRowNumber(table, kNumberTag, key); }

ProposedNumber proposeHistoryNumber(dbf::Table& table) { return proposeRowNumber(table, kNumberTag); }

HistoryWrite writeHistoryEntry(dbf::Table& table, const HistoryEntry& entry, const QString& ownerKey,
                               const QString& previous) {
  // An empty or blank previous number means a new row; ownerKey is used only on this path.
  if (previous.trimmed().isEmpty()) {
    appendEntry(table, entry, ownerKey);
    return HistoryWrite::Saved;
  }
  if (!seekHistoryNumber(table, previous)) return HistoryWrite::Vanished;
  // Held until the function returns, so the fields are written and committed under the lock.
  const RowLock lock(table);
  // The lock reads the row again: another user may have deleted it since.
  if (table.isDeleted()) return HistoryWrite::Vanished;
  writeFields(table, entry);
  table.commit();
  return HistoryWrite::Saved;
}

void deleteHistoryRow(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}

// Here the number comes last and the owner key is left out, unlike in the history list's own grid.
QList<dbf::GridColumn> ownerHistoryColumns() {
  return {{QStringLiteral("ILH03"), QStringLiteral("상담일자")}, {QStringLiteral("ILH04"), QStringLiteral("시간")},
          {QStringLiteral("ILH05"), QStringLiteral("상담자")},   {QStringLiteral("ILH06"), QStringLiteral("상담방법")},
          {QStringLiteral("ILH07"), QStringLiteral("상담영역")}, {QStringLiteral("ILH21"), QStringLiteral("상담내용1")},
          {QStringLiteral("ILH22"), QStringLiteral("상담내용2")}, {QStringLiteral("ILH23"), QStringLiteral("상담내용3")},
          {QStringLiteral("ILH01"), QStringLiteral("상담번호"), Qt::AlignRight | Qt::AlignVCenter}};
}
