/*
 * Describes the four collection tabs as data: their titles, state filters and columns, built once
 * on first use and handed out by collectionTab. Each column holds a function that turns a bill row
 * and the manager flag into the text of a cell, and small factories combine these functions, so a
 * new column is usually one more line in a list. The flag affects a single column, the account
 * number of the transfer tab. The functions at the end interpret a row's state code, exclusion
 * mark and error text for the grid, and prepare the search text.
 */
#include "cms/billing/collection/collection_tabs.h"

#include "cms/members/records/bill_states.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"

#include <QHash>

namespace {

using namespace Qt::StringLiterals;
using Cell = std::function<QString(const CollectionRow&, bool)>;
using Text = QString CollectionRow::*;
using Amount = qint64 CollectionRow::*;

// Captures which field to read, not a row, so the same function serves every row of the grid.
Cell bill(Text field) {
  return [field](const CollectionRow& row, bool) { return row.*field; };
}

Cell amount(Amount field) {
  return [field](const CollectionRow& row, bool) { return xFormatMask(QString::number(row.*field), u"9,999,999"); };
}

// Member columns stay blank when the member is missing.
Cell member(std::function<QString(const CollectionRow&, bool)> cell) {
  // The test comes before the inner function is called, so a wrapped function can read the member
  // fields without checking memberFound itself.
  return [cell = std::move(cell)](const CollectionRow& row, bool manager) {
    return row.memberFound ? cell(row, manager) : QString();
  };
}

// The two overloads do not clash: a pointer to a data member cannot be called with a row and a
// flag, so it never converts to the function type of the other one.
Cell member(Text field) {
  return member([field](const CollectionRow& row, bool) { return row.*field; });
}

// The table is captured by value, which lets callers pass a temporary list in braces. A code
// missing from the table gives other, blank by default.
Cell word(Text field, const QHash<QString, QString>& words, const QString& other = {}) {
  return [field, words, other](const CollectionRow& row, bool) { return words.value(row.*field, other); };
}

// The bank or card of an extra withdrawal carries its mark.
Cell marked(Text field) {
  return member([field](const CollectionRow& row, bool) {
    // The conditional binds more loosely than the plus, so the mark is added only when BCMS32 is
    // "1". A marked bill with an empty bank still shows the mark; one whose member is missing
    // stays blank.
    return row.BCMS32 == u"1" ? u"<추가출금>"_s + row.*field : row.*field;
  });
}

Cell stateWord(int tab) {
  // The tab is captured because the same state code can read differently from tab to tab.
  return [tab](const CollectionRow& row, bool) { return collectionGridStateWord(tab, row.BCMS21); };
}

// These tables are filled during program start and copied into the columns when the tabs are first
// built. collectionTab must therefore not be called from a static initialiser of another source
// file, which could run before them.
const QHash<QString, QString> kReceiptKinds = {{u"1"_s, u"전자세금"_s}, {u"2"_s, u"현금영수"_s}};
const QHash<QString, QString> kReceiptStates = {
    {u"1"_s, u"승인완료"_s}, {u"4"_s, u"승인제외"_s}, {u"5"_s, u"승인실패"_s}, {u"7"_s, u"승인대기"_s}};
const QHash<QString, QString> kApprovalStates = {
    {u"N1"_s, u"신규예정"_s}, {u"U1"_s, u"변경예정"_s}, {u"D1"_s, u"해지예정"_s},
    {u"N2"_s, u"신규접수"_s}, {u"U2"_s, u"변경접수"_s}, {u"D2"_s, u"해지접수"_s},
    {u"11"_s, u"승인완료"_s}, {u"12"_s, u"해지회원"_s}, {u"13"_s, u"보류회원"_s}};

// The eleven columns that open every tab, at positions 0 to 10; only the heading of the date
// differs. A column added here moves all later columns of all four tabs. The true in the five
// amount columns sets them apart from the text columns.
QList<CollectionColumn> leadingColumns(const QString& dateHeading) {
  return {{u"고객번호"_s, bill(&CollectionRow::BCMS01)},
          {u"고객명"_s, member(&CollectionRow::SLCMS03)},
          {u"고객정보"_s, member(&CollectionRow::SLCMS04)},
          {u"오류내용"_s, bill(&CollectionRow::BCMS79)},
          {u"약정"_s, [](const CollectionRow& row, bool) { return u' ' + row.BCMS06; }},
          {u"월납입액"_s, amount(&CollectionRow::BCMS07), true},
          {u"전월미수"_s, amount(&CollectionRow::BCMS13), true},
          {u"조정금액"_s, amount(&CollectionRow::BCMS97), true},
          {u"납기내금액"_s, amount(&CollectionRow::BCMS96), true},
          {u"출 금 액"_s, amount(&CollectionRow::BCMS98), true},
          {dateHeading, bill(&CollectionRow::BCMS22)}};
}

// Used by the transfer, virtual-account and cash tabs; the card tab has no receipt columns. An
// unknown kind or state shows as blank.
QList<CollectionColumn> receiptColumns() {
  return {{u"영수증"_s, word(&CollectionRow::BCMS52, kReceiptKinds)},
          {u"영수상태"_s, word(&CollectionRow::BCMS55, kReceiptStates)},
          {u"영수번호"_s, bill(&CollectionRow::BCMS53)},
          {u"영수오류"_s, bill(&CollectionRow::BCMS54)}};
}

QList<CollectionColumn> transferColumns() {
  return leadingColumns(u"출금신청일"_s) +
         QList<CollectionColumn>{
             {u"출금"_s, stateWord(0)},
             {u"납부자번호"_s, bill(&CollectionRow::BCMS02)},
             {u"참고사항"_s, bill(&CollectionRow::BCMS78)},
             {u"담당자"_s, member(&CollectionRow::SLCMS14)},
             {u"고객분류"_s, member(&CollectionRow::SLCMS17)},
             {u"회원상태"_s, member(word(&CollectionRow::SLCMS21, kApprovalStates))},
             {u"출금은행명"_s, marked(&CollectionRow::SLCMS42)},
             {u"예금주성명"_s, member(&CollectionRow::SLCMS44)},
             {u"출금계좌번호"_s, member([](const CollectionRow& row, bool manager) {
                // Outside manager mode the first two characters are replaced: "1234567890" shows
                // as "**34567890". An empty number is returned as it is, so that no stars suggest
                // an account where there is none.
                return manager || row.SLCMS43.isEmpty() ? row.SLCMS43 : u"**"_s + row.SLCMS43.mid(2);
              })},
             {u"생년월일"_s, member([](const CollectionRow& row, bool) { return u' ' + row.SLCMS45.left(6); })},
             {u"계약일자"_s, member(&CollectionRow::SLCMS11)}} +
         receiptColumns() +
         QList<CollectionColumn>{{u"구분"_s, bill(&CollectionRow::BCMS23)},
                                 {u"개인고유번호"_s, bill(&CollectionRow::BCMS91)}};
}

// The deposit sequence comes before the state word here, so the state is at position 12, against
// 11 on the transfer and cash tabs. The member state is wrapped twice: a missing member gives a
// blank, a found one with a code other than "1" or "2" gives the word for others.
QList<CollectionColumn> virtualColumns() {
  return leadingColumns(u"계좌입금일"_s) +
         QList<CollectionColumn>{
             {u"입금연번"_s, bill(&CollectionRow::BCMS92)},
             {u"입금"_s, stateWord(kVirtualTab)},
             {u"참고사항"_s, bill(&CollectionRow::BCMS78)},
             {u"문자"_s, [](const CollectionRow& row, bool) { return row.noticeSent ? u"완료"_s : QString(); }},
             {u"수신자명"_s, member(&CollectionRow::SLCMS52)},
             {u"수신자휴대폰"_s, member(&CollectionRow::SLCMS53)},
             {u"담당자"_s, member(&CollectionRow::SLCMS14)},
             {u"고객분류"_s, member(&CollectionRow::SLCMS17)},
             {u"회원상태"_s,
              member(word(&CollectionRow::SLCMS61, {{u"1"_s, u"등록회원"_s}, {u"2"_s, u"해지회원"_s}}, u"기타"_s))},
             {u"은행명"_s, marked(&CollectionRow::SLCMS63)},
             {u"가상계좌번호"_s, member(&CollectionRow::SLCMS64)},
             {u"예금주"_s, member(&CollectionRow::SLCMS65)},
             {u"계약일자"_s, member(&CollectionRow::SLCMS11)},
             {u"개인고유번호"_s, bill(&CollectionRow::BCMS91)}} +
         receiptColumns() +
         QList<CollectionColumn>{{u"납부자번호"_s, bill(&CollectionRow::BCMS02)},
                                 {u"구분"_s, bill(&CollectionRow::BCMS23)}};
}

// The card number loses its first four characters in manager mode too: "1234567812345678" shows as
// "****567812345678". There is no test for an empty number, which shows as the four stars alone.
QList<CollectionColumn> cardColumns() {
  return leadingColumns(u"카드출금일"_s) +
         QList<CollectionColumn>{
             {u"연번"_s, bill(&CollectionRow::BCMS92)},
             {u"출금"_s, stateWord(2)},
             {u"납부자번호"_s, bill(&CollectionRow::BCMS02)},
             {u"참고사항"_s, bill(&CollectionRow::BCMS78)},
             {u"담당자"_s, member(&CollectionRow::SLCMS14)},
             {u"고객분류"_s, member(&CollectionRow::SLCMS17)},
             {u"신용카드"_s, marked(&CollectionRow::SLCMS72)},
             {u"카드번호"_s, member([](const CollectionRow& row, bool) { return u"****"_s + row.SLCMS73.mid(4, 16); })},
             {u"유효기간"_s, member(&CollectionRow::SLCMS74)},
             {u"생년월일"_s, member([](const CollectionRow& row, bool) { return row.SLCMS75.left(6); })},
             {u"전자동의"_s, member(&CollectionRow::SLCMS76)},
             {u"수신자명"_s, member(&CollectionRow::SLCMS52)},
             {u"수신자휴대폰"_s, member(&CollectionRow::SLCMS53)},
             {u"구분"_s, bill(&CollectionRow::BCMS23)},
             {u"개인고유번호"_s, bill(&CollectionRow::BCMS91)}};
}

QList<CollectionColumn> cashColumns() {
  return leadingColumns(u"납입일자"_s) +
         QList<CollectionColumn>{
             {u"납입"_s, stateWord(3)},
             {u"참고사항"_s, bill(&CollectionRow::BCMS78)},
             {u"담당자"_s, member(&CollectionRow::SLCMS14)},
             {u"고객분류"_s, member(&CollectionRow::SLCMS17)},
             {u"회원상태"_s, member(word(&CollectionRow::SLCMS81,
                                         {{u"1"_s, u"승인완료"_s}, {u"2"_s, u"해지회원"_s}, {u"3"_s, u"보류회원"_s}}))},
             {u"계약일자"_s, member(&CollectionRow::SLCMS11)},
             {u"납부자번호"_s, bill(&CollectionRow::BCMS02)}} +
         receiptColumns() +
         QList<CollectionColumn>{{u"구분"_s, bill(&CollectionRow::BCMS23)},
                                 {u"개인고유번호"_s, bill(&CollectionRow::BCMS91)}};
}

// Without states the filter names none, as for the one of all bills; collectionFilterOf can
// therefore never return it.
CollectionFilter filter(const char16_t* word, QStringList states = {}) { return {QString::fromUtf16(word), states}; }

// The order of the tabs must match the tab indexes, and the order of the filters gives the numbers
// collectionFilterOf returns. Within a tab each state belongs to one filter at most. Some belong
// to none: a received bill has its own filter on the transfer tab only, and a bill on hold has
// none on the virtual-account and cash tabs.
QList<CollectionTab> makeTabs() {
  using namespace bill_state;
  // Failed bills count as planned, the same pair of states that hasExclusionTick accepts.
  const CollectionFilter planned = filter(u"출금예정", {kPlanned, kFailed});
  const CollectionFilter done = filter(u"출금완료", {kWithdrawn, kCollected});
  const CollectionFilter carried = filter(u"이월자료", {kCarried, kPrevious});
  const CollectionFilter stopped = filter(u"출금중지", {kStopped, kOnHold});
  const CollectionFilter all = filter(u"전체자료");
  return {
      {u"1"_s, u" 1.자동이체CMS "_s, {stopped, carried, planned, filter(u"출 금 중", {kReceived}), done, all}, 2,
       transferColumns(), {3, 4, 20, 14, 19, 2}},
      {u"2"_s, u" 2.가상계좌 "_s,
       {filter(u"입금중지", {kStopped}), filter(u"입금예정", {kPlanned, kFailed}), filter(u"입금취소", {kCancelled}),
        filter(u"입금완료", {kWithdrawn, kCollected}), all},
       1, virtualColumns(), {3, 4, 24, 31, 23, 2}},
      {u"3"_s, u" 3.신용카드 "_s, {stopped, carried, planned, done, all}, 2, cardColumns(), {3, 4, 15, 19, 2}},
      {u"4"_s, u" 4.현금기타 "_s, {filter(u"출금중지", {kStopped}), carried, planned, done, all}, 2, cashColumns(),
       {3, 4, 19, 2}},
  };
}

}  // namespace

const CollectionTab& collectionTab(int tab) {
  // Built on the first call and kept to the end of the program, so the returned reference stays
  // valid. The index must be 0 to 3; at() does not handle any other value.
  static const QList<CollectionTab> tabs = makeTabs();
  return tabs.at(tab);
}

QString collectionGridStateWord(int tab, const QString& state) {
  using namespace bill_state;
  // A planned bill has an entry with an empty word, so its cell is blank, whereas a state without
  // an entry falls back to the word for others.
  static const QHash<QString, QString> words = {
      {kPlanned, QString()},  {kWithdrawn, u"완료"_s}, {kCollected, u"수금"_s}, {kReceived, u"접수"_s},
      {kFailed, u"실패"_s},   {kStopped, u"중지"_s},   {kOnHold, u"보류"_s},    {kCarried, u"이월"_s},
      {kPrevious, u"전월"_s}};
  // Checked before the common table because it overrides it: a carried bill reads "이월" on the
  // other tabs but "기타" here. Cancelled is a state only this tab names; elsewhere it falls through
  // to "기타".
  if (tab == kVirtualTab) {
    if (state == kCancelled) return u"취소"_s;
    if (state == kReceived || state == kCarried || state == kPrevious) return u"기타"_s;
  }
  return words.value(state, u"기타"_s);
}

// Returns the first filter that lists the state, or -1 when none does, which callers must check
// before using it as an index. A failed bill gives 2 on the transfer tab and 1 on the
// virtual-account tab.
int collectionFilterOf(int tab, const QString& state) {
  const QList<CollectionFilter>& filters = collectionTab(tab).filters;
  for (int i = 0; i < filters.size(); ++i)
    if (filters[i].states.contains(state)) return i;
  return -1;
}

bool hasExclusionTick(const CollectionRow& row) {
  return row.BCMS21 == bill_state::kPlanned || row.BCMS21 == bill_state::kFailed;
}
// Only "0" excludes; an empty or any other value leaves the bill in. The state is not looked at,
// so hasExclusionTick has to be asked separately.
bool isExcluded(const CollectionRow& row) { return row.BCMS20 == u"0"; }
// Recognised by the exact error text, so whatever writes BCMS79 must keep to this wording.
bool isExpiredRow(const CollectionRow& row) { return row.BCMS79 == u"출금만기"; }

// A leading slash is dropped and the rest padded on the left to ten characters, so "/123" becomes
// a ten-character key ending in 123. Other text is only trimmed.
QString collectionSearchKey(const QString& typed) {
  const QString text = typed.trimmed();
  return text.startsWith(u'/') ? xPadLeft(text.mid(1), 10) : text;
}
