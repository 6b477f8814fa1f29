#include "tax/invoices/tax_renumbering.h"

#include "foundation/journal/document_marks.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/record_keys.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/etax/etax_requests.h"

#include <QHash>
#include <QSet>
#include <QScopeGuard>

namespace {

constexpr int kMaxWidth = 10;

// 10^width - 1 is below count, computed without overflow.
bool tooFewDigits(int width, qint64 count) {
  if (width < 0) return count > 0;
  qint64 power = 1;
  for (int i = 0; i < width; ++i) {
    if (power > count) return false;
    power *= 10;
  }
  return power - 1 < count;
}

// Whether the document's number went out to the e-tax service: it holds
// a key there (registered, or sent with its answer lost), or a batch's
// registration went out under its number. The service keeps the invoice
// under that number: it stays.
bool numberWentOut(const dbf::Table& headers, const QSet<QString>& handedOut) {
  return !headers.text(u"SLTAX28").trimmed().isEmpty() || handedOut.contains(headers.text(u"SLTAX01").trimmed());
}

// The number the document has after a run at width.
QString numberAfter(const dbf::Table& headers, int width, const QSet<QString>& handedOut) {
  const QString number = headers.text(u"SLTAX01");
  return numberWentOut(headers, handedOut) ? number.trimmed() : paddedTaxNumber(number, width);
}

}  // namespace

QString paddedTaxNumber(const QString& stored, int width) {
  const QString trimmed = stored.trimmed();
  return xByteLen(trimmed) < width ? xPadLeft(trimmed, width, u'0') : trimmed;
}

QString taxRenumberRefusal(dbf::Table& headers, int width) {
  if (tooFewDigits(width, headers.recordCount()))
    return QStringLiteral("자릿수가 전체 자료갯수보다 적으므로 처리가불가능합니다");
  if (width > kMaxWidth)
    return QStringLiteral("10자리보다 크게 할 수 없습니다.\r저장 가능한 자릿수가 10 이하로 다시 지정하십시오.");

  // The rows the run would pad: those the book shows.
  QHash<qint64, QString> padded;
  const qint64 shown = headers.eof() ? 0 : headers.recNo();
  const int order = headers.order();
  const auto restore = qScopeGuard([&] {
    try {
      headers.setOrder(order);
      if (shown > 0) headers.go(shown);
    } catch (const Failure&) {
      // The book reads its rows again; a failure of the check itself, the
      // one to report, may be on its way out.
    }
  });
  const QSet<QString> handedOut = etaxNumbersHandedOut(headers.folder());
  headers.setOrder(0);
  for (headers.goTop(); !headers.eof(); headers.skip()) {
    const QString number = headers.text(u"SLTAX01");
    const QString now = numberAfter(headers, width, handedOut);
    if (now == number.trimmed()) continue;
    // The journal knows a document by its number: one a request carries
    // keeps it until the request is settled.
    if (const QString inFlight = inFlightRefusal(headers, etaxRowDocument(number)); !inFlight.isEmpty())
      return inFlight;
    padded.insert(headers.recNo(), now);
  }
  if (padded.isEmpty()) return {};

  // Every live row of the book, with the number it will have.
  dbf::Table all;
  xOpenSLTAX(headers.folder(), all, false, false);
  all.setOrder(0);
  QHash<QString, QString> owners;  // number after the run -> number before
  for (all.goTop(); !all.eof(); all.skip()) {
    if (all.isDeleted()) continue;
    const QString before = all.text(u"SLTAX01").trimmed();
    const auto it = padded.constFind(all.recNo());
    const QString after = it == padded.cend() ? before : *it;
    const auto other = owners.constFind(after);
    if (other != owners.cend() && (it != padded.cend() || *other != after))
      return QStringLiteral("문서번호 %1 와(과) %2 이(가) 모두 %3 이(가) 되므로 처리할 수 없습니다.\r"
                            "같아지는 문서번호를 먼저 고친 다음 다시 실행하십시오.")
          .arg(*other, before, after);
    owners.insert(after, before);
  }
  return {};
}

void renumberTaxDocument(dbf::Table& headers, dbf::Table& lines, const QString& now) {
  const QString old = headers.text(u"SLTAX01");
  {
    RowLock lock(headers);
    headers.setText(u"SLTAX01", now);
    headers.commit();
  }
  while (lines.seek(old)) {
    RowLock lock(lines);
    lines.setText(u"SLTAXB01", now);
    lines.commit();
  }
}

int renumberTaxDocuments(dbf::Table& headers, dbf::Table& lines, int width, const TaxRenumberHook& hook,
                         const std::function<bool(qint64 recNo)>& progress) {
  const int lineOrder = lines.order();
  const int headerOrder = headers.order();
  const auto restore = qScopeGuard([&] {
    try {
      lines.setOrder(lineOrder);
      headers.setOrder(headerOrder);
    } catch (const Failure&) {
      // A failure of the run itself, on its way out, is the one to report.
    }
  });
  selectTag(lines, QStringLiteral("SLTAXB01"));
  const QSet<QString> handedOut = etaxNumbersHandedOut(headers.folder());
  headers.setOrder(0);
  int done = 0;
  for (headers.goTop(); !headers.eof(); headers.skip()) {
    if (progress && !progress(headers.recNo())) break;
    const QString old = headers.text(u"SLTAX01");
    const QString now = numberAfter(headers, width, handedOut);
    if (now == old.trimmed()) continue;
    renumberTaxDocument(headers, lines, now);
    ++done;
    if (hook && headers.text(u"SLTAX22").trimmed() == u"P") {
      QStringList texts;
      for (const char* field :
           {"SLTAX03", "SLTAX04", "SLTAX34", "SLTAX06", "SLTAX05", "SLTAX07", "SLTAX08", "SLTAX09", "SLTAX10"})
        texts << headers.text(QString::fromLatin1(field));
      hook(old, now, texts);
    }
  }
  return done;
}
