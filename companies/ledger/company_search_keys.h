#pragma once

#include "placement/records/record_entry.h"

#include <QString>

// The derived search keys of a company row (SLC.DBF), rebuilt from the
// row's other fields by every save of the company screen and by every
// imported row. The searches look for a text inside them with the xBase
// substring operator (company_search.h).
//
// The values are the texts as the screen's edits hold them: masked
// telephones with their blanks and dashes, so an empty number gives only
// blanks and dashes. A field missing from the map counts as empty. The keys
// keep the letter case they were typed in; the searches compare them in
// ASCII capitals. A key longer than its field (SLM64 100 bytes, SLM65 170,
// SLM66 100) is cut at the field's width in CP949 bytes without splitting a
// two-byte character. Stateless and thread-safe.
struct CompanySearchKeys {
  QString slm64;  // the other items
  QString slm65;  // registration date, names and telephones
  QString slm66;  // both addresses
};

// SLM64 = SLC41 + SLC42 + SLC43 + SLC44 (the fields' order: the screen's
// second other-item row, SLC43, comes third) without blanks.
// SLM65 = SLM07 + SLM01 + SLC08 + SLC18 + SLM13, then "," + each of SLM12,
// SLM27, SLM28, SLM29, SLM34, SLM36 and SLM35, without blanks and "-" (the
// date keeps its dots).
// SLM66 = SLM22 + SLM23 + SLM32 + SLM33 without blanks.
CompanySearchKeys companySearchKeys(const RecordFields& fields);
