#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The collected payments of all members by collection method, read from the
// payment history SLCMSP.DBF in the order of its tag SLCMSP03 (date, then
// customer) and joined with SLCMS.DBF (one seek per customer, kept for the
// pass). Rows are read as they are listed; the table is never loaded
// whole. Failures of the engine pass on. User-interface thread only.

// The range of the auto-transfer tab (SLScope06.INI, section SET): "Y"
// switches a part on.
struct PaymentHistoryRange {
  QString F07, T07;  // months "yyyy.mm"
  QString F03, T03;  // dates "yyyy.mm.dd"
  QString C07 = QStringLiteral("Y"), C03 = QStringLiteral("Y");
  QString C041 = QStringLiteral("Y"), C042 = QStringLiteral("Y"), C043 = QStringLiteral("Y");

  // Whether a row of month, date and state passes.
  bool passes(const QString& month, const QString& date, const QString& state) const;
};

// The range as SLScope06.INI in the LOG folder of dataFolder (shared by
// all PCs) holds it; missing keys take this month, today and "Y". Writing
// creates the folder and the file when missing. Failures of the file pass on.
PaymentHistoryRange readPaymentHistoryRange(const QString& dataFolder, QDate today);
void writePaymentHistoryRange(const QString& dataFolder, const PaymentHistoryRange& range);

struct PaymentHistoryRow {
  qint64 recNo = 0;
  QString customerNo, payerNo, date, state, memo, month, bank, account, holder;  // SLCMSP01..13
  qint64 amount = 0;
  QString uniqueNo;  // SLCMSP91
  QString name, information;  // SLCMS03, SLCMS04; blank without a member
};

// The rows of method ("1" to "4"): states "11" and "12", or those the range
// lets pass when one is given; at most limit rows.
QList<PaymentHistoryRow> loadPaymentHistory(const QString& dataFolder, const QString& method,
                                            const std::optional<PaymentHistoryRange>& range, int limit = 30000);

// The word of a history state; "13" reads "접수" where receipt applies
// (the virtual-account and card tabs), else "기타".
QString paymentHistoryWord(const QString& state, bool receipt);
