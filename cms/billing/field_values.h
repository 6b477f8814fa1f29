#pragma once

#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"

// A field of the billing and member tables as the billing code reads it:
// text without its trailing blanks and control characters, amounts in whole
// won.
inline QString fieldText(const dbf::Table& table, QStringView field) {
  return trimRightSpaceAndControls(table.text(field));
}

inline qint64 fieldAmount(const dbf::Table& table, QStringView field) { return qint64(table.number(field)); }
