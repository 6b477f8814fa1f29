#pragma once

#include "placement/search/duplicate_list_dialog.h"

// TFormCorpDupe (" 자료중복확인"): the companies whose name-and-phone key
// holds SeekText (companyDuplicateFilter), listed for the duplicate check
// of a new entry, in number order with the number's column yellow and the
// name's light blue. Layout and window position are kept under "CorpDupe"
// and "SLCorpDupe". Everything else is the ledgers' duplicate list.
class TFormCorpDupe : public DuplicateListDialog {
 public:
  explicit TFormCorpDupe(QWidget* parent = nullptr);
};
