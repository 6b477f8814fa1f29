#include "messaging/sms/spreadsheet_list.h"

#include "foundation/routines/text_routines.h"

#include "platform/sheet/sheet_reader.h"

#include <QHash>

namespace {

// The most rows a sheet can hold: a longer recipient sheet is still read,
// and only its first rows are kept.
constexpr int kSheetRows = 1048576;

}  // namespace

QList<ExcelRow> readExcelRows(const QString& path) {
  const QList<QStringList> sheet = sheet::readFirstSheet(path, kSheetRows);
  QList<ExcelRow> rows;
  const qsizetype count = std::min<qsizetype>(sheet.size(), RecipientTable::kCapacity);
  rows.reserve(count);
  for (qsizetype r = 0; r < count; ++r) {
    const QStringList& cells = sheet[r];
    rows.append({trimSpaceAndControls(cells.value(0)), cells.value(1)});
  }
  return rows;
}

RecipientTable SmsSpreadsheetList(const QList<ExcelRow>& rows) {
  QHash<QString, qsizetype> lastOfPhone;
  for (qsizetype r = 0; r < rows.size(); ++r)
    if (!rows[r].Phone.isEmpty()) lastOfPhone.insert(rows[r].Phone, r);
  RecipientTable list;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const ExcelRow& row = rows[r];
    if (row.Phone.isEmpty() || !list.append({QString(), row.Phone, row.Name, QString()})) continue;
    if (lastOfPhone.value(row.Phone) != r) list.markRepeat(list.Count() - 1);
  }
  return list;
}
