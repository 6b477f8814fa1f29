/*
 * Prints one month's bills, each joined to its member record and address, with totals over the
 * bills taken. Print opens the member table, then gives the template engine hooks that share the
 * range, the current member and the totals. Confirm fills the range from a dialog, accept looks up
 * the bill's member and tests it, row adds to the totals and builds the tokens, and footer words
 * the totals. Row relies on accept having run for the same bill, since it uses the member stored
 * there.
 */
#include "cms/members/reports/collection_report.h"

#include "foundation/journal/document_marks.h"

#include "cms/members/records/bill_states.h"
#include "cms/members/reports/cms_report_settings.h"
#include "cms/members/reports/report_range_dialogs.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"

namespace {

// Seven digits for a single bill's amount, nine for a sum over many bills.
const QString kAmount = QStringLiteral("9,999,999");
const QString kTotal = QStringLiteral("999,999,999");

// Drops any fraction, for the rows and for the totals alike, so the totals add up the same whole
// amounts that the rows show.
qint64 amountOf(const dbf::Table& row, QStringView field) { return qint64(row.number(field)); }

// The member fields the report prints, trimmed; all empty for a bill
// without a member.
struct Member {
  QString name, info, contract, person, kind, bank, account, holder, birth;

  static Member of(dbf::Table& members, const QString& customer) {
    // Needs the table ordered by SLCMS01, as Print sets it. A blank customer is turned away before
    // the seek, and a miss returns nine empty texts, so a bill without a member can still be
    // printed.
    if (customer.trimmed().isEmpty() || !members.seek(customer) || members.eof()) return {};
    const auto field = [&members](QStringView name) { return members.text(name).trimmed(); };
    // Filled by position, so this order must follow the field declaration: name, info, contract,
    // person, kind, bank, account, holder, birth. Account and birth are masked already here, and
    // no unmasked copy is kept.
    return {field(u"SLCMS03"), field(u"SLCMS04"), field(u"SLCMS11"), field(u"SLCMS14"), field(u"SLCMS17"),
            field(u"SLCMS42"), maskedHead(members.text(u"SLCMS43")), field(u"SLCMS44"),
            maskedHead(members.text(u"SLCMS45"))};
  }
};

struct Range {
  QString mode, person, kind;

  // Only the text belonging to the mode is looked at; any mode other than "2" or "3" takes the
  // bill. The match is exact, and both sides are trimmed beforehand. A bill without a member has
  // an empty person and kind, so it fails a named range but passes an empty one.
  bool takes(const Member& member) const {
    if (mode == u"2") return person.isEmpty() || person == member.person;
    if (mode == u"3") return kind.isEmpty() || kind == member.kind;
    return true;
  }
};

struct Totals {
  qint64 arrears = 0, monthly = 0, due = 0, collected = 0, other = 0;

  // Each bill's due goes to exactly one of collected and other, so those two always add up to due.
  // With 30000 in state "11" and 20000 in state "15", due is 50000, collected 30000 and other
  // 20000.
  void add(const dbf::Table& bill) {
    const qint64 billDue = amountOf(bill, u"BCMS96");
    arrears += amountOf(bill, u"BCMS13");
    monthly += amountOf(bill, u"BCMS07");
    due += billDue;
    const QString state = bill.text(u"BCMS21");
    (bill_state::isPaid(state) ? collected : other) += billDue;
  }

  // Wording leaves the sums unchanged, so it can be called for every footer while the run goes on.
  TemplateEntries tokens() const {
    const auto total = [](const char* token, qint64 value) {
      return ExcelRowEntry{QString::fromLatin1(token), xFormatMaskFit(QString::number(value), kTotal), {}};
    };
    return {total(".Tot13", arrears), total(".Tot07", monthly), total(".Tot96", due), total(".TotYes", collected),
            total(".TotNo", other)};
  }
};

// Draws on three sources: amounts, dates and state from the bill, names and bank data from the
// member, telephone and address from the lookup. The member's texts arrive trimmed and masked, so
// they are used as they are.
TemplateEntries billTokens(const dbf::Table& bill, const Member& member, const SeekerAddress& address, int number) {
  const auto amount = [&bill](QStringView field) {
    return xFormatMaskFit(QString::number(amountOf(bill, field)), kAmount);
  };
  return {{QStringLiteral(".SEQ"), rightAligned(number, 3), QStringLiteral("순번")},
          {QStringLiteral(".BCMS01"), bill.text(u"BCMS01").trimmed(), QStringLiteral("고객번호")},
          {QStringLiteral(".BCMS03"), member.name, QStringLiteral("고객명")},
          {QStringLiteral(".BCMS04"), member.info, QStringLiteral("고객정보")},
          {QStringLiteral(".B06"), bill.text(u"BCMS06"), QStringLiteral("약정일")},
          {QStringLiteral(".BCMS07"), amount(u"BCMS07"), QStringLiteral("월납입액")},
          {QStringLiteral(".BCMS13"), amount(u"BCMS13"), QStringLiteral("전월미수")},
          {QStringLiteral(".BCMS97"), amount(u"BCMS97"), QStringLiteral("조정금액")},
          {QStringLiteral(".BCMS96"), amount(u"BCMS96"), QStringLiteral("납기내금액")},
          {QStringLiteral(".BCMS22"), bill.text(u"BCMS22"), QStringLiteral("출금신청일")},
          {QStringLiteral(".BCMS21"), billStateWord(bill.text(u"BCMS21")), QStringLiteral("출금상태")},
          {QStringLiteral(".BCMS79"), textWithoutMark(bill.text(u"BCMS79")), QStringLiteral("오류내용")},
          {QStringLiteral(".BCMS42"), member.bank, QStringLiteral("출금은행명")},
          {QStringLiteral(".BCMS44"), member.holder, QStringLiteral("예금주성명")},
          {QStringLiteral(".BCMS43"), member.account, QStringLiteral("출금계좌번호")},
          {QStringLiteral(".BCMS45"), member.birth, QStringLiteral("예금주생년월")},
          {QStringLiteral(".BCMS11"), member.contract, QStringLiteral("계약일자")},
          {QStringLiteral(".BCMS02"), bill.text(u"BCMS02").trimmed(), QStringLiteral("납부자번호")},
          {QStringLiteral(".BCMS14"), member.person, QStringLiteral("담당자")},
          {QStringLiteral(".BCMS17"), member.kind, QStringLiteral("고객분류")},
          {QStringLiteral(".TELE"), address.phone.trimmed(), QStringLiteral("전화번호")},
          {QStringLiteral(".MOBI"), address.mobile.trimmed(), QStringLiteral("휴 대 폰")},
          {QStringLiteral(".ADDR1"), address.address1.trimmed(), QStringLiteral("고객주소1")},
          {QStringLiteral(".ADDR2"), address.address2.trimmed(), QStringLiteral("고객주소2")},
          {},
          {}};
}

}  // namespace

bool TSLPrt3H::Print(const QString& title) {
  // Read once, so that template, separator and title all come from the same state of the settings
  // file.
  const CollectionReportSettings settings = readCollectionReportSettings();
  const QString form = settings.templateName();
  const ListTemplateLayout layout{.reportKey = form,
                                  .loadedLines = 15,
                                  .headerLines = 7,
                                  .titleToken = QStringLiteral(".TITLE"),
                                  .titleLine = 4,
                                  .titleMargin = 4,
                                  .separatorLine = settings.separated() ? 8 : 0,
                                  .rowFrom = 9,
                                  .rowTo = 10,
                                  .closingLines = {11, 12, 13},
                                  .footerLines = {14, 15},
                                  .footerReserve = 8,
                                  .landscape = form == u"SLPRT#H3" || form == u"SLPRT#H4"};

  dbf::Table members;
  xOpenSLCMS(xDataPath(), members, false, false);
  // Comes after the opening because the order is looked up in the opened table; Member::of seeks
  // by customer number and depends on it.
  members.setOrder(members.orderOf(u"SLCMS01"));

  Range range;
  // Carries the member from accept to row, which saves a second seek for the same bill.
  Member member;
  Totals totals;
  dbf::Table& bills = *Bills;
  ListTemplateTokens tokens;
  tokens.start = [&totals] { totals = {}; };
  // Stores the member even when the range then refuses the bill; the next call overwrites it. A
  // refused bill must not be added to the totals, which is why the adding is done in row.
  tokens.accept = [&] {
    member = Member::of(members, bills.text(u"BCMS01"));
    return range.takes(member);
  };
  tokens.row = [&](int number) {
    totals.add(bills);
    // Fresh for each bill, so a customer the lookup does not find gets blanks, not the previous
    // one's address.
    SeekerAddress address;
    if (LookupAddress) LookupAddress(bills.text(u"BCMS01"), address);
    return billTokens(bills, member, address, number);
  };
  tokens.footer = [&totals](bool) { return totals.tokens(); };

  TemplateListReport report(layout, tokens);
  report.Today = Today;
  // The job keeps the plain title, while the printed heading is the one titleOf makes from the
  // settings.
  report.JobTitle = title;
  report.Confirm = [&range] {
    TFormSLScope05 dialog;
    if (dialog.exec() != QDialog::Accepted) return false;
    // Copied out because the dialog ends with this hook, while accept needs the range for every
    // later bill.
    range = {dialog.ScopeMode, dialog.ScopeMan, dialog.ScopeBun};
    return true;
  };
  return report.Print(bills, settings.titleOf(title), ScopeChoosable);
}
