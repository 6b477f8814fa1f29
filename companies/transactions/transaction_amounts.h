#pragma once

#include <QtGlobal>

// The arithmetic of a ledger row: what the record panel fills in from the
// price, VAT and quantity typed, and how a row moves the company's running
// receivable balance. Whole won in 64 bits; thread-safe.

// The VAT of a unit price: a tenth of it, truncated toward zero (a price
// of 15 gives 1, -15 gives -1).
qint64 vatOfPrice(qint64 price);

// The amount of a row: quantity x (price + VAT).
qint64 transactionAmount(qint64 price, qint64 vat, qint64 quantity);

// What a row leaves owed, as Enter in the deposit edit fills it: amount -
// deposit, or 0 for a row without an amount.
qint64 receivableOf(qint64 amount, qint64 deposit);

// The running balance after a row, from the balance before it: a
// payment-only row (no amount) lowers it by its deposit and adds its
// receivable; any other row adds its receivable. A company's first row
// starts from 0 like every other, so a first payment lowers the balance.
qint64 balanceAfter(qint64 balance, qint64 amount, qint64 deposit, qint64 receivable);
