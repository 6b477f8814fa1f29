#include "companies/transactions/transaction_ledger.h"

#include "companies/transactions/transaction_amounts.h"
#include "companies/transactions/transaction_entry.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"

namespace {

const QString kNewRowTime = QStringLiteral("99:99");

// Runs work on rows with no filter, then puts the filter back, however
// work ends. The cursor stays where work left it.
template <typename Work>
void withoutFilter(dbf::Table& rows, Work&& work) {
  const QString filter = rows.filter();
  if (filter.isEmpty()) return work();
  rows.setFilter({});
  try {
    work();
  } catch (...) {
    rows.setFilter(filter);
    throw;
  }
  rows.setFilter(filter);
}

// The first key after every key that begins with key: its last character
// counted up ("  1234567C" gives "  1234567D").
QString keyAfter(const QString& key) {
  QString after = key;
  after.back() = QChar(after.back().unicode() + 1);
  return after;
}

}  // namespace

QString TransactionLedger::ownerKey(const QString& ownerNo, const QString& ownerKind) { return ownerNo + ownerKind; }

TransactionLedger::TransactionLedger(dbf::Table& rows, const QString& ownerNo, const QString& ownerKind)
    : m_rows(rows), m_kind(ownerKind), m_key(ownerKey(ownerNo, ownerKind)) {}

QString TransactionLedger::filter() const { return QStringLiteral("SLLST01 = ") + dbf::quoteLiteral(m_key); }

bool TransactionLedger::onOwnRow() const { return isOwn(); }

bool TransactionLedger::isOwn() const {
  return !m_rows.eof() && !m_rows.isDeleted() && m_rows.text(u"SLLST01") == m_key;
}

void TransactionLedger::goFirst() {
  withoutFilter(m_rows, [this] {
    m_rows.seek(m_key);
    if (!isOwn() && !m_rows.eof()) m_rows.go(m_rows.recordCount() + 1);
  });
}

void TransactionLedger::goLast() {
  withoutFilter(m_rows, [this] {
    if (!seekLastTransaction(m_rows, m_key)) m_rows.go(m_rows.recordCount() + 1);
  });
}

void TransactionLedger::recalcBalance() {
  if (!isOwn()) return;
  withoutFilter(m_rows, [this] { recalcFromHere(); });
}

void TransactionLedger::recalcAll() {
  goFirst();
  recalcBalance();
}

void TransactionLedger::recalcFromHere() {
  const qint64 start = m_rows.recNo();
  m_rows.skip(-1);
  qint64 balance = !m_rows.bof() && isOwn() ? transactionMoney(m_rows, u"SLLST07") : 0;
  m_rows.go(start);
  for (; isOwn(); m_rows.skip()) {
    m_rows.lockRecord();
    balance = balanceAfter(balance, transactionMoney(m_rows, u"SLLST04"), transactionMoney(m_rows, u"SLLST06"),
                           transactionMoney(m_rows, u"SLLST05"));
    if (transactionMoney(m_rows, u"SLLST07") != balance) setTransactionMoney(m_rows, u"SLLST07", balance);
    m_rows.unlockRecord();
  }
  m_rows.commit();
  m_rows.go(start);
}

void TransactionLedger::write(const TransactionEntry& entry, bool append) {
  if (append) {
    m_rows.append();
    m_rows.setText(u"SLLST08", kNewRowTime);
  } else {
    m_rows.lockRecord();
  }
  writeTransaction(m_rows, entry, m_key, m_kind);
  m_rows.unlockRecord();
  m_rows.commit();
  recalcBalance();
}

void TransactionLedger::remove() {
  m_rows.lockRecord();
  m_rows.deleteRecord();
  m_rows.unlockRecord();
  m_rows.commit();
  const qint64 deleted = m_rows.recNo();
  withoutFilter(m_rows, [this, deleted] {
    m_rows.skip();
    if (isOwn())
      recalcFromHere();
    else
      m_rows.go(deleted);
  });
}

bool seekLastTransaction(dbf::Table& rows, const QString& key) {
  // The soft seek lands on the first row after the key's rows (or at the
  // end): the row before it is the key's last, when the key has any.
  rows.seek(keyAfter(key));
  rows.skip(-1);
  return !rows.eof() && !rows.bof() && rows.text(u"SLLST01") == key;
}

int rekeyTransactions(dbf::Table& rows, const QString& oldNo, const QString& newNo, const QString& ownerKind) {
  const QString oldKey = TransactionLedger::ownerKey(oldNo, ownerKind);
  const QString newKey = TransactionLedger::ownerKey(newNo, ownerKind);
  int moved = 0;
  // A row re-keyed leaves the old key's range, so the seek finds the next.
  while (rows.seek(oldKey) && rows.text(u"SLLST01") == oldKey) {
    rows.lockRecord();
    rows.setText(u"SLLST01", newKey);
    rows.unlockRecord();
    ++moved;
  }
  rows.commit();
  return moved;
}
