/*
 * Holds the constant descriptions that drive the book's two quick searches and its sort-order
 * dialog, and the lists of fields the searches hand back. A search description names the table
 * opener, the tags, the search steps behind each button and the grid's columns. The lists work by
 * position: grid titles pair with grid fields, button captions with button steps, and result
 * fields with the slots the dialogs fill. Each object is a function-local static, built at the
 * first call and shared from then on, so the returned references stay valid while the program
 * runs.
 */
#include "tax/invoices/tax_searches.h"

#include "foundation/tables/table_openers.h"
#include "placement/browse/sort_orders.h"
#include "placement/search/quick_search_ledgers.h"

namespace {

constexpr quint32 kTaxSearchesYellow = 0xFFFF00;
const QString kStartMessage = QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다");
const QString kTextBoxCaption = QStringLiteral("찾을 자료는[F8]");

// Paired by position with documentGridTitles, 27 entries each. The field numbers have gaps, so a
// title cannot be found by number: the eleventh entry is SLTAX13 and its title "공급가". Insert or
// remove in both lists together.
const QStringList& documentGridFields() {
  static const QStringList fields = {"SLTAX01", "SLTAX02", "SLTAX03", "SLTAX04", "SLTAX05", "SLTAX06", "SLTAX07",
                                     "SLTAX08", "SLTAX09", "SLTAX10", "SLTAX13", "SLTAX14", "SLTAX15", "SLTAX16",
                                     "SLTAX17", "SLTAX18", "SLTAX19", "SLTAX20", "SLTAX21", "SLTAX23", "SLTAX24",
                                     "SLTAX25", "SLTAX26", "SLTAX27", "SLTAX28", "SLTAX29", "SLTAX34"};
  return fields;
}

const QStringList& documentGridTitles() {
  static const QStringList titles = {"문서번호", "발행일자", "업체번호", "사업자번호", "업체상호", "대표자명",
                                     "주소1",    "주소2",    "업태",     "종목",       "공급가",   "부가세",
                                     "합계금액", "이전미수", "입금금액", "결제잔액",   "기타사항1", "기타사항2",
                                     " 발행",    "결제",     "담당자명", "휴대폰",     "이메일",   "전송결과",
                                     "연동문서번호", "발행상태", "종사업장"};
  return titles;
}

// ASDOC31 and ASDOC32 stand here twice, as columns 4 and 5 and again as 14 and 15.
// businessGridTitles repeats their titles at the same places, so dropping one pair means dropping
// it in both lists.
const QStringList& businessGridFields() {
  static const QStringList fields = {"ASDOC03", "ASDOC04", "ASDOC12", "ASDOC31", "ASDOC32",
                                     "ASDOC05", "ASDOC06", "ASDOC07", "ASDOC09", "ASDOC01",
                                     "ASDOC24", "ASDOC25", "ASDOC26", "ASDOC31", "ASDOC32"};
  return fields;
}

const QStringList& businessGridTitles() {
  static const QStringList titles = {"업 체 명", "대표자명", "등록번호", "구분", "현금영수증",
                                     "사업장(행정주소)", "사업장(상세주소)", "업태", "종목", "관리번호",
                                     "담당자", "휴대폰", "이메일", "구분", "현금영수증"};
  return titles;
}

}  // namespace

// The name tag is SLTAX01, the document number, so what the dialog calls name order is number
// order here, although the name field is the trade name SLTAX05. Only the first step drops dashes:
// "123-45" is looked for as "12345" in SLTAX65, while a date typed as "2024-05" keeps its dash for
// SLTAX02. Designated initialisers must follow the order in which QuickSearchLedger declares its
// members; a member left out, such as chooseCaption, takes its default.
const QuickSearchLedger& taxDocumentSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("SLTaxSeek4"),
      .open = xOpenSLTAX,
      .caption = QStringLiteral(" 빠른검색"),
      .buttonCaptions = {QStringLiteral("1.영수증번호+사업자번호+업체상호+/업체번호"), QStringLiteral("2.발행일자")},
      .buttonSteps = {{.fields = {QStringLiteral("SLTAX65")}, .dropDashes = true, .keepsCase = true},
                      {.fields = {QStringLiteral("SLTAX02")}, .keepsCase = true}},
      .continueSteps = {},
      .codeTag = QStringLiteral("SLTAX03"),
      .nameTag = QStringLiteral("SLTAX01"),
      .nameOrderCaption = {},
      .missingCodeMessage = QStringLiteral("업체번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      .defaultLeft = 40,
      .startMessage = kStartMessage,
      .textBoxCaption = kTextBoxCaption,
      .keepsState = false,
      .gridFields = documentGridFields(),
      .gridTitles = documentGridTitles(),
      .gridBackgrounds = {{QStringLiteral("SLTAX01"), kTaxSearchesYellow}},
      .codeField = QStringLiteral("SLTAX03"),
      .nameField = QStringLiteral("SLTAX05")};
  return ledger;
}

// Here the name tag is ASDOC03, so name order is trade-name order. One button has one step; a
// second button would need both a caption and a step at the same position.
const QuickSearchLedger& businessSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("SLSaupSeekX5"),
      .open = xOpenASDOC,
      .caption = QStringLiteral(" 빠른검색"),
      .buttonCaptions = {QStringLiteral("등록번호+대표자명+상호+신분확인+/관리번호")},
      .buttonSteps = {{.fields = {QStringLiteral("ASDOC65")}, .dropDashes = true, .keepsCase = true}},
      .continueSteps = {},
      .codeTag = QStringLiteral("ASDOC01"),
      .nameTag = QStringLiteral("ASDOC03"),
      .nameOrderCaption = {},
      .missingCodeMessage = QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      .chooseCaption = QStringLiteral("자료선택[F12]"),
      .cancelCaption = QStringLiteral("작업취소[Esc]"),
      .defaultLeft = 40,
      .startMessage = kStartMessage,
      .textBoxCaption = kTextBoxCaption,
      .keepsState = false,
      .gridFields = businessGridFields(),
      .gridTitles = businessGridTitles(),
      .gridBackgrounds = {{QStringLiteral("ASDOC03"), kTaxSearchesYellow}},
      .codeField = QStringLiteral("ASDOC01"),
      .nameField = QStringLiteral("ASDOC03")};
  return ledger;
}

// The values are given by position and must keep the member order of SortOrderLedger. The digit in
// each caption equals its place in the list, which is also the tag it selects, so moving a caption
// means renumbering it and changing the tags with it.
const SortOrderLedger& taxSortOrders() {
  static const SortOrderLedger ledger{{QStringLiteral("1.문서번호순"), QStringLiteral("2.발행일자순"),
                                       QStringLiteral("3.업체번호순"), QStringLiteral("4.사업자번호"),
                                       QStringLiteral("5.업체상호순")},
                                      QStringLiteral("SLTaxSort"),
                                      false,
                                      220,
                                      330};
  return ledger;
}

// TFormSLTaxSeek::done appends the texts in this order, so Results[0] is SLTAX03, Results[10] is
// SLTAX22 and Results[14] is SLTAX34. A field put in the middle shifts the index of those behind
// it.
const QStringList& taxDocumentResultFields() {
  static const QStringList fields = {"SLTAX03", "SLTAX04", "SLTAX05", "SLTAX06", "SLTAX07",
                                     "SLTAX08", "SLTAX09", "SLTAX10", "SLTAX19", "SLTAX20",
                                     "SLTAX22", "SLTAX24", "SLTAX25", "SLTAX26", "SLTAX34"};
  return fields;
}

// Names the exceptions: four of the fifteen come back as stored, and a field not listed here
// counts as trimmed. A buyer number right-aligned in SLTAX03 thus keeps its leading blanks.
bool taxDocumentResultTrimmed(const QString& field) {
  return !QStringList{"SLTAX03", "SLTAX04", "SLTAX22", "SLTAX34"}.contains(field);
}

// The order is that of the record's slots, not of the grid or the table: the trade name ASDOC03
// comes fifth, behind ASDOC04. Swapping two entries would silently put each text into the other's
// slot.
const QStringList& businessResultFields() {
  static const QStringList fields = {"ASDOC01", "ASDOC12", "ASDOC34", "ASDOC04", "ASDOC03", "ASDOC05", "ASDOC06",
                                     "ASDOC07", "ASDOC09", "ASDOC24", "ASDOC25", "ASDOC26", "ASDOC31", "ASDOC32"};
  return fields;
}

// Five of the fourteen stay as stored. The neighbours ASDOC24 and ASDOC26 are trimmed but ASDOC25
// is not, so a field added to the result list needs its own decision here.
bool businessResultTrimmed(const QString& field) {
  return !QStringList{"ASDOC01", "ASDOC12", "ASDOC34", "ASDOC25", "ASDOC31"}.contains(field);
}
