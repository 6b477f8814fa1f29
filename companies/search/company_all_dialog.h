#pragma once

#include "placement/browse/browse_all_dialogs.h"

// TFormCorpAll (" 전체자료보기"): the caller's company data set (SLC.DBF) in
// the browse-all dialog (browse_all_dialogs.h): "자료검색[F5]" runs the
// company quick search (TFormCorpSeek, no extra condition), "정렬순서[F6]"
// the company sort order (TFormCorpSort) and "업체카드[F9]" the company
// card (TSLPrt21, "업체카드 인쇄", scope choosable); no delete. The host
// sets DataSet, runs exec() and follows the data set's order and row.
class TFormCorpAll : public BrowseAllDialog {
 public:
  explicit TFormCorpAll(QWidget* owner);
};
