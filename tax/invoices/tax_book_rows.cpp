/*
 * Answers whether the document under the header cursor may be deleted or edited, as a message to
 * show or an empty text, and carries out the delete and the record of a link cancel. Both refusals
 * ask first about a request in flight and only then read the state in SLTAX29. Nothing here looks
 * a document up by number, so the caller has to place the header cursor first.
 */
#include "tax/invoices/tax_book_rows.h"

#include "foundation/journal/document_marks.h"
#include "foundation/audit/audit_log.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "tax/etax/etax_requests.h"
#include "tax/invoices/tax_amounts.h"

namespace {

// Why the document at the cursor may not change while a request to the
// e-tax service carries it (document_marks.h), or empty.
QString taxInFlight(const dbf::Table& headers) {
  return inFlightRefusal(headers, etaxRowDocument(headers.text(u"SLTAX01")));
}

}  // namespace

QString taxDeleteRefusal(const dbf::Table& headers) {
  if (const QString inFlight = taxInFlight(headers); !inFlight.isEmpty()) return inFlight;
  const QString state = headers.text(u"SLTAX29").trimmed();
  if (state == QStringView(kTaxLinkedState))
    return QStringLiteral("전자세금계산서로 연동완료된 자료는 삭제할 수 없습니다.\r\r"
                          "마우스 우측버튼의 [1. 연동취소]로 연동을 취소한 후 삭제하세요.");
  if (state == u"수정예정" || state == u"발행완료")
    return QStringLiteral("전자세금계산서 서비스에 %1 자료는 삭제할 수 없습니다.\r\r"
                          "먼저 전자세금계산서 서비스에서 취소한 후 삭제하세요.")
        .arg(state == u"발행완료" ? QStringLiteral("발행된") : QStringLiteral("등록된"));
  return QString();
}

// Unlike the delete, a registered but not issued document passes: of the states only "발행완료"
// refuses.
QString taxEditRefusal(const dbf::Table& headers) {
  if (const QString inFlight = taxInFlight(headers); !inFlight.isEmpty()) return inFlight;
  if (headers.text(u"SLTAX29").trimmed() != u"발행완료") return QString();
  return QStringLiteral("전자세금계산서 서비스에 발행된 자료는 수정할 수 없습니다.\r\r"
                        "먼저 전자세금계산서 서비스에서 취소하거나 수정세금계산서를 발행하세요.");
}

void deleteTaxDocument(dbf::Table& headers, dbf::Table& lines, dbf::Table& audit) {
  // Read before the delete, since the line keys below are still built from it.
  const QString number = headers.text(u"SLTAX01");
  xLogEvent(QStringLiteral("SLTAX"), QStringLiteral("삭제"), number, QString(), audit);
  {
    RowLock lock(headers);
    headers.deleteRecord();
  }
  headers.commit();
  lines.setOrder(lines.orderOf(u"SLTAXB01"));
  for (const QString& code : taxLineCodes()) {
    // Codes without a line are skipped, so gaps do not end the search early.
    if (!lines.seek(number + code)) continue;
    {
      RowLock lock(lines);
      lines.deleteRecord();
    }
    lines.commit();
  }
}

void recordTaxLinkCancel(dbf::Table& headers, bool cancelled, const QString& resultText) {
  RowLock lock(headers);
  setTextKeepingMark(headers, u"SLTAX27", resultText);
  // A failed cancel leaves the state alone, so the row still counts as linked and can be cancelled
  // again.
  if (cancelled) headers.setText(u"SLTAX29", u"연동취소");
  headers.commit();
}
