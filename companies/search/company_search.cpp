/*
 * Defines how companies are searched, sorted and checked for duplicates. The search and sort
 * descriptions are built once, on first use, and shared by reference. Searches run against derived
 * key fields, so one text can match several company fields at once. The name-and-phone step serves
 * both the first search button and companyDuplicateFilter(), which keeps the duplicate check in
 * line with what a user would find by searching.
 */
#include "companies/search/company_search.h"

#include "placement/browse/sort_orders.h"
#include "companies/ledger/company_field_titles.h"
#include "placement/search/quick_search.h"
#include "placement/search/quick_search_ledgers.h"
#include "foundation/tables/table_openers.h"

namespace {

const QString kNamePhoneKey = QStringLiteral("UPPER(SLM65)");
const QString kAddressKey = QStringLiteral("UPPER(SLM66)");
const QString kOtherItemsKey = QStringLiteral("UPPER(SLM64)");

// companySearch() derives its titles from this list, and the duplicate list shows the same
// columns.
const QStringList& searchGridFields() {
  static const QStringList fields = {"SLM05", "SLM01", "SLC08", "SLM13", "SLC18", "SLM12", "SLM27",
                                     "SLM29", "SLM34", "SLM36", "SLM21", "SLM22", "SLM23", "SLM31",
                                     "SLM32", "SLM33", "SLC06", "SLM04", "SLM07", "SLC09", "SLC12",
                                     "SLC13", "SLC14", "SLC15", "SLC19", "SLM28", "SLM35"};
  return fields;
}

const SearchStep& namePhoneStep() {
  // The flag sets this step apart from the address and other-items steps: "-" is dropped along
  // with the blanks, so "02-123-4567" is looked for as "021234567". SLM65 is stored without
  // either, and a typed dash left in would find nothing.
  static const SearchStep step{{kNamePhoneKey}, true};
  return step;
}

}  // namespace

const QuickSearchLedger& companySearch() {
  // Entry i of buttonSteps belongs to entry i of buttonCaptions. The continueSteps run in the
  // order listed, after the first button found nothing, and the number comes last. Its text is
  // padded to the field's width: "123" is looked for as seven blanks and "123", since SLM05 is
  // stored right-aligned.
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("CorpSeek"),
      .open = xOpenSLC,
      .caption = QStringLiteral(" 빠른검색"),
      .buttonCaptions = {QStringLiteral("1.업체명+대표자+담당자+전화번호+/관리번호 ( 2,3,4번 연속검색 )"),
                         QStringLiteral("2.사업부주소+본사주소"), QStringLiteral("3.기타사항")},
      .buttonSteps = {namePhoneStep(), {{kAddressKey}}, {{kOtherItemsKey}}},
      .continueSteps = {{{kAddressKey}}, {{kOtherItemsKey}}, {{QStringLiteral("SLM05")}, false, true}},
      .codeTag = QStringLiteral("SLM05"),
      .nameTag = QStringLiteral("SLM01"),
      .nameOrderCaption = QStringLiteral("관리번호순이 아닌 업체명순으로 정렬합니다."),
      .continueCaption = QStringLiteral("1번 검색항목에 연속검색 기능을 사용합니다."),
      .missingCodeMessage = QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      .chooseCaption = QStringLiteral("선 택[F12]"),
      .cancelCaption = QStringLiteral("취 소[Esc]"),
      .defaultLeft = 30,
      .sortTicked = QStringLiteral("Y"),
      .sortUnticked = QStringLiteral("N"),
      .nameOrderByDefault = false,
      .startsInCodeOrder = false,
      .remembersEverySearch = true,
      .gridFields = searchGridFields(),
      .gridTitles = companyFieldTitles(searchGridFields()),
      .codeField = QStringLiteral("SLM05"),
      .nameField = QStringLiteral("SLM01"),
      .phone1Field = QStringLiteral("SLM27"),
      .phone2Field = QStringLiteral("SLM12")};
  return ledger;
}

const SortOrderLedger& companySortOrders() {
  // The digits are part of the captions, while the position selects the tag. An order inserted in
  // the middle means renumbering the captions after it and moving the tags of xOpenSLC to match.
  static const SortOrderLedger ledger{
      {QStringLiteral("1.업체명순"), QStringLiteral("2.고객분류순"), QStringLiteral("3.관리번호순"),
       QStringLiteral("4.구분코드순"), QStringLiteral("5.구분일자순"), QStringLiteral("6.D.M 우편순"),
       QStringLiteral("7.사업부주소순"), QStringLiteral("8.본사주소순"), QStringLiteral("9.기타사항순")},
      QStringLiteral("SLCorpSort"),
      false,
      320,
      370};
  return ledger;
}

QString companyDuplicateFilter(const QString& value) {
  // The same step prepares the text and names the key, so both sides follow one rule. "Abc 02-123"
  // becomes "ABC02123" and matches each row whose SLM65, in capitals, contains it.
  return QuickSearch::containsFilter(QuickSearch::preparedText(value, namePhoneStep()), namePhoneStep().fields, {});
}
