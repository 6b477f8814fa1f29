#pragma once

#include <QString>

#include <optional>

// Completing an unapplied deposit by hand: the row of the payment history
// SLCMSP.DBF at record recNo, which must still be the deposit of date and
// sequence (a cancellation shares them with its deposit, so the key alone
// does not tell the rows apart). No bill changes. Failures of the engine
// pass on. User-interface thread only.

struct DepositKey {
  QString dataFolder;
  QString date;      // SLCMSP03 "yyyy.mm.dd"
  QString sequence;  // SLCMSP08
  qint64 recNo = 0;
};

struct DepositEntry {
  QString payerNo;  // SLCMSP02
  qint64 amount = 0;
  QString bank, account, depositor, memo;  // SLCMSP11, 12, 13, 06 (trimmed)
};

// The deposit's fields; none when the row is gone.
std::optional<DepositEntry> readDeposit(const DepositKey& key);

// Marks the deposit applied ("11") with memo as its note, under a record
// lock. False when the row is gone.
bool completeDeposit(const DepositKey& key, const QString& memo);
