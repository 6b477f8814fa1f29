#pragma once

#include "cms/billing/bills/bill_row.h"

#include <QString>

// The rules of the month build for one collection method ("1" auto-transfer,
// "2" virtual account, "3" credit card, "4" cash and other), on rows and
// members held in memory: bill_build.h walks the tables and applies them.
// Stateless and thread-safe.

// A member of SLCMS.DBF as the build reads it; accountState is the state
// of the method being built (SLCMS21, SLCMS61, SLCMS71 or SLCMS81). Texts
// without trailing blanks. A missing member (found false) counts as method
// "9", last month "9999.99", no cap and nothing collected.
struct BillMember {
  bool found = false;
  QString SLCMS01, SLCMS02, SLCMS06, SLCMS23, SLCMS31, SLCMS32 = QStringLiteral("9999.99"),
                                                   SLCMS51 = QStringLiteral("9"), SLCMS91, accountState;
  qint64 SLCMS07 = 0, SLCMS15 = 0, SLCMS16 = 0;
};

// The member field that holds the account state of method: "SLCMS21",
// "SLCMS61", "SLCMS71", or "SLCMS81" for "4".
QString billAccountStateField(const QString& method);

// Whether the first pass takes the member at all: its admission rule under
// the collection mode cmsMode ([SERVER] CMS), and its bill's currentState
// ("xx" when it has none) outside the method's first-pass skip set.
bool admitsMember(const QString& method, const QString& cmsMode, const QString& currentState,
                  const QString& accountState);

// First pass, on the member's regular bill whose state was currentState
// (read before the bill was made, "10" for a bill just made): the member's
// texts and amount unless the state protects them, the previous-month
// state ("13" turns the bill to "19", a bill in "19" returns to "10"), the
// arrears unless the bill is paid, and the due amount. refreshAmount: the
// month shown is not earlier than today's, so the monthly amount follows
// the member's.
void applyMemberToBill(BillRow& bill, const QString& method, const QString& currentState,
                       const QString& previousState, qint64 arrears, const BillMember& member, bool refreshAmount);

// The arrears the first pass writes into the member (SLCMS13) in the
// current month, for its bill in currentState after applyMemberToBill:
// 0 when paid by withdrawal, the rest when collected ("12"), the due when
// failed, else the due when arrearsMode is "2", otherwise arrears.
qint64 memberArrears(const QString& currentState, const BillRow& bill, qint64 arrears, const QString& arrearsMode);

// Second pass, on one row of the month whose method is method (regular or
// extra) and its member: the method rule, the account rule, the start
// month and then the cap, the last month and the amount, for shownMonth
// ("yyyy.mm").
void applyBillRules(BillRow& bill, const QString& method, const BillMember& member, const QString& shownMonth);
