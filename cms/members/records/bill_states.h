#pragma once

#include <QAnyStringView>
#include <QString>

// The states of a month's bill (BCMS21). The payment history (SLCMSP04)
// books a payment under the state its bill took: "11" withdrawn, "12"
// collected, "15" failed, "16" a card charge cancelled; "13" is a deposit
// received and not yet applied to a bill.
namespace bill_state {

inline const QString kPlanned = QStringLiteral("10");    // to withdraw
inline const QString kWithdrawn = QStringLiteral("11");  // withdrawal completed
inline const QString kCollected = QStringLiteral("12");
inline const QString kReceived = QStringLiteral("13");   // submitted to the bank, or a deposit not yet applied
inline const QString kCancelled = QStringLiteral("14");  // a deposit cancelled
inline const QString kFailed = QStringLiteral("15");     // failed: may be withdrawn again
inline const QString kStopped = QStringLiteral("16");    // stopped; in the history, a card charge cancelled
inline const QString kOnHold = QStringLiteral("17");
inline const QString kCarried = QStringLiteral("18");    // carried over into the next month's bill
inline const QString kPrevious = QStringLiteral("19");   // the previous month's bill pending
inline const QString kExtraDeleted = QStringLiteral("99");  // an extra withdrawal taken out of the month

// The paid rule: whether a bill in state has been paid (withdrawn or
// collected), and whether a history event of that code (SLCMSP04) is a
// payment, the only events that count into a member's total paid (a
// raw field's bytes too, as a table walk reads them).
inline bool isPaid(QAnyStringView state) { return state == kWithdrawn || state == kCollected; }

}  // namespace bill_state
