/*
 * Turns the table row a cursor stands on, or three ready sums, into lists of token, value and
 * caption, from which an issue list is printed and its spreadsheet columns are chosen. Field texts
 * lose their trailing blanks, and amounts are rounded to whole numbers before they are masked.
 * Nothing is kept between calls and no cursor is moved, so the caller places the table on its row
 * first. excelColumns works on such lists and tells a column from another token by its caption
 * alone.
 */
#include "tax/prints/issue_list_tokens.h"

#include "platform/dbf/table.h"
#include "tax/prints/statement_data.h"

#include <cmath>

namespace {

const QString kAmountMask = QStringLiteral("99,999,999,999");

// Rounds to the nearest whole number, halves away from zero: 1234.5 gives 1235 and -0.5 gives -1.
qint64 issueListTokensAmountOf(const dbf::Table& table, QStringView field) { return std::llround(table.number(field)); }

QString issueListTokensAmount(qint64 value) { return taxAmountText(value, kAmountMask); }

// Texts print without the blanks that fill their field, so the columns
// after them keep their place.
QString shown(QString text) {
  while (text.endsWith(u' ')) text.chop(1);
  // A text of blanks alone comes out empty. Leading blanks, tabs and other white space stay.
  return text;
}

}  // namespace

// The order of the entries becomes the order of the spreadsheet columns, since excelColumns keeps
// it. Without businessNo the ".TAX04" entry stays in the list, so the columns after it do not
// move.
TemplateEntries invoiceListTokens(const dbf::Table& d, const QString& seq, bool businessNo) {
  const auto text = [&d](const char* field) { return shown(d.text(QString::fromLatin1(field))); };
  const auto money = [&d](const char* field) { return issueListTokensAmount(issueListTokensAmountOf(d, QString::fromLatin1(field))); };
  return {
      {QStringLiteral(".SEQ"), seq, QStringLiteral("순번")},
      {QStringLiteral(".TAX01"), text("SLTAX01"), QStringLiteral("문서번호")},
      {QStringLiteral(".TAX02"), text("SLTAX02"), QStringLiteral("발행일자")},
      {QStringLiteral(".TAX03"), text("SLTAX03"), QStringLiteral("업체번호")},
      {QStringLiteral(".TAX04"), businessNo ? text("SLTAX04") : QString(), QStringLiteral("사업자번호")},
      {QStringLiteral(".TAX05"), text("SLTAX05"), QStringLiteral("업체명")},
      {QStringLiteral(".TAX06"), text("SLTAX06"), QStringLiteral("대표자명")},
      {QStringLiteral(".TAX07"), text("SLTAX07"), QStringLiteral("주소1")},
      {QStringLiteral(".TAX08"), text("SLTAX08"), QStringLiteral("주소2")},
      {QStringLiteral(".TAX09"), text("SLTAX09"), QStringLiteral("업태")},
      {QStringLiteral(".TAX10"), text("SLTAX10"), QStringLiteral("종목")},
      {QStringLiteral(".TAX24"), text("SLTAX24"), QStringLiteral("담당자")},
      {QStringLiteral(".TAX25"), text("SLTAX25"), QStringLiteral("휴대폰")},
      {QStringLiteral(".TAX26"), text("SLTAX26"), QStringLiteral("이메일")},
      {QStringLiteral(".TAX13"), money("SLTAX13"), QStringLiteral("공급가액")},
      {QStringLiteral(".TAX14"), money("SLTAX14"), QStringLiteral("부가세액")},
      {QStringLiteral(".TAX15"), money("SLTAX15"), QStringLiteral("합계금액")},
      {QStringLiteral(".TAX16"), money("SLTAX16"), QStringLiteral("이전잔액")},
      {QStringLiteral(".TAX17"), money("SLTAX17"), QStringLiteral("입금금액")},
      {QStringLiteral(".TAX18"), money("SLTAX18"), QStringLiteral("최종잔액")},
      {QStringLiteral(".TAX19"), text("SLTAX19"), QStringLiteral("기타사항1")},
      {QStringLiteral(".TAX20"), text("SLTAX20"), QStringLiteral("기타사항2")},
  };
}

// With a null line the same seven entries come back, so a list has one shape with or without a
// line.
TemplateEntries itemListTokens(const dbf::Table* line) {
  QString item, standard, price, quantity, supply, vat, total;
  if (line) {
    // SLTAXB08 includes the VAT on a gross line and excludes it on another. Stored 11,000 with tax
    // 1,000 shows supply 10,000 and total 11,000 when gross, else supply 11,000 and total 12,000.
    const qint64 stored = issueListTokensAmountOf(*line, u"SLTAXB08");
    const qint64 tax = issueListTokensAmountOf(*line, u"SLTAXB10");
    const bool gross = line->text(u"SLTAXB09").trimmed() == u"Y";
    item = shown(line->text(u"SLTAXB04"));
    standard = shown(line->text(u"SLTAXB05"));
    price = issueListTokensAmount(issueListTokensAmountOf(*line, u"SLTAXB06"));
    // The quantity has a narrower mask of its own and is rounded like an amount: 2.5 shows as 3.
    quantity = taxAmountText(issueListTokensAmountOf(*line, u"SLTAXB07"), QStringLiteral("9,999,999"));
    supply = issueListTokensAmount(gross ? stored - tax : stored);
    vat = issueListTokensAmount(tax);
    total = issueListTokensAmount(gross ? stored : stored + tax);
  }
  return {
      {QStringLiteral(".B04"), item, QStringLiteral("품목")},
      {QStringLiteral(".B05"), standard, QStringLiteral("규격")},
      {QStringLiteral(".B06"), price, QStringLiteral("단가")},
      {QStringLiteral(".B07"), quantity, QStringLiteral("수량")},
      {QStringLiteral(".B08"), supply, QStringLiteral("공급가액")},
      {QStringLiteral(".B10"), vat, QStringLiteral("부가세액")},
      {QStringLiteral(".B99"), total, QStringLiteral("합계금액")},
  };
}

// The total is printed as given, not added up here, so the caller passes one that agrees with
// supply and vat. The empty captions keep these entries out of excelColumns.
TemplateEntries sumListTokens(const QString& prefix, qint64 supply, qint64 vat, qint64 total) {
  return {{prefix + QStringLiteral("13"), issueListTokensAmount(supply), {}},
          {prefix + QStringLiteral("14"), issueListTokensAmount(vat), {}},
          {prefix + QStringLiteral("15"), issueListTokensAmount(total), {}}};
}

TemplateEntries excelColumns(const TemplateEntries& entries) {
  TemplateEntries columns;
  for (const ExcelRowEntry& entry : entries)
    if (!entry.Caption.isEmpty()) columns.append(entry);
  return columns;
}
