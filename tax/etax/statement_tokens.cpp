#include "tax/etax/statement_tokens.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "tax/etax/invoice_record.h"
#include "tax/invoices/tax_amounts.h"
#include "tax/invoices/tax_settings.h"

namespace {

constexpr int kNameWidth = 23;

}  // namespace

namespace {

QString cutName(const QString& text) {
  QString head, tail;
  xSplitAt(text, 1, kNameWidth, head, tail);
  return head;
}

void add(TemplateEntries& entries, const QString& token, const QString& value) {
  entries.append(ExcelRowEntry{token, value, QString()});
}

void addLine(TemplateEntries& entries, QChar letter, const QList<QString>& values) {
  static const char kKinds[] = "BCDEFGH";
  for (int i = 0; i < 7; ++i) add(entries, QStringLiteral(".") + QLatin1Char(kKinds[i]) + letter, values[i]);
}

}  // namespace

TemplateEntries statementTokens(const StatementSheet& sheet, const TSGSet& book) {
  const auto amount = taxAmountText;
  TemplateEntries entries;
  const QString& date = sheet.issueDate;
  add(entries, QStringLiteral(".PYYYY"), u' ' + date.mid(0, 4));
  add(entries, QStringLiteral(".PMM"), QStringLiteral("  ") + date.mid(5, 2));
  add(entries, QStringLiteral(".PDD"), QStringLiteral("  ") + date.mid(8, 2));
  add(entries, QStringLiteral(".NAME"), sheet.company);
  add(entries, QStringLiteral(".INFO"), sheet.ceo);
  add(entries, QStringLiteral(".BURU"), QString());
  add(entries, QStringLiteral(".GHOME"), QString());
  add(entries, QStringLiteral(".GMAIL"), QString());
  add(entries, QStringLiteral(".GLINE"), book.SGS_GLINEOK == u"Y" ? book.SGS_GLINE : QString());
  add(entries, QStringLiteral(".SUMMONEY"), amount(sheet.grandTotal, QStringLiteral("999,999,999")));
  add(entries, QStringLiteral(".HANMONEY"), xNumberToKorean(sheet.grandTotal) + QStringLiteral(" 원정"));
  add(entries, QStringLiteral(".FRNO"), sheet.supplierNo);
  add(entries, QStringLiteral(".FRCOMP"), book.SGS_FRCOMP);
  add(entries, QStringLiteral(".FRNAME"), book.SGS_FRNAME);
  add(entries, QStringLiteral(".FRADDR1"), book.SGS_FRADDR1);
  add(entries, QStringLiteral(".FRADDR2"), book.SGS_FRADDR2);
  add(entries, QStringLiteral(".FRUP"), book.SGS_FRUP);
  add(entries, QStringLiteral(".FRJONG"), book.SGS_FRJONG);
  add(entries, QStringLiteral(".FS"),
      sheet.showTotals ? amount(sheet.supplyTotal, QStringLiteral("9999,999,999")) : QString());
  add(entries, QStringLiteral(".HS"), sheet.showTotals ? amount(sheet.vatTotal, QStringLiteral("9,999,999")) : QString());
  add(entries, QStringLiteral(".SUMMISU"), QString());
  add(entries, QStringLiteral(".PAGE"), sheet.pageLabel);

  for (qsizetype k = 0; k < kStatementSlots; ++k) {
    const QChar letter = QLatin1Char(kStatementLineLetters[k]);
    if (k >= sheet.lines.size()) {
      addLine(entries, letter, QList<QString>(7));
      continue;
    }
    const StatementSlot& slot = sheet.lines[k];
    if (slot.textOnly) {
      addLine(entries, letter, {QString(), slot.item, QString(), QString(), QString(), QString(), QString()});
      continue;
    }
    addLine(entries, letter,
            {slot.monthDay, slot.item, slot.standard, amount(slot.quantity, QStringLiteral("9,999")),
             amount(slot.supply, QStringLiteral("999,999,999")), amount(slot.unitPrice, QStringLiteral("99,999,999")),
             amount(slot.vat, QStringLiteral("9,999,999"))});
  }
  return entries;
}

TemplateEntries statementTokens(const TTaxBaro& record, const TSGSet& book) {
  StatementSheet sheet;
  sheet.issueDate = record.issueDate;
  sheet.company = cutName(record.company);
  sheet.ceo = cutName(record.ceo);
  sheet.supplierNo = book.SGS_FRNO;
  sheet.grandTotal = record.grandTotal;
  sheet.supplyTotal = record.supplyTotal;
  sheet.vatTotal = record.vatTotal;

  QList<const TTaxBaroLine*> lines;
  if (record.summaryOnly) {
    lines.append(&record.summary());
  } else {
    for (int n = 1; n <= record.itemEntryCount(); ++n) lines.append(&record.entry(n));
  }
  for (const TTaxBaroLine* line : lines)
    sheet.lines.append({line->date.mid(4, 4), line->item, line->standard, line->quantity, line->supply,
                        line->unitPrice, line->vat});
  return statementTokens(sheet, book);
}
