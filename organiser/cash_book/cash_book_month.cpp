#include "organiser/cash_book/cash_book_month.h"

#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <cmath>

#include <exception>

namespace {

const QString kDayOrder = QStringLiteral("SLB01");

int widthOf(const dbf::Table& table, QStringView field) {
  return table.fields().value(table.fieldIndex(field)).width;
}

qint64 amountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

// Walks from the cursor to the end of the month in day order, each balance
// the one before plus the entry's income less its expense; an entry whose
// balance is already right is not written again.
void writeBalancesFrom(dbf::Table& table, qint64 balance) {
  const int width = widthOf(table, u"SLB13");
  for (; !table.eof(); table.skip()) {
    balance += amountOf(table, u"SLB11") - amountOf(table, u"SLB12");
    if (!xIntFitsWidth(balance, width))
      throw Failure(Failure::Kind::InvalidArgument,
                    QStringLiteral("잔액이 %1자리를 넘어 계산을 멈추었습니다.\r\r%2일 / %3\r\r그 앞의 자료까지만 계산되었습니다.")
                        .arg(width)
                        .arg(table.text(u"SLB01").trimmed(), table.text(u"SLB02").trimmed()));
    if (amountOf(table, u"SLB13") == balance) continue;
    table.lockRecord();
    table.setNumber(u"SLB13", static_cast<double>(balance));
    table.unlockRecord();
  }
}

// Runs walk in day order and fast mode; afterwards the table has its order
// again and the cursor its row, whether walk succeeded or not.
template <typename Walk>
void inDayOrder(dbf::Table& table, Walk walk) {
  const int order = table.order();
  const qint64 recNo = table.eof() ? 0 : table.recNo();
  table.setOrder(table.orderOf(kDayOrder));
  table.setFastMode(true);
  const auto restore = qScopeGuard([&table, order, recNo] {
    try {
      if (std::uncaught_exceptions() > 0) table.cancel();
      table.unlockAll();
      table.setFastMode(false);
      table.setOrder(order);
      if (recNo > 0) table.go(recNo); else table.goBottom();
    } catch (const Failure&) {
      // The walk's own failure, on its way out, is the one to report.
    }
  });
  walk();
}

}  // namespace

QString CoinMonth::period() const { return QString::number(year * 100 + month); }

CoinMonth CoinMonth::previous() const { return month <= 1 ? CoinMonth{year - 1, 12} : CoinMonth{year, month - 1}; }

CoinMonth CoinMonth::next() const { return month >= 12 ? CoinMonth{year + 1, 1} : CoinMonth{year, month + 1}; }

QString coinMonthFile(const QString& dataFolder, CoinMonth month) {
  return dataFolder + QStringLiteral("/COIN/DB") + month.period() + QStringLiteral(".DBF");
}

void widenCoinMonth(const QString& dataFolder, CoinMonth month) {
  const QString path = fs::resolveCase(coinMonthFile(dataFolder, month));
  if (!QFileInfo::exists(path)) return;
  static const TableLayout layout = periodTableLayouts().front();  // the cash book's months come first
  dbf::Table table;
  table.setFolder(QFileInfo(path).path());
  table.setTableName(QFileInfo(path).fileName());
  table.setExclusive(true);
  try {
    table.open();
  } catch (const Failure& failure) {
    // Open elsewhere (or on read-only media): the month keeps its fields
    // for now, and a balance past them stops the save with its message.
    if (failure.kind() == Failure::Kind::Busy || failure.kind() == Failure::Kind::IoError) return;
    throw;
  }
  for (const dbf::FieldDef& wanted : layout.fields) {
    const int index = table.fieldIndex(wanted.name);
    if (index < 0) continue;
    const dbf::FieldDef held = table.fields().value(index);
    if (held.type == wanted.type && (held.type == 'N' || held.type == 'C') && held.width < wanted.width)
      table.widenField(wanted.name, wanted.width);
  }
}

void openCoinMonth(const QString& dataFolder, dbf::Table& table, CoinMonth month) {
  widenCoinMonth(dataFolder, month);
  // Another PC may hold the month alone for the moment it takes to widen it.
  constexpr int kTries = 10;
  for (int attempt = 1;; ++attempt) {
    try {
      xOpenCoinDB(dataFolder, table, true, false, month.period());
      return;
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::Busy || attempt == kTries) throw;
      QThread::msleep(100);
    }
  }
}

void recalcCoinFromCurrent(dbf::Table& table, const QString& formerDay) {
  inDayOrder(table, [&table, &formerDay] {
    if (table.eof()) table.goBottom();
    const QString earlierDay = formerDay.trimmed().isEmpty() ? QString() : coinDay(formerDay);
    if (!table.eof() && !earlierDay.isEmpty() && earlierDay < table.text(u"SLB01")) {
      table.goTop();
      while (!table.eof() && table.text(u"SLB01") < earlierDay) table.skip();
    }
    table.skip(-1);
    qint64 balance = 0;
    if (table.bof() || table.eof()) {
      table.goTop();
    } else {
      balance = amountOf(table, u"SLB13");
      table.skip();
    }
    writeBalancesFrom(table, balance);
  });
}

void recalcCoinMonth(dbf::Table& table) {
  inDayOrder(table, [&table] {
    table.goTop();
    writeBalancesFrom(table, 0);
  });
}

qint64 coinAmountLimit(QStringView field) {
  static const TableLayout layout = periodTableLayouts().front();  // the cash book's months come first
  return field == u"SLB11" || field == u"SLB12" || field == u"SLB14" ? amountFieldLimit(layout, field, 0, false) : 0;
}

QString coinAmountThatDoesNotFit(const dbf::Table& table, const CoinEntry& entry) {
  const std::pair<QStringView, const qint64*> amounts[] = {
      {u"SLB11", &entry.income}, {u"SLB12", &entry.expense}, {u"SLB14", &entry.vatAmount}};
  const QString names[] = {QStringLiteral("수입액"), QStringLiteral("지출액"), QStringLiteral("부가세")};
  for (int i = 0; i < 3; ++i)
    if (!xIntFitsWidth(*amounts[i].second, widthOf(table, amounts[i].first))) return names[i];
  return {};
}

void writeCoinEntry(dbf::Table& table, const CoinEntry& entry) {
  if (!table.isRecordLocked()) table.lockRecord();
  const auto unlock = qScopeGuard([&table] {
    // A row a failure interrupted is dropped unwritten: writing it again
    // on the way out could only fail again.
    if (std::uncaught_exceptions() > 0) table.abandon();
  });
  table.setText(u"SLB01", coinDay(entry.day));
  table.setText(u"SLB02", entry.item);
  table.setText(u"SLB03", entry.remark);
  table.setText(u"SLB04", entry.other);
  table.setText(u"SLB05", entry.vat ? QStringLiteral("VAT") : QString());
  table.setNumber(u"SLB11", static_cast<double>(entry.income));
  table.setNumber(u"SLB12", static_cast<double>(entry.expense));
  table.setNumber(u"SLB14", static_cast<double>(entry.vatAmount));
  table.setText(u"SLB09", entry.note);
  table.unlockRecord();
  table.commit();
}

qint64 coinVatOf(bool vatIncluded, qint64 income, qint64 expense) {
  if (!vatIncluded) return 0;
  return xVatOf(expense <= 0 ? income : expense);
}

QString coinKindOf(const QString& expenseText) {
  return expenseText.trimmed() > QStringLiteral("0") ? QStringLiteral("지출") : QStringLiteral("수입");
}

QString coinDay(const QString& day) { return day.trimmed().rightJustified(2, u'0'); }

CoinEntry coinEntryOf(const dbf::Table& table) {
  return {.day = table.text(u"SLB01"),
          .item = table.text(u"SLB02").trimmed(),
          .remark = table.text(u"SLB03").trimmed(),
          .other = table.text(u"SLB04").trimmed(),
          .vat = table.text(u"SLB05").trimmed() == u"VAT",
          .income = amountOf(table, u"SLB11"),
          .expense = amountOf(table, u"SLB12"),
          .vatAmount = amountOf(table, u"SLB14"),
          .note = table.text(u"SLB09")};
}

void seekCoinDay(dbf::Table& table, const QString& day) {
  table.setOrder(table.orderOf(kDayOrder));
  const QString wanted = coinDay(day);
  for (table.goTop(); !table.eof() && table.text(u"SLB01") < wanted;) table.skip();
}
