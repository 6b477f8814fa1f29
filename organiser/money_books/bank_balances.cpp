/*
 * Recomputes the bank book's stored balances by walking its rows in date order. The recalculating
 * functions differ in where they start and which rows they take, but each hands its rows to
 * writeBalance, which works from the balance carried in. That balance and the first-row flag live
 * in the walk itself, so rows must be visited in order. Most walks use a cursor opened by
 * inDateOrder; recalcEveryBalance uses the caller's table.
 */
#include "organiser/money_books/bank_balances.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/text/cp949.h"

#include <QHash>
#include <QScopeGuard>

#include <exception>
#include <functional>

namespace {

constexpr int kBankWidth = 20;
const QString kCounted = QStringLiteral("잔액실사");

// The cast cuts a fraction off toward zero.
qint64 bankBalancesAmount(const dbf::Table& table, QStringView field) { return static_cast<qint64>(table.number(field)); }

// Runs walk over book in date order, in the engine's fast mode, and commits.
void walkInDateOrder(dbf::Table& book, const std::function<void(dbf::Table&)>& walk) {
  book.setOrder(book.orderOf(u"SLB01"));
  book.setFastMode(true);
  const auto finish = qScopeGuard([&book] {
    try {
      // An exception in flight means the walk failed, so the row's unfinished change is dropped
      // before the locks are released.
      if (std::uncaught_exceptions() > 0) book.cancel();
      book.unlockAll();
      book.setFastMode(false);
    } catch (const Failure&) {
      // The walk's own failure, on its way out, is the one to report.
    }
  });
  walk(book);
}

// Opens the book in date order on a cursor of its own, runs walk, commits.
void inDateOrder(const QString& dataFolder, const std::function<void(dbf::Table&)>& walk) {
  dbf::Table book;
  xOpenSLBANK(dataFolder, book, true, false);
  walkInDateOrder(book, walk);
}

// The balance of the cursor's row after balance, written when it changes.
qint64 writeBalance(dbf::Table& book, qint64 balance, bool first) {
  const qint64 own = bankBalancesAmount(book, u"SLB11") - bankBalancesAmount(book, u"SLB12");
  // With 1000 carried in, a deposit of 500 and a withdrawal of 200 give 1300; on a first or
  // counted row the same amounts give 300.
  balance = first || book.text(u"SLB02").trimmed() == kCounted ? own : balance + own;
  const int width = book.fields().value(book.fieldIndex(u"SLB13")).width;
  if (!xIntFitsWidth(balance, width))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("잔액이 %1자리를 넘어 계산을 멈추었습니다.\r\r%2 %3 %4\r\r그 앞의 자료까지만 계산되었습니다.")
                      .arg(width)
                      .arg(book.text(u"SLB01").trimmed(), book.text(u"SLB02").trimmed(), book.text(u"SLB03").trimmed()));
  if (bankBalancesAmount(book, u"SLB13") != balance) {
    book.lockRecord();
    book.setNumber(u"SLB13", static_cast<double>(balance));
    book.unlockRecord();
  }
  return balance;
}

// Starts at the cursor's present row, so the caller positions the book first. At the end of the
// book it does nothing.
void walkToEnd(dbf::Table& book, qint64 balance, bool first) {
  for (; !book.eof(); book.skip(), first = false) balance = writeBalance(book, balance, first);
}

}  // namespace

QString bankKey(const QString& bank) {
  const QString cut = cp949::cutToWidth(bank.trimmed(), kBankWidth);
  // The padding is counted in bytes after the cut: a name of three Hangul syllables takes 6 bytes
  // and gets 14 blanks.
  return cut + QString(kBankWidth - xByteLen(cut), u' ');
}

void recalcBankBalances(const QString& dataFolder, const QString& bank) {
  const QString key = bankKey(bank);
  inDateOrder(dataFolder, [&key](dbf::Table& book) {
    qint64 balance = 0;
    bool first = true;
    for (book.goTop(); !book.eof(); book.skip()) {
      // The stored text is compared with its blanks, which is why the key is padded. Skipped rows
      // leave both the balance and the first flag alone.
      if (book.text(u"SLB03") != key) continue;
      balance = writeBalance(book, balance, first);
      first = false;
    }
  });
}

void recalcAllBalancesFrom(const QString& dataFolder, qint64 recNo, const QString& formerDate) {
  inDateOrder(dataFolder, [recNo, &formerDate](dbf::Table& book) {
    book.go(recNo);
    if (book.eof()) book.goBottom();
    // Dates compare as text, which works for "YYYY.MM.DD": a row moved from 2024.03.05 to
    // 2024.03.20 starts the walk at the earlier date.
    if (!book.eof() && !formerDate.trimmed().isEmpty() && formerDate < book.text(u"SLB01")) {
      const bool soft = dbf::Environment::softSeek();
      dbf::Environment::setSoftSeek(true);
      book.seek(formerDate);  // the first row of that date, or of the next one
      dbf::Environment::setSoftSeek(soft);
      if (book.eof()) book.go(recNo);
    }
    // The row before the start supplies the balance to carry on. If there is none, the walk begins
    // at the top with nothing carried in.
    book.skip(-1);
    if (book.bof() || book.eof()) {
      book.goTop();
      walkToEnd(book, 0, true);
      return;
    }
    // Read before the skip, which moves the cursor off this row.
    const qint64 balance = bankBalancesAmount(book, u"SLB13");
    book.skip();
    walkToEnd(book, balance, false);
  });
}

void recalcAllBalances(const QString& dataFolder) {
  inDateOrder(dataFolder, [](dbf::Table& book) {
    book.goTop();
    walkToEnd(book, 0, true);
  });
}

void recalcEveryBalance(dbf::Table& book, bool perBank) {
  // Remembered because the walk sets its own order and ends with fast mode off.
  const int order = book.order();
  const bool fast = book.fastMode();
  walkInDateOrder(book, [perBank](dbf::Table& book) {
    book.goTop();
    if (!perBank) return walkToEnd(book, 0, true);
    struct Running {
      qint64 balance = 0;
      bool first = true;
    };
    QHash<QString, Running> banks;
    for (; !book.eof(); book.skip()) {
      // A bank met for the first time gets a fresh entry, with balance 0 and first set. Deposits
      // of 100 for A, 50 for B and 30 for A thus give 100, 50 and 130.
      Running& bank = banks[book.text(u"SLB03")];
      bank.balance = writeBalance(book, bank.balance, bank.first);
      bank.first = false;
    }
  });
  if (fast) book.setFastMode(true);
  book.setOrder(order);
}
