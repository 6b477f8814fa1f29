/*
 * Reads single columns from the row a company table stands on and returns them in print form,
 * dropping whatever xSplitAt leaves past the width.
 */
#include "companies/prints/company_print_fields.h"

#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kHeadOfficeDetailWidth = 40;

}  // namespace

QString companyNumber(const dbf::Table& companies) { return companies.text(u"SLM05").trimmed(); }

QString headOfficeDetail(const dbf::Table& companies) {
  QString head;
  QString tail;
  xSplitAt(companies.text(u"SLM33"), 1, kHeadOfficeDetailWidth, head, tail);
  return head;
}
