#pragma once

#include "placement/search/quick_search_dialog.h"

// TFormCorpSeek (" 빠른검색"): the quick search of the companies
// (company_search.h), the quick search dialog of the job ledgers over
// SLC.DBF. The company screen, the all-companies grid, the company
// register (with its selection as ExtraQuery) and the serial-number
// releases create it, set UseQuery and ExtraQuery, run exec() and, after an
// OK result, read FoundRecNo, FoundNo and FoundName.
//
// The dialog keeps its last search across showings and program runs: it
// opens again on the list and the row it was left on, the previous
// caller's condition included, until a new search replaces it.
// User-interface thread only.
class TFormCorpSeek : public QuickSearchDialog {
 public:
  explicit TFormCorpSeek(QWidget* parent = nullptr);

  // Set before showing: non-zero restricts every search to ExtraQuery, the
  // caller's xBase condition.
  int& UseQuery = FilterOn;
  QString& ExtraQuery = Filter;

  // Set by OK: the chosen row's record number (0 when the grid had no
  // row), its number SLM05 as stored and its name SLM01 trimmed.
  qint64& FoundRecNo = ResultRecNo;
  QString& FoundNo = ResultCode;
  QString FoundName;

  void done(int result) override;
};
