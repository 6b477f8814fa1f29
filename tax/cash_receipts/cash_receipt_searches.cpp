/*
 * Supplies the fixed descriptions that drive the cash-receipt book's quick search and its choice
 * of sort order. Both functions hold data only: each builds its ledger once and hands out a
 * reference to the same object on later calls, and the searching and sorting are done by whoever
 * reads it.
 */
#include "tax/cash_receipts/cash_receipt_searches.h"

#include "foundation/tables/table_openers.h"
#include "placement/browse/sort_orders.h"
#include "placement/search/quick_search_ledgers.h"

namespace {

constexpr quint32 kYellow = 0xFFFF00;

}  // namespace

// Several lists here are paired by position. The 16 gridFields match the 16 gridTitles, and each
// button caption has its step at the same index, so insert or remove in both. Only the first step
// drops dashes: "1000-00001" is looked for as "100000001".
const QuickSearchLedger& cashReceiptSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("SLECashSeek4"),
      .open = xOpenSLECASH,
      .caption = QStringLiteral(" 빠른검색"),
      .buttonCaptions = {QStringLiteral("영수증번호+신분확인+승인번호+고객명+/고객번호"), QStringLiteral("2.발행일자")},
      .buttonSteps = {{.fields = {QStringLiteral("SLEC65")}, .dropDashes = true, .keepsCase = true},
                      {.fields = {QStringLiteral("SLEC01")}, .keepsCase = true}},
      .continueSteps = {},
      .codeTag = QStringLiteral("SLEC01"),
      .nameTag = {},
      .nameOrderCaption = {},
      .missingCodeMessage = QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요"),
      .defaultLeft = 40,
      .startMessage = QStringLiteral("검색할 자료를 입력하고 [Enter]를 누르면 검색을 시작합니다"),
      .textBoxCaption = QStringLiteral("찾을 자료는[F8]"),
      .blankTextMessage = QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"),
      .codeFilterField = QStringLiteral("SLEC14"),
      .keepsState = false,
      .gridFields = {"SLEC18", "SLEC01", "SLEC02", "SLEC14", "SLEC15", "SLEC03", "SLEC04", "SLEC05", "SLEC06",
                     "SLEC07", "SLEC09", "SLEC10", "SLEC13", "SLEC11", "SLEC12", "SLEC17"},
      .gridTitles = {"영수증번호", "발행일자", "년월", "고객번호", "고객명", "구분", "신분확인", "승인번호",
                     "공급가액", "부가세", "합계금액", "상태", "취소사유", "원거래", "원거래일", "품목"},
      .gridBackgrounds = {{QStringLiteral("SLEC01"), kYellow}},
      .codeField = QStringLiteral("SLEC14"),
      .nameField = QStringLiteral("SLEC15")};
  return ledger;
}

// The captions carry their own numbers, so moving one means renumbering its text as well.
const SortOrderLedger& cashReceiptSortOrders() {
  static const SortOrderLedger ledger{
      {QStringLiteral("1.문서번호순"), QStringLiteral("2.발행일자순")}, QStringLiteral("SLECashSort"), false, 220, 330};
  return ledger;
}
