/*
 * Prints a member list by handing a template engine a layout and three hooks, and by turning each
 * member row into token texts. Print wires the hooks: start zeroes the running sum, row adds the
 * current member's amount and returns its tokens, footer formats the sum reached so far. The hooks
 * share the caller's table and a local sum by reference, so they are usable only while Print runs.
 * Address data comes from the optional lookup callback, the other values from the member row
 * itself.
 */
#include "cms/members/reports/account_list_report.h"

#include "foundation/journal/document_marks.h"
#include "cms/members/reports/cms_report_settings.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"

namespace {

constexpr int kAddressBytes = 74;

// Address 1 and 2, trimmed and joined by a blank, cut to kAddressBytes
// without splitting a character.
QString joinedAddress(const SeekerAddress& address) {
  QString head, tail;
  // The outer trim drops the joining blank when one part is empty: "A" and "" give "A", not "A ".
  // The tail past the limit is discarded, so a long address is shortened on paper without notice,
  // while .S64 and .S65 still carry both parts in full.
  xSplitAt((address.address1.trimmed() + u' ' + address.address2.trimmed()).trimmed(), 0, kAddressBytes, head, tail);
  return head;
}

// Builds one row's tokens from the record the table stands on, so the table must not move between
// the sum in the row hook and this call. The account (SLCMS43) and birth number (SLCMS45) pass
// through maskedHead; keep that when adding tokens for them, as the raw text would otherwise reach
// the print.
TemplateEntries accountListReportMemberTokens(const dbf::Table& member, const SeekerAddress& address, int number) {
  const auto field = [&member](QStringView name) { return member.text(name); };
  // Takes a pointer to a member of SeekerAddress, so one helper trims whichever part is named. An
  // address no lookup has filled yields empty texts here.
  const auto looked = [&address](QString SeekerAddress::*part) { return (address.*part).trimmed(); };
  return {{QStringLiteral(".SEQ"), rightAligned(number, 4), QStringLiteral("순번")},
          {QStringLiteral(".S01"), field(u"SLCMS01").trimmed(), QStringLiteral("관리번호")},
          {QStringLiteral(".S03"), field(u"SLCMS03"), QStringLiteral("고객명")},
          {QStringLiteral(".S04"), field(u"SLCMS04"), QStringLiteral("고객정보")},
          {QStringLiteral(".S06"), field(u"SLCMS06"), QStringLiteral("결제")},
          {QStringLiteral(".S07"), xFormatMaskFit(QString::number(qint64(member.number(u"SLCMS07"))), u"9,999,999"),
           QStringLiteral("월납입액")},
          {QStringLiteral(".S21"), xCmsStatus(field(u"SLCMS21").trimmed(), 1), QStringLiteral("회원상태")},
          {QStringLiteral(".S22"), field(u"SLCMS22"), QStringLiteral("계좌승인일")},
          {QStringLiteral(".S42"), field(u"SLCMS42"), QStringLiteral("출금은행명")},
          {QStringLiteral(".S43"), maskedHead(field(u"SLCMS43")), QStringLiteral("출금계좌번호")},
          {QStringLiteral(".S44"), field(u"SLCMS44"), QStringLiteral("예금주성명")},
          {QStringLiteral(".S45"), maskedHead(field(u"SLCMS45")), QStringLiteral("예금주생년월일")},
          {QStringLiteral(".S79"), textWithoutMark(field(u"SLCMS79")), QStringLiteral("오류내용")},
          {QStringLiteral(".S24"), memberWithdrawalWord(field(u"SLCMS24")), QStringLiteral("출금상태")},
          {QStringLiteral(".S25"), field(u"SLCMS25"), QStringLiteral("신청일자")},
          {QStringLiteral(".S61"), looked(&SeekerAddress::phone), QStringLiteral("전화번호")},
          {QStringLiteral(".S62"), looked(&SeekerAddress::mobile), QStringLiteral("휴대폰번호")},
          {QStringLiteral(".S63"), looked(&SeekerAddress::zip), QStringLiteral("우편번호")},
          {QStringLiteral(".S64"), looked(&SeekerAddress::address1), QStringLiteral("주소1")},
          {QStringLiteral(".S65"), looked(&SeekerAddress::address2), QStringLiteral("주소2")},
          {QStringLiteral(".ADDR"), joinedAddress(address), QStringLiteral("고객주소")},
          {QStringLiteral(".S11"), field(u"SLCMS11"), QStringLiteral("계약일자")},
          {QStringLiteral(".S02"), field(u"SLCMS02"), QStringLiteral("납부자번호")},
          {QStringLiteral(".S31"), field(u"SLCMS31"), QStringLiteral("출금시작")},
          {QStringLiteral(".S32"), field(u"SLCMS32"), QStringLiteral("출금종료")},
          {QStringLiteral(".S14"), field(u"SLCMS14"), QStringLiteral("담당자")},
          {QStringLiteral(".S17"), field(u"SLCMS17"), QStringLiteral("고객분류")}};
}

}  // namespace

bool TSLPrt3U::Print(const QString& title) {
  const QString key = QStringLiteral("SLPRT#3U.TXT");
  // The line numbers refer to lines of the template text, so a template whose lines move needs the
  // same change here. Rows take two lines each, 9 and 10.
  const ListTemplateLayout layout{.reportKey = key,
                                  .loadedLines = 23,
                                  .headerLines = 7,
                                  .titleToken = QStringLiteral(".TITLE"),
                                  .titleLine = 4,
                                  .separatorLine = 8,
                                  .rowFrom = 9,
                                  .rowTo = 10,
                                  .closingLines = {11, 12},
                                  .footerLines = {13, 14},
                                  .footerReserve = 10,
                                  .fillSeparator = true};
  dbf::Table& members = *Members;
  qint64 monthly = 0;
  ListTemplateTokens tokens;
  // The sum lives outside the hooks, so it has to be cleared here; otherwise amounts from an
  // earlier pass would stay in the totals.
  tokens.start = [&monthly] { monthly = 0; };
  tokens.row = [&](int number) {
    // Added before the tokens are returned, so a footer made after this row already includes it.
    // The conversion drops any fraction, as .S07 does, which keeps the sum equal to the amounts
    // printed.
    monthly += qint64(members.number(u"SLCMS07"));
    // A new address for each row: if the lookup finds nothing or is empty, the row prints blanks
    // instead of the previous customer's telephone.
    SeekerAddress address;
    if (LookupAddress) LookupAddress(members.text(u"SLCMS01"), address);
    return accountListReportMemberTokens(members, address, number);
  };
  // The flag is ignored, so page footers and the last footer are worded alike. After rows of 30000
  // and 45000 the sum is 75000, and it carries on over the next page.
  tokens.footer = [&monthly](bool) {
    return TemplateEntries{{QStringLiteral(".SUM07"), xFormatMaskFit(QString::number(monthly), u"999,999,999"), {}}};
  };
  TemplateListReport report(layout, tokens);
  report.Today = Today;
  report.FromStartOnly = FromStartOnly;
  return report.Print(members, title, ScopeChoosable);
}
