/*
 * Prints one withdrawal batch through a list template. Print opens the member table and the
 * batch's result table, orders and filters the results, and hands them to TemplateListReport with
 * three callbacks: one clears the sums, one adds a row to them and builds its texts, one turns the
 * sums into the footer. The callbacks hold references to the tables and sums inside Print, so the
 * report has to finish before Print returns.
 */
#include "cms/members/reports/result_report.h"

#include "cms/members/reports/cms_report_settings.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"

namespace {

// The filters below spell out this code themselves, so a change here must be made there as well.
const QString kFailed = QStringLiteral("15");

// The result rows a list button shows; empty for every row.
QString filterOf(const QString& listFilter) {
  if (listFilter == u"SP") return QStringLiteral(R"(DPAY11 <> "16")");
  if (listFilter == u"CP") return QStringLiteral(R"(DPAY11 <> "15"  .and. DPAY11 <> "16")");
  if (listFilter == u"EP") return QStringLiteral(R"(DPAY11 = "15")");
  if (listFilter == u"PP") return QStringLiteral(R"(DPAY11 = "16")");
  return {};
}

ListTemplateLayout layoutOf(const ResultReportSettings& settings) {
  const bool oneLine = settings.BFORM == u"1";
  const int header = oneLine ? 6 : 7;  // the row lines and the rest follow the header
  const int rowTo = oneLine ? header + 2 : header + 3;
  return {.reportKey = settings.templateName(),
          .loadedLines = 15,
          .headerLines = header,
          .titleToken = QStringLiteral(".TITLE"),
          .titleLine = 4,
          .titleMargin = 4,
          .separatorLine = settings.separated() ? header + 1 : 0,
          .rowFrom = header + 2,
          .rowTo = rowTo,
          .closingLines = {rowTo + 1, rowTo + 2, rowTo + 3},
          .footerLines = {rowTo + 4, rowTo + 5},
          .footerReserve = 12};
}

struct Sums {
  qint64 okTotal = 0, failedTotal = 0;
  int okCount = 0, failedCount = 0;

  // Any code other than "15" counts as ok, so a cancelled row ("16") that the filter lets through
  // is added to the ok sum. Rows the filter hides do not reach the sums.
  void add(const dbf::Table& row) {
    const qint64 amount = qint64(row.number(u"DPAY05"));
    if (row.text(u"DPAY11").trimmed() == kFailed) {
      ++failedCount;
      failedTotal += amount;
    } else {
      ++okCount;
      okTotal += amount;
    }
  }

  // The texts are made from the sums as they stand at the call, so a footer asked for in mid-run
  // covers the rows added so far.
  TemplateEntries tokens() const {
    const auto sum = [](qint64 total, int count) {
      return xFormatMaskFit(QString::number(total), u"999,999,999") + QStringLiteral(" (") +
             rightAligned(count, 4) + u')';
    };
    return {{QStringLiteral(".sumYES"), sum(okTotal, okCount), {}},
            {QStringLiteral(".sumNOT"), sum(failedTotal, failedCount), {}}};
  }
};

TemplateEntries resultTokens(const dbf::Table& row, dbf::Table& members, const SeekerAddress& details, int number) {
  const QString customer = row.text(u"DPAY01");
  // A blank customer number is not sought, so it cannot pick up some member by accident. A row
  // without a member still prints, with the name and the account holder left empty.
  const bool found = !customer.trimmed().isEmpty() && members.seek(customer) && !members.eof();
  const auto member = [&](QStringView field) { return found ? members.text(field).trimmed() : QString(); };
  // Stored without a dot: "202405" prints as "2024.05".
  const QString month = row.text(u"DPAY07");
  return {{QStringLiteral(".SEQ"), rightAligned(number, 3), QStringLiteral("순번")},
          {QStringLiteral(".P01_"), customer.trimmed(), QStringLiteral("고객번호")},
          {QStringLiteral(".P01"), customer, QStringLiteral("고객번호")},
          {QStringLiteral(".P09"), member(u"SLCMS03"), QStringLiteral("고객명")},
          {QStringLiteral(".P05"), xFormatMaskFit(QString::number(qint64(row.number(u"DPAY05"))), u"9,999,999"),
           QStringLiteral("출금액")},
          {QStringLiteral(".P06"), row.text(u"DPAY06"), QStringLiteral("약정")},
          {QStringLiteral(".P07"), month.left(4) + u'.' + month.mid(4, 2), QStringLiteral("년월")},
          {QStringLiteral(".P11"), resultStateWord(row.text(u"DPAY11")), QStringLiteral("상태")},
          {QStringLiteral(".P12"), row.text(u"DPAY12"), QStringLiteral("오류내용")},
          {QStringLiteral(".P03"), member(u"SLCMS44"), QStringLiteral("예금주")},
          {QStringLiteral(".P02"), row.text(u"DPAY02"), QStringLiteral("납부자번호")},
          {QStringLiteral(".INFO"), details.out5.trimmed(), QStringLiteral("고객정보")},
          {QStringLiteral(".TELE"), details.phone.trimmed(), QStringLiteral("전화번호")},
          {QStringLiteral(".MOBI"), details.mobile.trimmed(), QStringLiteral("휴 대 폰")},
          {QStringLiteral(".ADD1"), details.address1.trimmed(), QStringLiteral("고객주소1")},
          {QStringLiteral(".ADD2"), details.address2.trimmed(), QStringLiteral("고객주소2")}};
}

}  // namespace

bool TSLPrt3B::Print(const QString& suffix) {
  const QString dataFolder = xDataPath();
  const ResultReportSettings settings = readResultReportSettings();

  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  // The row callback seeks members by customer number, which needs this order in force beforehand.
  members.setOrder(members.orderOf(u"SLCMS01"));
  dbf::Table results;
  // The opener takes the date without dots: "2024.05.20" becomes "20240520".
  xOpenDocPay(dataFolder, results, false, false, BatchDate.mid(0, 4) + BatchDate.mid(5, 2) + BatchDate.mid(8, 2));
  results.setOrder(results.orderOf(u"DPAY01"));
  results.setFilter(filterOf(ListFilter));
  // Must follow the order and the filter, so that the run begins at the first row they let
  // through.
  results.goTop();

  Sums sums;
  ListTemplateTokens tokens;
  // Each start counts from zero, so a repeated run does not add to the sums of the one before.
  tokens.start = [&sums] { sums = {}; };
  tokens.row = [&](int number) {
    // The callback gets just the running number; the values come from the row on which results
    // stands at that moment.
    sums.add(results);
    SeekerAddress details;
    // Without a hook, details stays as constructed and the row prints all the same.
    if (LookupAddress) LookupAddress(results.text(u"DPAY01"), details);
    return resultTokens(results, members, details, number);
  };
  tokens.footer = [&sums](bool) { return sums.tokens(); };
  TemplateListReport report(layoutOf(settings), tokens);
  report.Today = Today;
  report.JobTitle = suffix;
  report.FromStartOnly = PrintStartFlag == 0;
  return report.Print(results, settings.titleOf(suffix), false);
}
