#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbf {
class Table;
}

// The two cross-company views of the transactions ledger, as rows of text
// for their grids (first column the sequence number, last the record
// number): the outstanding balance of every company and the transactions
// of all companies in a date range. Amounts are shown whole, however many
// digits they have. Failures of the engine throw Failure.
// User-interface thread only.

// The most rows either view lists.
inline constexpr int kCrossCompanyRowLimit = 1000;

// The column titles of the company balances, 18 of them.
QStringList companyBalanceTitles();
// The column titles of the period list, 26 of them.
QStringList periodListTitles();

// The companies whose last transaction of owner kind ownerKind leaves a
// balance other than 0, in company number order: number, name, the last
// row's date and its stored balance, the company's contacts and address,
// and the company's record number in SLC.DBF. companies: SLC.DBF in the
// order of tag SLM05; ledger: SLLST.DBF in the order of tag SLLST01,
// without a filter (each company's last row is found with one seek). The
// walk stops once limit companies are listed; both cursors end anywhere.
QList<QStringList> companyBalanceRows(dbf::Table& companies, dbf::Table& ledger, const QString& ownerKind,
                                      int limit = kCrossCompanyRowLimit);

// The company transactions (owner kind "C") dated from first to last
// ("YYYY.MM.DD", both included), in date order: the row's fields, its
// company's name, contacts and address (blank when the company is
// missing), and its record number in SLLST.DBF. ledger: SLLST.DBF in the
// order of tag SLLST02; companies: SLC.DBF in the order of tag SLM05. At
// most limit rows.
QList<QStringList> periodTransactionRows(dbf::Table& ledger, dbf::Table& companies, const QString& first,
                                         const QString& last, int limit = kCrossCompanyRowLimit);

// The two views over the tables of dataFolder: each opens its own cursors
// on SLC.DBF and SLLST.DBF through their openers (normal commit level),
// lists and closes them. Failure when a table cannot be opened.
QList<QStringList> listCompanyBalances(const QString& dataFolder, const QString& ownerKind);
QList<QStringList> listPeriodTransactions(const QString& dataFolder, const QString& first, const QString& last);
