#include "placement/imports/ledger_import.h"

#include "foundation/excel/caption_columns.h"
#include "foundation/excel/import_door.h"
#include "foundation/excel/replaced_rows.h"

#include "office/agency/record_keys.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "placement/placements/placement_exports.h"
#include "placement/placements/placement_keys.h"
#include "placement/records/search_keys.h"
#include "placement/records/write_guards.h"
#include "placement/registers/offer_export_fields.h"
#include "placement/registers/seeker_register_columns.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"

#include <QHash>

#include <algorithm>
#include <optional>


namespace {

using namespace Qt::StringLiterals;

constexpr int kLedgerImportCodeWidth = 10;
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
  writeSearchKeys(table, offerSearchKeys(fields));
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

// The sheet column of the key field.
qsizetype codeColumn(const LedgerImport& import) {
  for (qsizetype i = 0; i < import.columns.size(); ++i)
    if (import.columns[i].field == import.codeField && import.columns[i].treatment != ImportTreatment::Ignored)
      return i;
  return 0;
}

ImportTreatment treatmentOf(const LedgerImport& import, const QString& field) {
  for (const QList<ImportColumn>* columns : {&import.columns, &import.exportOnlyColumns})
    for (const ImportColumn& column : *columns)
      if (column.field == field) return column.treatment;
  return ImportTreatment::Ignored;
}

// Whether a date cell holds blanks and dots only: the empty date, typed or
// as the date edit's mask.
bool isEmptyDate(const QString& cell) {
  return std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c == u' ' || c == u'.'; });
}

// The time of day a cell spells as "HH:MM" (seconds left out), as the
// import door reads a time, if any.
std::optional<QString> timeOfDay(const QString& cell) {
  const DoorValue time = throughDoor({DoorKind::Time}, cell);
  if (!time.ok() || time.value.isEmpty()) return std::nullopt;
  return time.value;
}

// Whether cell is what the row the sheet row goes to (heldRow: its live
// row in the table, or in mode "init" in the table replaced; null for a new
// record) holds in field, blanks after it aside: a value the table already
// had, which comes back as it was whatever the door would say of it.
bool heldAsIs(const dbf::Table* heldRow, const QString& field, const QString& cell) {
  if (!heldRow || heldRow->fieldIndex(field) < 0) return false;
  return trimRightSpaceAndControls(heldRow->text(field)) == trimRightSpaceAndControls(cell);
}

// The value of a cell of the ledger's own export, its guard taken off
// (ownExportCells): the field as it was stored (LedgerImport::ownExport),
// a phone number and an age as typed.
QString storedValue(ImportTreatment treatment, const QString& cell) {
  switch (treatment) {
    case ImportTreatment::AsIs:
    case ImportTreatment::Phone:
    case ImportTreatment::Age: return cell;
    case ImportTreatment::Time: return timeOfDay(cell).value_or(cell);
    default: return importedValue(treatment, cell);
  }
}

int fieldWidth(const dbf::Table& table, const QString& field) {
  const int index = table.fieldIndex(field);
  return index < 0 ? 0 : table.fields()[index].width;
}

// The name a refusal gives column i of the sheet: its letter and, where
// the ledger's export has one, the field's caption.
QString columnCaption(const LedgerImport& import, qsizetype i) {
  QString caption = sheetColumnLetters(int(i)) + QStringLiteral("열");
  for (const ExportField& field : import.exportFields)
    if (field.name.trimmed() == import.columns[i].field) return caption + u'(' + field.caption.simplified() + u')';
  return caption;
}

// Why a code cell is no record code; empty when it is one.
QString codeRefusal(const QString& cell) {
  const QString code = cell.trimmed();
  const bool digits = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (!digits) return QStringLiteral("숫자가 아닌 번호입니다");
  if (code.size() > kLedgerImportCodeWidth) return QStringLiteral("10자리를 넘는 번호입니다");
  return {};
}

// Why cell cannot be stored in its field under its treatment, through the
// import door (import_door.h); empty when it can.
QString cellRefusal(const LedgerImport& import, const dbf::Table& table, const dbf::Table* heldRow, qsizetype i,
                    const QString& cell) {
  const ImportColumn& column = import.columns[i];
  switch (column.treatment) {
    case ImportTreatment::Ignored: return {};
    case ImportTreatment::Code: return codeRefusal(cell);
    case ImportTreatment::Date:
      if (isEmptyDate(cell) || heldAsIs(heldRow, column.field, cell)) return {};
      return throughDoor({DoorKind::Date}, cell).reason;
    default:
      // What the treatment makes of the cell must fit the field, never cut.
      return throughDoor({DoorKind::Text, {}, fieldWidth(table, column.field)},
                         import.ownExport ? storedValue(column.treatment, cell) : importedValue(column.treatment, cell))
          .reason;
  }
}

// The refusal answer for the first cell of cells that cannot be stored:
// "X" then the cell's column, its text and why; empty when all can.
QString rowRefusal(const LedgerImport& import, const dbf::Table& table, const dbf::Table* heldRow,
                   const QStringList& cells) {
  for (qsizetype i = 0; i < import.columns.size(); ++i) {
    const QString why = cellRefusal(import, table, heldRow, i, cells.value(i));
    if (!why.isEmpty()) return u'X' + doorRefusal({DoorKind::Text, columnCaption(import, i)}, cells.value(i), why);
  }
  return {};
}

// Whether a deleted row holds code: its code stays taken, as numbering
// keeps it, so that a recall never makes two records of one code.
bool deletedRowHolds(dbf::Table& table, const QString& field, const QString& code) {
  const dbf::ShowDeletedRows withDeleted;
  if (!table.seek(code)) return false;
  for (; !table.eof() && fieldHolds(table, field, code); table.skip())
    if (table.isDeleted()) return true;
  return false;
}

void writeColumns(const LedgerImport& import, dbf::Table& table, const dbf::Table* heldRow, const QStringList& cells) {
  for (qsizetype i = 0; i < import.columns.size(); ++i) {
    const ImportColumn& column = import.columns[i];
    if (column.treatment == ImportTreatment::Ignored) continue;
    const bool moment = column.treatment == ImportTreatment::Date || column.treatment == ImportTreatment::Time;
    QString value = moment && heldAsIs(heldRow, column.field, cells.value(i)) ? heldRow->text(column.field)
                    : import.ownExport ? storedValue(column.treatment, cells.value(i))
                                       : importedValue(column.treatment, cells.value(i));
    if (column.treatment == ImportTreatment::RightAligned) value = xPadLeft(value, fieldWidth(table, column.field));
    table.setText(column.field, value);
  }
  (import.ownExport && import.writeOwnExportKeys ? import.writeOwnExportKeys : import.writeKeys)(table);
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
      writeOfferKeys, offerExportFields(), nullptr, columnsOf({{"SLM39", AsIs}, {"SLM49", AsIs}})};
  return import;
}

const LedgerImport& placementImport() {
  using enum ImportTreatment;
  static const LedgerImport import{
      QStringLiteral("ILS01"),
      columnsOf({{"ILS01", Code},    {"ILS51", AsIs},    {"ILS52", Date},    {"ILS53", Time},    {"ILS12", AsIs},
                 {"ILS11", Code},    {"ILS31", AsIs},    {"ILS32", AsIs},    {"ILS33", AsIs},    {"ILS34", AsIs},
                 {"ILS35", AsIs},    {"ILS43", AsIs},    {"ILS13", AsIs},    {"ILS04", Date},    {"ILS05", Ignored},
                 {"ILS17", AsIs},    {"ILS42", AsIs},    {"ILS14", Ignored}, {"ILS15", Ignored}, {"ILS16", Ignored},
                 {"ILS61", AsIs},    {"ILS62", AsIs},    {"ILS63", Ignored}, {"ILS54", AsIs},    {"ILS55", Date},
                 {"ILS56", Time},    {"ILS44", AsIs},    {"ILSA1", AsIs},    {"ILSA2", Code},    {"ILSA3", AsIs},
                 {"ILSA4", AsIs},    {"ILSB1", AsIs},    {"ILSB2", Code},    {"ILSB3", AsIs},    {"ILSB4", AsIs},
                 {"ILSC1", AsIs},    {"ILSC2", Code},    {"ILSC3", AsIs},    {"ILSC4", AsIs},    {"ILSD1", AsIs},
                 {"ILSD2", Code},    {"ILSD3", AsIs},    {"ILSD4", AsIs},    {"ILSE1", AsIs},    {"ILSE2", Code},
                 {"ILSE3", AsIs},    {"ILSE4", AsIs}}),
      writePlacementKeys, placementExportFields(QStringLiteral("알선자명")), nullptr,
      columnsOf({{"ILS45", AsIs}, {"ILS46", AsIs}, {"ILS47", AsIs}, {"ILS48", AsIs}}),
      {QStringLiteral("ILS34"), QStringLiteral("ILS35")}};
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
                 {"ILM22", Date},  {"ILM20", AsIs},  {"ILM26", RightAligned}}),
      writeSeekerKeys, seekerExportFields(), nullptr, columnsOf({{"ILM15", AsIs}, {"SLM39", AsIs}, {"SLM49", AsIs}})};
  return import;
}

LedgerImport importForCaptions(const LedgerImport& import, const QStringList& captions) {
  if (import.exportFields.isEmpty()) return import;
  const CaptionColumns columns(fieldCaptions(import.exportFields), captions);
  if (!columns.byCaption()) return import;
  LedgerImport byCaptions = import;
  byCaptions.columns.clear();
  for (qsizetype sheet = 0; sheet < captions.size(); ++sheet) {
    const int column = columns.exportColumn(int(sheet));
    const QString field = column < 0 ? QString() : import.exportFields[column].name.trimmed();
    byCaptions.columns.append({field, column < 0 ? ImportTreatment::Ignored : treatmentOf(import, field)});
  }
  byCaptions.ownExport = true;
  byCaptions.ignoredColumns = columns.ignored();
  // A column of the export whose field the import does not name would come
  // back as nothing: it is named like a column the export does not know.
  for (qsizetype sheet = 0; sheet < captions.size(); ++sheet)
    if (columns.exportColumn(int(sheet)) >= 0 && byCaptions.columns[sheet].treatment == ImportTreatment::Ignored)
      byCaptions.ignoredColumns.append(sheetColumnLetters(int(sheet)) + u"열 '"_s + captions[sheet].trimmed() + u'\'');
  const qsizetype code = fieldNames(import.exportFields).indexOf(import.codeField);
  byCaptions.missingColumns = columns.missing({int(code)});
  // What the sheet brings no column for, a record the replaced table held
  // keeps in mode "init", as mode "over" keeps it.
  for (const ImportColumn& column : byCaptions.columns)
    if (column.treatment != ImportTreatment::Ignored) byCaptions.writtenFields.insert(column.field);
  return byCaptions;
}

QSet<QString> fieldsImportWrites(const LedgerImport& import) {
  if (!import.writtenFields.isEmpty()) return import.writtenFields;
  QSet<QString> fields;
  for (const QList<ImportColumn>* columns : {&import.columns, &import.exportOnlyColumns})
    for (const ImportColumn& column : *columns)
      if (column.treatment != ImportTreatment::Ignored) fields.insert(column.field);
  return fields;
}

QString importedValue(ImportTreatment treatment, const QString& cell) {
  switch (treatment) {
    case ImportTreatment::AsIs:
      // A cell may hold line breaks; the fields hold one line.
      return QString(cell).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    case ImportTreatment::RightAligned:
      // Padded to the field's width as it is written (writeColumns).
      return importedValue(ImportTreatment::AsIs, cell).trimmed();
    case ImportTreatment::Code:
      return xPadLeft(cell.trimmed(), kLedgerImportCodeWidth);
    case ImportTreatment::Date:
      if (isEmptyDate(cell)) return cell.trimmed().isEmpty() ? QString() : QStringLiteral("    .  .  ");
      // As the door reads it: every spelling it takes is stored "YYYY.MM.DD".
      return throughDoor({DoorKind::Date, {}, 0, {}}, cell).value;
    case ImportTreatment::Time:
      return timeOfDay(cell).value_or(importedValue(ImportTreatment::AsIs, cell));
    case ImportTreatment::Phone:
      return xFormatPhone(asciiDigits(cell));  // full-width digits taken as digits
    case ImportTreatment::Age:
      // xDigitsOnly gives "0" for a cell without digits; an age nobody gave
      // is no age of 0.
      return xIsBlank(cell) ? QString() : xPadLeft(xDigitsOnly(cell, false), kAgeWidth, u'0');
    case ImportTreatment::Ignored:
      return {};
  }
  return {};
}

QList<int> ledgerPhoneColumns(const LedgerImport& import) {
  QList<int> phones;
  for (qsizetype i = 0; i < import.columns.size(); ++i)
    if (import.columns[i].treatment == ImportTreatment::Phone || import.phoneFields.contains(import.columns[i].field))
      phones.append(int(i));
  return phones;
}

QString ledgerRecordKey(const LedgerImport& import, const QStringList& cells) {
  const QString codeCell = cells.value(codeColumn(import));
  if (xIsBlank(codeCell) || !codeRefusal(codeCell).isEmpty()) return {};
  return importedValue(ImportTreatment::Code, codeCell);
}

QString importLedgerRow(const LedgerImport& import, dbf::Table& table, const QString& mode,
                        const QStringList& sheetCells, dbf::Table* replaced) {
  // Every cell of the own export as the table held it, before anything
  // compares it with a field.
  const QStringList cells = import.ownExport ? unguardedCells(sheetCells) : sheetCells;
  const QString codeCell = cells.value(codeColumn(import));
  if (xIsBlank(codeCell)) return QStringLiteral("E");
  const QString code = importedValue(ImportTreatment::Code, codeCell);
  const bool exists = seekLiveRow(table, import.codeField, code);
  const dbf::Table* heldRow =
      exists ? &table : replaced && seekLiveRow(*replaced, import.codeField, code) ? replaced : nullptr;
  const QString refusal = rowRefusal(import, table, heldRow, cells);
  if (!refusal.isEmpty()) return refusal;
  if (exists && mode != QLatin1StringView("over")) return QStringLiteral("D");
  if (!exists && deletedRowHolds(table, import.codeField, code))
    return u'X' + doorRefusal({DoorKind::Text, columnCaption(import, codeColumn(import))}, codeCell,
                              QStringLiteral("삭제된 자료의 번호입니다"));

  if (exists) {
    RowLock lock(table);
    writeColumns(import, table, heldRow, cells);
    table.commit();
  } else {
    AppendedRow row(table);
    if (heldRow) startFromReplacedRow(*replaced, table, fieldsImportWrites(import));
    writeColumns(import, table, heldRow, cells);
    table.commit();
    row.written();
    table.unlockRecord();
  }
  return QStringLiteral("N");
}
