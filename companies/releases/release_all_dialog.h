#pragma once

#include "placement/browse/browse_all_dialogs.h"
#include "platform/dbf/table.h"

#include <functional>

// TFormSLModelAll (" 전체 일련번호 출고현황 "): every company's releases in
// the browse-all dialog (browse_all_dialogs.h), over a cursor of its own on
// SLMODEL.DBF, opened in the order stored under "ModelAll1"/"SORT" on the
// last row and storing its order when it closes. Commands:
//   "자료삭제[F4]" (DEL) deletes the release, after the ledger's question;
//   "자료검색[F5]" the release search over every company (TFormSLModelSeek);
//   "정렬순서[F6]" the release orders (TFormSLModelSort);
//   "엑셀로 저장하기[F7]" (PRT) the spreadsheet export of the releases
//                  (TFormDBF2Excel, settings "SLModelAll");
//   "엑셀을 붙여넣기[F8]" (REP) the spreadsheet import (TSLModelimport);
//   "작업완료[Esc]" (also a double click) closes.
// The grid's layout and the window's place are kept under "ModelAll1".
//
// The ledger creates it, sets WithLedgerClosed, runs exec() and frees it.
// User-interface thread only.
class TFormSLModelAll : public BrowseAllDialog {
 public:
  explicit TFormSLModelAll(QWidget* owner);
  ~TFormSLModelAll() override;

  // Runs work (the import) with the ledger's own cursors on the table
  // closed, so that an import may empty it; none: work runs as it is.
  std::function<void(const std::function<void()>& work)> WithLedgerClosed;
  // The spreadsheet the import loads in place of asking the user.
  QString ImportFile;

  // The commands of the screen's own, as their buttons run them.
  void exportToExcel();
  void importFromExcel();

 protected:
  void openDataSet() override;
  void closeDataSet() override;

 private:
  dbf::Table m_releases;
};
