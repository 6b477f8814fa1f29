/*
 * Plain integer arithmetic for a ledger row and the balance it leaves.
 */
#include "companies/transactions/transaction_amounts.h"

qint64 vatOfPrice(qint64 price) { return price / 10; }

qint64 transactionAmount(qint64 price, qint64 vat, qint64 quantity) { return quantity * (price + vat); }

qint64 receivableOf(qint64 amount, qint64 deposit) { return amount == 0 ? 0 : amount - deposit; }

qint64 balanceAfter(qint64 balance, qint64 amount, qint64 deposit, qint64 receivable) {
  // With an amount, receivableOf has already taken the deposit off, so subtracting it here again
  // would count it twice.
  return amount == 0 ? balance + receivable - deposit : balance + receivable;
}
