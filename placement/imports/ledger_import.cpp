#include "placement/imports/ledger_import.h"

#include "foundation/records/record_code.h"
#include "office/agency/record_keys.h"
#include "platform/dbf/table.h"
#include "placement/placements/placement_keys.h"
#include "placement/records/search_keys.h"
#include "placement/records/write_guards.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"


namespace {

constexpr int kCodeWidth = 10;
constexpr int kAgeWidth = 2;

RecordFields storedFields(const dbf::Table& table, std::initializer_list<const char*> names) {
  RecordFields fields;
  for (const char* name : names) fields.insert(QString::fromLatin1(name), table.text(QString::fromLatin1(name)));
  return fields;
}

void writeSearchKeys(dbf::Table& table, const SearchKeys& keys) {
  table.setText(u"SLM55", keys.slm55);
  if (keys.slm57) table.setText(u"SLM57", *keys.slm57);
  table.setText(u"SLM66", keys.slm66);
}

void writeOfferKeys(dbf::Table& table) {
  const RecordFields fields = storedFields(table, {"ILY03", "ILY10", "ILY13", "ILY14", "ILY15", "ILY32", "ILY33"});
  writeSearchKeys(table, offerSearchKeys(fields, OfferNameComma::None));
}

void writeSeekerKeys(dbf::Table& table) {
  const RecordFields fields = storedFields(
      table, {"ILM03", "ILM12", "ILM13", "ILM14", "ILM51", "SLM18", "ILM30", "ILM31", "ILM10", "ILM11"});
  writeSearchKeys(table, seekerSearchKeys(fields));
}

QList<ImportColumn> columnsOf(std::initializer_list<std::pair<const char*, ImportTreatment>> columns) {
  QList<ImportColumn> list;
  for (const auto& [field, treatment] : columns) list.append({QString::fromLatin1(field), treatment});
  return list;
}

// The live row of code, if any: the table then stands on it.
bool seekLiveRow(dbf::Table& table, const QString& field, const QString& code) {
  if (!table.seek(code)) return false;
  for (; !table.eof() && fieldHolds(table, field, code); table.skip())
    if (!table.isDeleted()) return true;
  return false;
}

void writeColumns(const LedgerImport& import, dbf::Table& table, const QStringList& cells) {
  for (qsizetype i = 0; i < import.columns.size(); ++i) {
    const ImportColumn& column = import.columns[i];
    if (column.treatment == ImportTreatment::Ignored) continue;
    table.setText(column.field, importedValue(column.treatment, cells.value(i)));
  }
  import.writeKeys(table);
}

}  // namespace

const LedgerImport& offerImport() {
  using enum ImportTreatment;
  static const LedgerImport import{
      QStringLiteral("ILY01"),
      columnsOf({{"ILY01", Code},  {"ILY02", Date},  {"ILY03", AsIs},  {"ILY16", AsIs},  {"ILY15", Phone},
                 {"ILY20", AsIs},  {"ILY07", AsIs},  {"ILY04", AsIs},  {"ILY05", Age},   {"ILY06", AsIs},
                 {"ILY31", AsIs},  {"ILY32", AsIs},  {"ILY33", AsIs},  {"ILY21", AsIs},  {"ILY13", Phone},
                 {"ILY14", Phone}, {"SLM18", AsIs},  {"ILY10", Phone}, {"ILY09", AsIs},  {"ILY22", AsIs}}),
      writeOfferKeys};
  return import;
}

const LedgerImport& placementImport() {
  using enum ImportTreatment;
  static const LedgerImport import{
      QStringLiteral("ILS01"),
      columnsOf({{"ILS01", Code},    {"ILS51", AsIs},    {"ILS52", AsIs},    {"ILS53", AsIs},    {"ILS12", AsIs},
                 {"ILS11", Code},    {"ILS31", AsIs},    {"ILS32", AsIs},    {"ILS33", AsIs},    {"ILS34", AsIs},
                 {"ILS35", AsIs},    {"ILS43", AsIs},    {"ILS13", AsIs},    {"ILS04", AsIs},    {"ILS05", Ignored},
                 {"ILS17", AsIs},    {"ILS42", AsIs},    {"ILS14", Ignored}, {"ILS15", Ignored}, {"ILS16", Ignored},
                 {"ILS61", AsIs},    {"ILS62", AsIs},    {"ILS63", Ignored}, {"ILS54", AsIs},    {"ILS55", AsIs},
                 {"ILS56", AsIs},    {"ILS44", AsIs},    {"ILSA1", AsIs},    {"ILSA2", Code},    {"ILSA3", AsIs},
                 {"ILSA4", AsIs},    {"ILSB1", AsIs},    {"ILSB2", Code},    {"ILSB3", AsIs},    {"ILSB4", AsIs},
                 {"ILSC1", AsIs},    {"ILSC2", Code},    {"ILSC3", AsIs},    {"ILSC4", AsIs},    {"ILSD1", AsIs},
                 {"ILSD2", Code},    {"ILSD3", AsIs},    {"ILSD4", AsIs},    {"ILSE1", AsIs},    {"ILSE2", Code},
                 {"ILSE3", AsIs},    {"ILSE4", AsIs}}),
      writePlacementKeys};
  return import;
}

const LedgerImport& seekerImport() {
  using enum ImportTreatment;
  static const LedgerImport import{
      QStringLiteral("ILM01"),
      columnsOf({{"ILM01", Code},  {"ILM02", Date},  {"ILM03", AsIs},  {"ILM06", AsIs},  {"ILM05", AsIs},
                 {"ILM04", Date},  {"ILM08", AsIs},  {"ILM07", Age},   {"ILM45", AsIs},  {"ILM46", AsIs},
                 {"ILM40", AsIs},  {"ILM47", AsIs},  {"ILM16", AsIs},  {"ILM23", AsIs},  {"ILM48", AsIs},
                 {"ILM49", AsIs},  {"SLM18", AsIs},  {"ILM30", AsIs},  {"ILM31", AsIs},  {"ILM09", AsIs},
                 {"ILM10", AsIs},  {"ILM11", AsIs},  {"ILM12", Phone}, {"ILM14", Phone}, {"ILM13", Phone},
                 {"ILM50", AsIs},  {"ILM51", AsIs},  {"ILM43", AsIs},  {"ILM44", AsIs},  {"ILM17", AsIs},
                 {"ILM41", AsIs},  {"ILM42", AsIs},  {"ILM25", AsIs},  {"ILM24", AsIs},  {"ILM21", AsIs},
                 {"ILM22", AsIs},  {"ILM20", AsIs},  {"ILM26", AsIs}}),
      writeSeekerKeys};
  return import;
}

QString importedValue(ImportTreatment treatment, const QString& cell) {
  switch (treatment) {
    case ImportTreatment::AsIs:
      return cell;
    case ImportTreatment::Code:
      return xPadLeft(cell.trimmed(), kCodeWidth);
    case ImportTreatment::Date:
      return xNormalizeDate(cell);
    case ImportTreatment::Phone:
      return xFormatPhone(cell);
    case ImportTreatment::Age:
      // xDigitsOnly gives "0" for a cell without digits; an age nobody gave
      // is no age of 0.
      return xIsBlank(cell) ? QString() : xPadLeft(xDigitsOnly(cell, false), kAgeWidth, u'0');
    case ImportTreatment::Number:
      return QString::number(xToInt(cell));
    case ImportTreatment::Ignored:
      return {};
  }
  return {};
}

QString importLedgerRow(const LedgerImport& import, dbf::Table& table, const QString& mode,
                        const QStringList& cells) {
  if (xIsBlank(cells.value(0))) return QStringLiteral("E");
  if (!isRecordCode(cells.value(0))) return QStringLiteral("C");
  const QString code = importedValue(ImportTreatment::Code, cells.value(0));
  const bool exists = seekLiveRow(table, import.codeField, code);
  if (exists && mode != QLatin1StringView("over")) return QStringLiteral("D");

  if (exists) {
    RowLock lock(table);
    writeColumns(import, table, cells);
    table.commit();
  } else {
    AppendedRow row(table);
    writeColumns(import, table, cells);
    table.commit();
    row.written();
    table.unlockRecord();
  }
  return QStringLiteral("N");
}
