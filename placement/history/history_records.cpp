#include "history/history_records.h"

#include "agency/record_keys.h"
#include "dbf/expression.h"
#include "dbf/table.h"
#include "routines/number_routines.h"
#include "routines/text_routines.h"

#include "failure.h"

namespace {

const QString kNumberTag = QStringLiteral("ILH01");

// Selects order ILH01 for its life and puts the order it found back.
class NumberOrder {
 public:
  explicit NumberOrder(dbf::Table& table) : m_table(table), m_order(table.order()) { selectTag(table, kNumberTag); }
  ~NumberOrder() { m_table.setOrder(m_order); }
  NumberOrder(const NumberOrder&) = delete;
  NumberOrder& operator=(const NumberOrder&) = delete;

 private:
  dbf::Table& m_table;
  int m_order;
};

bool numberTaken(dbf::Table& table, const QString& number) {
  return table.seek(historyNumberKey(number)) && !table.isDeleted();
}

void writeFields(dbf::Table& table, const HistoryEntry& entry) {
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

// Runs write; when it throws, runs undo before the failure goes on. A
// failure of undo itself is dropped: the first one is the one to report.
template <typename Write, typename Undo>
void undoingOnFailure(Write write, Undo undo) {
  try {
    write();
  } catch (...) {
    try {
      undo();
    } catch (const Failure&) {
    }
    throw;
  }
}

void appendEntry(dbf::Table& table, const HistoryEntry& entry, const QString& ownerKey) {
  table.append();
  // A row that could not be filled is not left behind blank.
  undoingOnFailure(
      [&] {
        table.setText(u"ILH02", ownerKey);
        writeFields(table, entry);
        table.commit();
      },
      [&table] {
        table.cancel();
        table.deleteRecord();
        table.unlockRecord();
      });
  table.unlockRecord();
}

}  // namespace

QString historyNumberKey(QStringView typed) { return xPadLeft(typed.trimmed(), kHistoryNumberWidth); }

QString ownerHistoryFilter(const QString& ownerKey) {
  return QStringLiteral("( ILH02 = %1 ) .and. !deleted()").arg(dbf::quoteLiteral(ownerKey));
}

QString historySearchKey(const HistoryEntry& entry) {
  return entry.content[0].trimmed() + u',' + entry.content[1].trimmed() + u',' + entry.content[2].trimmed();
}

HistoryEntry readHistoryEntry(const dbf::Table& table) {
  const auto trimmed = [&table](QStringView field) { return table.text(field).trimmed(); };
  return {table.text(u"ILH01"),
          table.text(u"ILH03"),
          table.text(u"ILH04"),
          trimmed(u"ILH05"),
          trimmed(u"ILH06"),
          trimmed(u"ILH07"),
          {trimmed(u"ILH21"), trimmed(u"ILH22"), trimmed(u"ILH23")}};
}

bool seekHistoryNumber(dbf::Table& table, const QString& key) {
  const NumberOrder order(table);
  return numberTaken(table, key);
}

ProposedHistoryNumber proposeHistoryNumber(dbf::Table& table) {
  const NumberOrder order(table);
  table.goBottom();
  ProposedHistoryNumber proposed{xNextCode(table.eof() ? QStringLiteral("0") : table.text(kNumberTag))};
  for (int tries = 1; numberTaken(table, proposed.number); ++tries) {
    if (tries == kHistoryNumberTries) {
      proposed.exhausted = true;
      break;
    }
    proposed.number = xNextCode(proposed.number);
  }
  return proposed;
}

HistoryWrite writeHistoryEntry(dbf::Table& table, const HistoryEntry& entry, const QString& ownerKey,
                               const QString& previous) {
  if (previous.trimmed().isEmpty()) {
    appendEntry(table, entry, ownerKey);
    return HistoryWrite::Saved;
  }
  if (!seekHistoryNumber(table, previous)) return HistoryWrite::Vanished;
  table.lockRecord();
  // The lock reads the row again: another user may have deleted it since.
  if (table.isDeleted()) {
    table.unlockRecord();
    return HistoryWrite::Vanished;
  }
  undoingOnFailure(
      [&] {
        writeFields(table, entry);
        table.commit();
      },
      [&table] {
        table.cancel();
        table.unlockRecord();
      });
  table.unlockRecord();
  return HistoryWrite::Saved;
}

void deleteHistoryRow(dbf::Table& table) {
  table.lockRecord();
  table.deleteRecord();
  table.unlockRecord();
  table.commit();
}
