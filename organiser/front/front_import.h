#pragma once

#include "organiser/front/front_exchange.h"

#include <QString>

class QWidget;

// TSLFrontImport: the spreadsheet import of the consultation log through
// the import screen TFormExcel2DBF (" 엑셀포맷을 지원합니다.") and
// FrontRowImporter. For the length of Run the table is in the date order
// without its filter (so a row the view hides is still found); afterwards
// order and filter are back. DataSet is open shared and nothing else holds
// it open while "init" empties it. Failures are shown by the import screen.
// User-interface thread only.
class TSLFrontImport {
 public:
  dbf::Table* DataSet = nullptr;  // not owned
  bool InitAllowed = true;        // mode "init" offered (the delete right)
  QString InitialFile;            // loaded on show in place of asking

  void Run(QWidget* parent);
};
