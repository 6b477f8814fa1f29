#include "companies/releases/release_import.h"

#include "platform/dbf/table.h"
#include "companies/releases/release_imports.h"
#include "companies/releases/release_records.h"
#include "foundation/excel/field_width.h"
#include "foundation/excel/replaced_rows.h"
#include "foundation/excel/sheet_columns.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "platform/text/cp949.h"

namespace {

const QString kSerialTag = QStringLiteral("SLMODEL01");
constexpr int kSerialWidth = 22;

// Goes to the first row whose SLMODEL01 holds serial, exactly: the serial
// as the field stores it (cut at its 22 bytes), not a longer serial that
// begins with it. A serial padded with blanks sorts before every longer one
// it begins, so the first row the seek finds is the one to compare.
bool seekSerial(dbf::Table& releases, const QString& serial) {
  const int order = releases.orderOf(kSerialTag);
  if (releases.order() != order) releases.setOrder(order);
  const QString stored = cp949::cutToWidth(serial, kSerialWidth);
  return releases.seek(stored) && trimRightSpaceAndControls(releases.text(kSerialTag)) == stored;
}

}  // namespace

QString importReleaseRow(dbf::Table& releases, const QString& mode, const QStringList& cells,
                         const SheetColumns* sheetColumns, dbf::Table* replaced) {
  const auto cell = [&cells](int column) { return cells.value(column).trimmed(); };
  const QString serial = cell(0);
  if (serial.isEmpty()) return QStringLiteral("E");
  const bool found = seekSerial(releases, serial);
  // The row the sheet row goes to, if any: a date it holds comes back as it
  // was, whatever the door says of it.
  const dbf::Table* heldRow = found ? &releases
                              : replaced && seekSerial(*replaced, serial) && !replaced->isDeleted() ? replaced
                                                                                                     : nullptr;
  // Every cell through the import door before anything is written.
  const QList<ExportField> columns = releaseExportFields();
  QString date;
  for (int column = 0; column < columns.size(); ++column) {
    const bool isDate = columns[column].name == u"SLMODEL03";
    if (isDate && heldRow && heldRow->text(columns[column].name).trimmed() == cell(column)) {
      date = heldRow->text(columns[column].name).trimmed();
      continue;
    }
    DoorValue value;
    const QString refusal = fieldRefusal(releases, columns[column].name, isDate ? DoorKind::Date : DoorKind::Text,
                                         columns[column].caption, cell(column), value);
    if (!refusal.isEmpty()) return u'X' + refusal;
    if (isDate) date = value.value;
  }
  if (found && (mode == QLatin1String("skip") || mode == QLatin1String("init"))) return QStringLiteral("D");
  ReleaseRecord record;
  if (found) {
    record = readRelease(releases);
  } else {
    releases.append();
    if (heldRow) {
      startFromReplacedRow(*replaced, releases);
      record = readRelease(releases);
    }
  }
  // A column the sheet lacks keeps what the row holds.
  const auto take = [&](int column, QString& field, const QString& value) {
    if (!sheetColumns || sheetColumns->brought(column)) field = value;
  };
  record.serialFrom = serial;
  take(1, record.serialTo, cell(1));
  take(2, record.date, date);
  take(3, record.model, cell(3));
  take(4, record.productSpecs, cell(4));
  take(5, record.importer, cell(5));
  take(6, record.mapSerial, cell(6));
  take(7, record.dealerCode, releaseDealerCode(cell(7)));
  take(8, record.dealerName, cell(8));
  writeRelease(releases, record);
  return QStringLiteral("N");
}
