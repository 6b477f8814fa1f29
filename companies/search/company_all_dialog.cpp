/*
 * Sets up the browse-all dialog for the company table. The constructor hands the base class a
 * description of the columns and the window, then adds tool tips and the callbacks Seek,
 * ChooseOrder and PrintCard. Seek and PrintCard create their dialog or report on the stack for
 * each call, so no search or card object is kept between uses.
 */
#include "companies/search/company_all_dialog.h"

#include "companies/ledger/company_field_titles.h"
#include "companies/prints/company_card_report.h"
#include "companies/search/company_seek_dialog.h"
#include "companies/search/company_sort_dialog.h"

#include <QPushButton>

namespace {

// The titles are derived from this same list in the constructor, so a field added here needs a
// title that companyFieldTitles() can give.
const QStringList& columns() {
  static const QStringList fields = {"SLM01", "SLM04", "SLM05", "SLC06", "SLM07", "SLC08", "SLC18", "SLC19",
                                     "SLM12", "SLM17", "SLM21", "SLM22", "SLM23", "SLM27", "SLM28", "SLM31",
                                     "SLM32", "SLM33", "SLM34", "SLM35", "SLC41", "SLC42", "SLC43", "SLC44"};
  return fields;
}

}  // namespace

TFormCorpAll::TFormCorpAll(QWidget* owner)
    : BrowseAllDialog({.caption = QStringLiteral(" 전체자료보기"),
                       .layoutKey = QStringLiteral("CorpAll"),
                       .columns = columns(),
                       .titles = companyFieldTitles(columns()),
                       .cardCaption = QStringLiteral("업체카드[F9]"),
                       .positionKey = QStringLiteral("SLCorpAll"),
                       .defaultTop = 100,
                       .defaultLeft = 2},
                      owner) {
  // The buttons are looked up by name, which works here because the base constructor has already
  // run.
  button(QStringLiteral("BitBtnSeek"))->setToolTip(QStringLiteral("업체명,전화번호등으로 특정업체를 검색합니다."));
  button(QStringLiteral("BitBtnSort"))->setToolTip(QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다."));
  button(QStringLiteral("BitBtnPrt"))->setToolTip(QStringLiteral("신상카드를 인쇄합니다."));
  Seek = [this] {
    TFormCorpSeek seek(this);
    // DBF record numbers start at 1, so 0 can stand for no row: a cancelled search gives it, and
    // so does OK on an empty grid.
    return seek.exec() == QDialog::Accepted ? seek.FoundRecNo : qint64(0);
  };
  ChooseOrder = runSortDialog<TFormCorpSort>;
  PrintCard = [](dbf::Table& dataSet) {
    TSLPrt21 card;
    // The card works on the caller's table through a pointer and does not own it.
    card.DataSet = &dataSet;
    card.ScopeChoosable = true;
    card.Print(QStringLiteral("업체카드 인쇄"));
  };
}
