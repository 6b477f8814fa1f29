#include "messaging/sms/spreadsheet_list.h"

#include "foundation/routines/text_routines.h"

#include "platform/sheet/sheet_reader.h"

#include <QHash>

// The reading stops at the list's capacity: rows past it are never read.
QList<ExcelRow> readExcelRows(const QString& path) {
  const QList<QStringList> sheet =
      sheet::readFirstSheet(path, RecipientTable::kCapacity, sheet::RowsBeyond::Stop);
  QList<ExcelRow> rows;
  rows.reserve(sheet.size());
  for (qsizetype r = 0; r < sheet.size(); ++r) {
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
