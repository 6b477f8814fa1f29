#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The virtual-account deposits of the payment history SLCMSP.DBF (rows of
// method "2"), as the deposit screen lists them: the applied deposits of a
// month (state "11", natural order) and every deposit not applied yet
// (state "13", tag SLCMSP08: date, then sequence), each joined with its
// member found by unique id (SLCMS91). Failures of the engine pass on.
// User-interface thread only.

// The grids list at most this many rows.
inline constexpr int kDepositListLimit = 2000;

struct DepositRow {
  qint64 recNo = 0;
  QString customerNo, payerNo, date, state, memo, month, sequence, bank, account, depositor;  // SLCMSP01..13
  qint64 amount = 0;                                                                       // SLCMSP05
  QString uniqueId;                                                                        // SLCMSP91
  // The member's SLCMS06, SLCMS01, SLCMS03, SLCMS04, SLCMS52, SLCMS53;
  // blank without a member.
  QString agreedDay, memberNo, name, information, recipient, mobile;
  // Applied ("11") or collected ("12") and its confirmation notice not
  // logged yet in SLTRANS.DBF.
  bool noticeDue = false;
};

struct DepositList {
  QList<DepositRow> rows;
  qint64 total = 0;  // the amounts listed, those of state "16" counted negative
};

// The applied deposits dated inside month ("yyyy.mm").
DepositList loadAppliedDeposits(const QString& dataFolder, const QString& month, int limit = kDepositListLimit);
// The deposits not applied yet, of any month.
DepositList loadUnappliedDeposits(const QString& dataFolder, int limit = kDepositListLimit);
// How many deposits are not applied yet (all of them, however many).
int countUnappliedDeposits(const QString& dataFolder);

// The word of a deposit state.
QString depositStateWord(const QString& state);

// The cells of a row of the applied tab (20 columns, the notice column
// blank; its check box is the grid's) and of the unapplied tab (16), with
// number the row's place from 1; and the footer row of each.
QStringList appliedDepositCells(const DepositRow& row, int number);
QStringList unappliedDepositCells(const DepositRow& row, int number);
QStringList depositFooterCells(qint64 total, int columns);

// Whether key (collectionSearchKey) occurs in the row's name, customer
// information, depositor or customer number.
bool depositRowMatches(const DepositRow& row, const QString& key);
