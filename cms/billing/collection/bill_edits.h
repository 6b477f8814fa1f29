#pragma once

#include <QList>
#include <QString>
#include <QTime>

// The small edits of one bill of a month (BILL/M<yyyymm>.DBF, the row of a
// payer number and discriminator in order BCMS02) and the month's summary,
// without a window. Each edit returns false, writing nothing, when the bill
// is missing, or, with refusal saying why, while a money request in flight
// carries the bill (inFlightRefusal). Failures of the engine pass on.
// User-interface thread only.

struct BillKeyOf {
  QString dataFolder;     // openerDataFolder()
  QString month;          // "yyyy.mm"
  QString payerNo;        // BCMS02
  QString discriminator;  // BCMS23
};

// The values the adjustment, memo and extra-withdrawal dialogs show.
struct EditedBill {
  qint64 monthly = 0, arrears = 0, due = 0, adjustment = 0;
  QString memo;  // trimmed
};
bool readEditedBill(const BillKeyOf& key, EditedBill& bill);

// BCMS78 := memo, BCMS97 := adjustment, BCMS96 := arrears + monthly +
// adjustment; a due of 0 or less also excludes the bill (BCMS20 "0"). An
// adjustment or a due the bill cannot hold writes nothing: refusal then
// names the amount and its range.
bool saveBillAdjustment(const BillKeyOf& key, qint64 adjustment, const QString& memo, QString& refusal);

// BCMS20 := "0" when excluded from the withdrawal, else "1".
bool saveBillExclusion(const BillKeyOf& key, bool excluded, QString& refusal);

// BCMS78 := memo.
bool saveBillMemo(const BillKeyOf& key, const QString& memo, QString& refusal);

// Adds (replace false) a row after the bill, or rewrites it (replace true,
// refused while a request carries it), as an extra withdrawal of amount:
// the bill's customer, payer, agreed day,
// start month, receipt kind and unique number; planned ("10"), included,
// marked (BCMS32 "1"), a new discriminator now as "hhmmss", method, memo,
// due and adjustment amount. An amount the bill cannot hold writes nothing:
// refusal then names its range.
bool saveExtraWithdrawal(const BillKeyOf& key, const QString& method, bool replace, qint64 amount,
                         const QString& memo, QTime now, QString& refusal);

// Takes an extra withdrawal out of the month: BCMS21 := "99"
// (bill_state::kExtraDeleted).
bool deleteExtraWithdrawal(const BillKeyOf& key, QString& refusal);

// The month summary: the bills that take part (an admitted or changing
// member's bill unless stopped; any member's settled bill), by group, and
// their monthly amounts by agreed day.
struct BillSummaryGroup {
  qint64 count = 0, monthly = 0, arrears = 0, adjustment = 0, due = 0;
};
struct BillMonthSummary {
  BillSummaryGroup done, planned, all;
  // The labels of the agreed days: the first ten days, "기타" for the later
  // ones and "합계" for all, only those holding bills, in that order.
  QStringList dayLabels;
};
// period "yyyymm". A month without a file sums to nothing.
BillMonthSummary summariseBillMonth(const QString& dataFolder, const QString& period);
