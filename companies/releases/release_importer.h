#pragma once

#include <QString>

class QWidget;

namespace dbf {
class Table;
}

// TSLModelimport: imports releases from a spreadsheet through the import
// screen of the spreadsheets (TFormExcel2DBF, described as "표준 엑셀포맷을
// 지원합니다."), one row at a time by importReleaseRow (release_import.h),
// in the mode the user picks: "skip" rows whose serial is in the table,
// "over" them, or "init" (empty the table first, then skip repeats).
//
// The all-releases screen creates it, sets DataSet (its own cursor over
// SLMODEL.DBF, open shared; no other cursor of this program may hold the
// table open while an "init" import empties it), calls Run and frees it.
// The data set's order is selected back afterwards; the rows written are
// there whatever the import screen reports. User-interface thread only.
class TSLModelimport {
 public:
  dbf::Table* DataSet = nullptr;  // not owned
  QString InitialFile;            // loaded in place of asking the user for a file

  // Shows the import screen modally over parent. Failures are shown there.
  void Run(QWidget* parent);
};
