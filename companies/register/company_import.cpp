#include "companies/register/company_import.h"

#include "platform/dbf/table.h"
#include "placement/imports/ledger_import.h"
#include "companies/ledger/company_search_keys.h"
#include "companies/register/company_export_fields.h"
#include "foundation/routines/address_routines.h"

namespace {

// An address given in two cells, cut again into region and detail.
void splitAddress(dbf::Table& companies, const char16_t* region, const char16_t* detail) {
  const QString joined =
      (companies.text(region).trimmed() + u' ' + companies.text(detail).trimmed()).trimmed();
  companies.setText(region, xSplitAddress(joined, 1));
  companies.setText(detail, xSplitAddress(joined, 2));
}

// The three search keys from the fields as stored, as the company screen's
// save builds them.
void writeCompanyKeys(dbf::Table& companies) {
  RecordFields fields;
  for (const char* name : {"SLM07", "SLM01", "SLC08", "SLC18", "SLM13", "SLM12", "SLM27", "SLM28", "SLM29", "SLM34",
                           "SLM36", "SLM35", "SLM22", "SLM23", "SLM32", "SLM33", "SLC41", "SLC42", "SLC43", "SLC44"})
    fields.insert(QString::fromLatin1(name), companies.text(QString::fromLatin1(name)));
  const CompanySearchKeys keys = companySearchKeys(fields);
  companies.setText(u"SLM64", keys.slm64);
  companies.setText(u"SLM65", keys.slm65);
  companies.setText(u"SLM66", keys.slm66);
}

// Runs after the columns of a sheet from elsewhere are written: the
// addresses are settled first, as the keys are built from the stored values.
// The company register's own export carries the two lines of each address
// as stored, and they stay so.
void settleAddressesAndKeys(dbf::Table& companies) {
  splitAddress(companies, u"SLM22", u"SLM23");
  splitAddress(companies, u"SLM32", u"SLM33");
  writeCompanyKeys(companies);
}

}  // namespace

const LedgerImport& companyImport() {
  using enum ImportTreatment;
  static const LedgerImport import{
      QStringLiteral("SLM05"),
      {{QStringLiteral("SLM05"), Code},    {QStringLiteral("SLM07"), Date},    {QStringLiteral("SLM04"), AsIs},
       {QStringLiteral("SLM01"), AsIs},    {QStringLiteral("SLC08"), AsIs},    {QStringLiteral("SLM13"), Phone},
       {QStringLiteral("SLC18"), AsIs},    {QStringLiteral("SLM12"), Phone},   {QStringLiteral("SLC19"), AsIs},
       {QStringLiteral("SLC06"), AsIs},    {QStringLiteral("SLM18"), AsIs},    {QStringLiteral("SLM40"), AsIs},
       {QStringLiteral("SLC09"), Date},    {QStringLiteral("SLC12"), AsIs},    {QStringLiteral("SLC13"), AsIs},
       {QStringLiteral("SLC41"), AsIs},    {QStringLiteral("SLC43"), AsIs},    {QStringLiteral("SLC42"), AsIs},
       {QStringLiteral("SLC44"), AsIs},    {QStringLiteral("SLM21"), AsIs},    {QStringLiteral("SLM22"), AsIs},
       {QStringLiteral("SLM23"), AsIs},    {QStringLiteral("SLM27"), Phone},   {QStringLiteral("SLM29"), Phone},
       {QStringLiteral("SLM28"), Phone},   {QStringLiteral("SLM31"), AsIs},    {QStringLiteral("SLM32"), AsIs},
       {QStringLiteral("SLM33"), AsIs},    {QStringLiteral("SLM34"), Phone},   {QStringLiteral("SLM36"), Phone},
       {QStringLiteral("SLM35"), Phone},   {QString(), Ignored},               {QStringLiteral("SLM39"), AsIs},
       {QStringLiteral("SLM49"), AsIs}},
      settleAddressesAndKeys,
      companyExportFields(),
      writeCompanyKeys};
  return import;
}
