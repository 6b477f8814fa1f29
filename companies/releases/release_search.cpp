/*
 * Holds the fixed descriptions by which release rows are listed, searched and sorted. Each
 * function builds its value once, on the first call, and returns a reference to that one instance.
 * releaseSearch() takes its columns and titles from the two grid lists, which are matched by
 * position.
 */
#include "companies/releases/release_search.h"

#include "placement/browse/sort_orders.h"
#include "placement/search/quick_search_ledgers.h"
#include "foundation/tables/table_openers.h"

const QStringList& releaseGridFields() {
  // The order is not numeric: SLMODEL09 stands seventh, ahead of 07 and 08, and so meets the
  // seventh title, "맵시리얼". Change both lists together, or the titles shift against their columns.
  static const QStringList fields = {"SLMODEL01", "SLMODEL02", "SLMODEL03", "SLMODEL04", "SLMODEL05",
                                     "SLMODEL06", "SLMODEL09", "SLMODEL07", "SLMODEL08"};
  return fields;
}

const QStringList& releaseGridTitles() {
  static const QStringList titles = {"일련번호(부터)", "일련번호(까지)", "출고일자",   "모 델 명", "제품사양",
                                     "수 입 원",       "맵시리얼",       "판매점코드", "판 매 점"};
  return titles;
}

const QuickSearchLedger& releaseSearch() {
  static const QuickSearchLedger ledger{
      .dialogKey = QStringLiteral("SLModelSeek1"),
      .open = xOpenSLMODEL,
      .caption = QStringLiteral(" 업체자료-일련번호검색"),
      .buttonSteps = {{.fields = {QStringLiteral("SLMODEL66")}, .keepsCase = true}},
      .codeTag = QStringLiteral("SLMODEL01"),
      .defaultLeft = 30,
      .startMessage = QStringLiteral(
          "일련번호,모델명,제품사양,수입원,판매점상호,맬시리얼을 입력하고 [Enter]를 누르면 검색을 시작합니다"),
      .textBoxCaption = QStringLiteral(" 찾을 자료는 [F8] "),
      .blankTextMessage = QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"),
      .seeksSlashCode = false,
      .keepsState = false,
      .gridFields = releaseGridFields(),
      .gridTitles = releaseGridTitles(),
      .gridBackgrounds = {{QStringLiteral("SLMODEL04"), kReleaseModelColour}},
      .codeField = QStringLiteral("SLMODEL01"),
      .nameField = QStringLiteral("SLMODEL04")};
  return ledger;
}

const SortOrderLedger& releaseSortOrders() {
  // readReleaseOrder() accepts 1 to 7 to match these seven items. An eighth would need kOrders
  // raised there as well, or it would read back as 1.
  static const SortOrderLedger ledger{
      {QStringLiteral("1.일련번호순"), QStringLiteral("2.출고일자순"), QStringLiteral("3.모델명순"),
       QStringLiteral("4.제품사양순"), QStringLiteral("5.수입원순"), QStringLiteral("6.맵시리얼순"),
       QStringLiteral("7.판매점코드순")},
      QStringLiteral("SLModelSort"),
      true,
      320,
      370,
      QStringLiteral("확인[F12]")};
  return ledger;
}
