/*
 * Turns records of the payment history into the rows, totals and cell texts of the deposit grids.
 * A loader opens a DepositReader, walks its history table, tests the record the walk stands on and
 * lets row() copy it together with its member and its notice status. Seeks go to the member and
 * notice tables, which are separate from history, so they do not disturb the walk. The cell
 * functions work from the finished rows alone, and their column order has to agree with the
 * headings and column numbers of the screen.
 */
#include "cms/billing/deposits/deposit_lists.h"

#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

#include <QHash>

namespace {

using namespace Qt::StringLiterals;

// Index keys are built from fields at their full width, so a value is filled up with blanks to the
// width the table itself declares. A shorter key would put the next part of a compound key at the
// wrong offset.
QString padded(const dbf::Table& table, QStringView field, const QString& value) {
  return xPadRight(value, table.fields().at(table.fieldIndex(field)).width);
}

// Tests the record history stands on and moves nothing, so it can be called at each step of a
// walk.
bool isDeposit(const dbf::Table& history, QStringView state) {
  return fieldText(history, u"SLCMSP51") == u"2" && fieldText(history, u"SLCMSP04") == state;
}

struct DepositListsMember {
  QString agreedDay, memberNo, name, information, recipient, mobile;
};

// The tables one list reads: the history, the members by unique id (one
// seek per id, kept for the pass) and the notice log.
class DepositReader {
 public:
  // The orders are chosen here once because memberOf and noticeLogged seek without setting one. A
  // seek under another order would compare the key with the wrong field.
  explicit DepositReader(const QString& dataFolder) {
    xOpenSLCMSP(dataFolder, history, false, false);
    xOpenSLCMS(dataFolder, m_members, false, false);
    m_members.setOrder(m_members.orderOf(u"SLCMS91"));
    xOpenSLTRANS(dataFolder, m_notices, false, false);
    m_notices.setOrder(m_notices.orderOf(u"SLTR02"));
  }

  // Copies the current history record, so it must be called while the walk still stands on the
  // wanted one. The id is read before the member is looked up, and the state, date and sequence
  // before the notice is, because those lookups take their keys from the row.
  DepositRow row() {
    DepositRow row;
    row.recNo = history.recNo();
    row.customerNo = fieldText(history, u"SLCMSP01");
    row.payerNo = fieldText(history, u"SLCMSP02");
    row.date = fieldText(history, u"SLCMSP03");
    row.state = fieldText(history, u"SLCMSP04");
    row.memo = fieldText(history, u"SLCMSP06");
    row.month = fieldText(history, u"SLCMSP07");
    row.sequence = fieldText(history, u"SLCMSP08");
    row.bank = fieldText(history, u"SLCMSP11");
    row.account = fieldText(history, u"SLCMSP12");
    row.depositor = fieldText(history, u"SLCMSP13");
    row.amount = qint64(history.number(u"SLCMSP05"));
    row.uniqueId = fieldText(history, u"SLCMSP91");
    const DepositListsMember& member = memberOf(row.uniqueId);
    row.agreedDay = member.agreedDay;
    row.memberNo = member.memberNo;
    row.name = member.name;
    row.information = member.information;
    row.recipient = member.recipient;
    row.mobile = member.mobile;
    // The state is tested first, so a deposit in a state that gets no confirmation costs no seek
    // in the notice log.
    row.noticeDue = bill_state::isPaid(row.state) && !noticeLogged(row);
    return row;
  }

  dbf::Table history;

 private:
  // The result refers into the hash and holds only until the next insert, which may move the
  // entries. row() therefore copies the fields out at once. An id that finds no member is kept
  // too, as a blank entry, so its next deposit does not seek again.
  const DepositListsMember& memberOf(const QString& uniqueId) {
    auto found = m_seen.find(uniqueId);
    if (found != m_seen.end()) return *found;
    DepositListsMember member;
    // A deposit without an id belongs to no member.
    if (!uniqueId.trimmed().isEmpty() && m_members.seek(padded(m_members, u"SLCMS91", uniqueId)))
      member = {fieldText(m_members, u"SLCMS06"), fieldText(m_members, u"SLCMS01"), fieldText(m_members, u"SLCMS03"),
                fieldText(m_members, u"SLCMS04"), fieldText(m_members, u"SLCMS52"), fieldText(m_members, u"SLCMS53")};
    return *m_seen.insert(uniqueId, member);
  }

  // The deposit's confirmation notice (kind "11") is in the log under its
  // id, date and sequence.
  bool noticeLogged(const DepositRow& row) {
    // The parts must stand in this order and at full width, with the kind last, to form one key of
    // the tag. sendDepositNotices logs under the same kind, which is how a sent notice stops being
    // due at the next load.
    return m_notices.seek(padded(m_notices, u"SLTR02", row.uniqueId) + padded(m_notices, u"SLTR11", row.date) +
                          padded(m_notices, u"SLTR12", row.sequence) + u"11"_s);
  }

  dbf::Table m_members;
  dbf::Table m_notices;
  QHash<QString, DepositListsMember> m_seen;
};

// The total is taken before the row is moved away. A stopped deposit of 20,000 after another of
// 50,000 leaves a total of 30,000, while its own row keeps the positive amount.
void add(DepositList& list, DepositRow row) {
  list.total += row.state == bill_state::kStopped ? -row.amount : row.amount;
  list.rows.append(std::move(row));
}

QString depositListsAmountText(qint64 amount) { return xFormatMask(QString::number(amount), u"99,999,999"); }

// Columns 0 to 9, alike in both tabs.
QStringList depositCells(const DepositRow& row, int number) {
  return {xPadLeft(QString::number(number), 5), row.date,      row.sequence.trimmed(), depositStateWord(row.state),
          depositListsAmountText(row.amount),               row.memo,      row.bank,               row.account,
          row.depositor,                        row.month};
}

}  // namespace

// Goes through the table in its natural order and picks the month by comparing text, so the dates
// must be written as "yyyy.mm.dd".
DepositList loadAppliedDeposits(const QString& dataFolder, const QString& month, int limit) {
  DepositReader reader(dataFolder);
  DepositList list;
  // Both bounds lie outside the real days and are compared strictly. For "2024.05" they are
  // "2024.05.00" and "2024.05.32", so the 1st and the 31st are inside and "2024.06.01" is not.
  const QString after = month + u".00"_s;
  const QString before = month + u".32"_s;
  reader.history.goTop();
  reader.history.walk([&] {
    if (!isDeposit(reader.history, bill_state::kWithdrawn)) return true;
    const QString date = fieldText(reader.history, u"SLCMSP03");
    if (date > after && date < before) add(list, reader.row());
    // Returning false ends the walk. The limit counts listed rows, not records read, and the total
    // then covers just the rows listed.
    return list.rows.size() < limit;
  });
  return list;
}

DepositList loadUnappliedDeposits(const QString& dataFolder, int limit) {
  DepositReader reader(dataFolder);
  // The order must be set before goTop, so that the walk begins at the first record of the tag.
  // When the limit cuts the list, the earliest deposits are the ones kept.
  reader.history.setOrder(reader.history.orderOf(u"SLCMSP08"));
  DepositList list;
  reader.history.goTop();
  reader.history.walk([&] {
    if (isDeposit(reader.history, bill_state::kReceived)) add(list, reader.row());
    return list.rows.size() < limit;
  });
  return list;
}

// Opens the history alone, since counting needs neither members nor notices. It uses the same test
// as loadUnappliedDeposits but no limit, so the count can exceed the number of rows the grid
// lists.
int countUnappliedDeposits(const QString& dataFolder) {
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, false, false);
  int count = 0;
  history.goTop();
  history.walk([&] {
    if (isDeposit(history, bill_state::kReceived)) ++count;
    return true;
  });
  return count;
}

QString depositStateWord(const QString& state) {
  if (state == bill_state::kWithdrawn) return u"완료"_s;
  if (state == bill_state::kCollected) return u"수금"_s;
  if (state == bill_state::kStopped) return u"취소"_s;
  if (state == bill_state::kReceived) return u"입금"_s;
  return u"기타"_s;
}

// The ten common cells are followed by ten more. The empty one is column 14, where the screen puts
// its check box, so inserting a cell before it means changing that column number too.
QStringList appliedDepositCells(const DepositRow& row, int number) {
  return depositCells(row, number) + QStringList{u' ' + row.agreedDay, row.memberNo, row.name, row.information,
                                                 QString(), row.recipient, row.mobile, row.payerNo, row.uniqueId,
                                                 QString::number(row.recNo)};
}

QStringList unappliedDepositCells(const DepositRow& row, int number) {
  return depositCells(row, number) + QStringList{row.memberNo, row.name, row.information, row.payerNo, row.uniqueId,
                                                 QString::number(row.recNo)};
}

// The total goes under the amounts, column 4 in both tabs. The other cells stay empty, and columns
// must be at least 5 for the two assignments to be in range.
QStringList depositFooterCells(qint64 total, int columns) {
  QStringList cells(columns);
  cells[1] = u"합계"_s;
  cells[4] = depositListsAmountText(total);
  return cells;
}

// The comparison respects case, and an empty key matches every row because each string contains
// the empty one.
bool depositRowMatches(const DepositRow& row, const QString& key) {
  return row.name.contains(key) || row.information.contains(key) || row.depositor.contains(key) ||
         row.memberNo.contains(key);
}
