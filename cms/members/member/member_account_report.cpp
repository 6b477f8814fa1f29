/*
 * Builds a member's account sheet from two sources: the SLCMS row becomes the header tokens, and
 * the member's SLCMSP rows become the printed lines. The events are first copied into a temporary
 * table, which the template report then walks, asking one callback whether to print a row and
 * another for its tokens. Both callbacks read the row the table stands on, so that table has to
 * stay open until the report is done.
 */
#include "cms/members/member/member_account_report.h"

#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/reports/cms_report_settings.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "placement/prints/template_list_report.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The value is cut to a whole number before the mask is applied, and the mask's padding is trimmed
// off.
QString memberAccountReportAmount(const dbf::Table& t, QStringView field, QStringView mask) {
  return xFormatMaskFit(QString::number(qint64(t.number(field))), mask).trimmed();
}

// Only methods "1" and "2" look at a state field, SLCMS21 and SLCMS61; an unknown state leaves the
// plain method word. Card and cash print as registered without a check.
QString methodStateWord(const dbf::Table& m) {
  const QString method = m.text(u"SLCMS51");
  if (method == u"1") {
    const QString word = cmsBankStateWord(m.text(u"SLCMS21").trimmed());
    return word.isEmpty() ? u"자동이체"_s : u"자동이체("_s + word + u')';
  }
  if (method == u"2") {
    const QString state = m.text(u"SLCMS61");
    return state == u"1" ? u"가상계좌(등록회원)"_s : state == u"2" ? u"가상계좌(해지회원)"_s : u"가상계좌"_s;
  }
  if (method == kCardMethod) return u"신용카드(등록회원)"_s;
  if (method == u"4") return u"현금기타(등록회원)"_s;
  return u"자동이체(해당없음)"_s;
}

// Each branch returns eight texts, for .BANK01 to .BANK08, with empty ones where a method has
// fewer. Keep the count at eight, so that the header has the same tokens whatever the method.
QStringList accountBlock(const dbf::Table& m) {
  const auto text = [&m](QStringView field) { return m.text(field); };
  const QString method = text(u"SLCMS51");
  if (method == u"1")
    return {text(u"SLCMS42"), maskedHead(text(u"SLCMS43")), text(u"SLCMS44"), maskedHead(text(u"SLCMS45")),
            text(u"SLCMS22"), methodStateWord(m),           text(u"SLCMS25"), text(u"SLCMS02")};
  if (method == u"2") {
    const QString state = text(u"SLCMS61");
    const QString word = state == u"1" ? u"등록회원"_s : state == u"2" ? u"해지회원"_s
                                                         : state == u"3" ? u"미등록"_s
                                                                          : u"기타"_s;
    return {text(u"SLCMS63"), text(u"SLCMS65"), text(u"SLCMS64"), text(u"SLCMS62"), word, {}, {}, {}};
  }
  // The head is covered and the rest printed: "1234567890123456" becomes "****567890123456". In
  // SLCMS75 the first two characters are covered. An empty field prints the stars alone.
  if (method == kCardMethod)
    return {text(u"SLCMS72"), u"****"_s + text(u"SLCMS73").mid(4, 16), text(u"SLCMS74"),
            u"**"_s + text(u"SLCMS75").mid(2, 12), text(u"SLCMS76"), {}, {}, {}};
  return QStringList(8);
}

QString receiptWord(const QString& code) {
  return code == u"1" ? u"전자세금"_s : code == u"2" ? u"현금영수"_s : u"기타"_s;
}

// Reads whatever row the table stands on; the caller positions it. Plain fields go out as stored,
// amounts through a mask, codes as words and account numbers masked.
TemplateEntries memberTokens(const dbf::Table& m) {
  TemplateEntries entries;
  const auto add = [&entries](const QString& token, const QString& value) { entries.append({token, value, {}}); };
  add(u".SLCMS01"_s, m.text(u"SLCMS01").trimmed());
  for (const char* field : {"02", "03", "04", "06", "11", "12", "14", "17", "20", "22", "25", "28", "29", "31", "32",
                            "42", "44", "52", "53"})
    add(u".SLCMS"_s + QLatin1StringView(field), m.text(u"SLCMS"_s + QLatin1StringView(field)));
  for (const char* field : {"07", "13", "15", "16"})
    add(u".SLCMS"_s + QLatin1StringView(field), memberAccountReportAmount(m, u"SLCMS"_s + QLatin1StringView(field), u"9,999,999"));
  // Both tokens get the same combined word, since methodStateWord already joins the method with
  // its state.
  add(u".SLCMS21"_s, methodStateWord(m));
  add(u".SLCMS51"_s, methodStateWord(m));
  add(u".SLCMS23"_s, receiptWord(m.text(u"SLCMS23")));
  add(u".SLCMS24"_s, cmsLatestResultWord(m.text(u"SLCMS24").trimmed()));
  add(u".SLCMS43"_s, maskedHead(m.text(u"SLCMS43")));
  add(u".SLCMS45"_s, maskedHead(m.text(u"SLCMS45")));
  QString mail, rest;
  // Only the part before the split at 30 is printed; rest is dropped.
  xSplitAt(m.text(u"SLCMS54"), 0, 30, mail, rest);
  add(u".SLCMS54"_s, mail);
  const QStringList block = accountBlock(m);
  for (int i = 0; i < block.size(); ++i) add(u".BANK0"_s + QString::number(i + 1), block[i]);
  return entries;
}

// The member's tokens, all empty when there is no member row.
TemplateEntries headerTokens(const QString& customerNo) {
  dbf::Table members;
  xOpenSLCMS(xDataPath(), members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  const QString key = xPadLeft(customerNo.trimmed(), 10);
  // Taken before the seek, from the row the table opens on, just to learn the token names. When
  // the member is not found the values are cleared below, so that another member's data does not
  // get printed.
  TemplateEntries entries = memberTokens(members);  // the tokens' names
  const bool found = members.seek(key) && members.text(u"SLCMS01") == key;
  if (found) return memberTokens(members);
  for (auto& entry : entries) entry.Value.clear();
  return entries;
}

TemplateEntries eventTokens(const dbf::Table& h, int number) {
  const auto text = [&h](QStringView field) { return h.text(field); };
  return {{u".SEQ"_s, rightAligned(number, 3), u"순번"_s},
          {u".P07"_s, text(u"SLCMSP07"), u"해당년월"_s},
          {u".P51"_s, cmsMethodWord(text(u"SLCMSP51")), u"수납방식"_s},
          {u".P04"_s, cmsHistoryWord(text(u"SLCMSP04")), u"상태"_s},
          {u".P05"_s, xFormatMaskFit(QString::number(qint64(h.number(u"SLCMSP05"))), u"99,999,999"), u"금액"_s},
          {u".P03"_s, text(u"SLCMSP03"), u"처리일자"_s},
          {u".P02"_s, text(u"SLCMSP02"), u"납부자번호"_s},
          {u".P06"_s, text(u"SLCMSP06").trimmed(), u"참고사항"_s},
          {u".P11"_s, text(u"SLCMSP11").trimmed(), u"은행명"_s},
          {u".P13"_s, text(u"SLCMSP13").trimmed(), u"예금주"_s}};
}

// The member's events, found by seeking the customer number on SLCMSP01,
// copied in billing-month order into a work table at path, left open in
// into at its first row: the report walks them alone.
void copyMemberHistory(const QString& customerNo, const QString& path, dbf::Table& into) {
  dbf::Table history;
  xOpenSLCMSP(xDataPath(), history, true, false);
  history.setOrder(history.orderOf(u"SLCMSP01"));
  // The work table takes its field list from the history, which is what lets the loop below copy
  // field by field by index.
  dbf::Table::create(path, history.fields());
  into.setTableName(path);
  into.setExclusive(true);
  into.open();
  const QString key = xPadLeft(customerNo.trimmed(), 10);
  // The group ends at the first row with another customer number. A customer without events leaves
  // an empty work table.
  for (bool more = history.seek(key); more && !history.eof() && history.text(u"SLCMSP01") == key; history.skip()) {
    into.append();
    for (int field = 0; field < history.fields().size(); ++field) into.setText(field, history.text(field));
    into.commit();
  }
  into.goTop();
}

}  // namespace

bool TSLPrt61::Print() {
  // The line numbers depend on each other: 16 header lines, one row line at 17 and the footer at
  // 18 and 19 make the 19 loaded lines. Moving a template line means adjusting them together.
  const ListTemplateLayout layout{.reportKey = u"SLPRT#61"_s,
                                  .loadedLines = 19,
                                  .headerLines = 16,
                                  .titleToken = u".TITLE"_s,
                                  .titleLine = 4,
                                  .separatorLine = 16,
                                  .rowFrom = 17,
                                  .rowTo = 17,
                                  .closingLines = {},
                                  .footerLines = {18, 19},
                                  .footerReserve = 9,
                                  // A remark, bank or depositor is cut to its column: the
                                  // history lines keep to the page.
                                  .cutToColumns = true};
  // Declared before history so that it is destroyed after it: the work table is closed by the time
  // the folder is removed.
  QTemporaryDir work;
  if (!work.isValid()) throw Failure(Failure::Kind::IoError, u"작업 폴더를 만들 수 없습니다"_s);
  dbf::Table history;
  copyMemberHistory(CustomerNo, work.filePath(u"SLCMSP.DBF"_s), history);
  ListTemplateTokens tokens;
  tokens.header = headerTokens(CustomerNo);
  // Both options can apply at once. AmountsOnly drops zero amounts only, so the negative amount of
  // a cancelled deposit still passes it.
  tokens.accept = [this, &history] {
    if (AmountsOnly && qint64(history.number(u"SLCMSP05")) == 0) return false;
    return !CompletedOnly || bill_state::isPaid(history.text(u"SLCMSP04"));
  };
  tokens.row = [&history](int number) { return eventTokens(history, number); };
  TemplateListReport report(layout, tokens);
  report.Today = Today;
  report.FromStartOnly = Mode == 0;
  return report.Print(history, u"자동이체CMS"_s, true);
}
