/*
 * Makes a recipient list in two steps: the sheet becomes plain rows, then the rows become entries.
 * The second step goes over the rows twice, because whether a number is repeated further down is
 * known only after all rows were seen.
 */
#include "messaging/sms/spreadsheet_list.h"

#include "messaging/sms/sms_numbers.h"

#include "foundation/routines/text_routines.h"

#include "platform/sheet/sheet_reader.h"

#include <QHash>

#include <optional>

// The reading stops at the list's capacity: rows past it are never read.
QList<ExcelRow> readExcelRows(const QString& path) {
  const QList<QStringList> sheet =
      sheet::readFirstSheet(path, RecipientTable::kCapacity, sheet::RowsBeyond::Stop);
  QList<ExcelRow> rows;
  rows.reserve(sheet.size());
  for (qsizetype r = 0; r < sheet.size(); ++r) {
    const QStringList& cells = sheet[r];
    // value() gives an empty string where a row has fewer cells. The trim comes first because the
    // pattern of smsSheetPhoneCell allows no blanks.
    rows.append({smsSheetPhoneCell(trimSpaceAndControls(cells.value(0))), cells.value(1)});
  }
  return rows;
}

RecipientTable SmsSpreadsheetList(const QList<ExcelRow>& rows, QStringList* refused) {
  QList<std::optional<QString>> numbers;
  numbers.reserve(rows.size());
  QHash<QString, qsizetype> lastOfNumber;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    numbers.append(smsMobileNumber(rows[r].Phone));
    // insert overwrites, so the last row wins: a number in rows 0, 2 and 5 ends at 5, and rows 0
    // and 2 get the mark below.
    if (numbers[r]) lastOfNumber.insert(*numbers[r], r);
  }
  RecipientTable list;
  int refusedCount = 0;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const ExcelRow& row = rows[r];
    if (!numbers[r]) {
      // A wholly blank row is no error and is not counted as refused.
      if (row.Phone.isEmpty() && trimSpaceAndControls(row.Name).isEmpty()) continue;
      ++refusedCount;
      if (refused) refused->append(QStringLiteral("%1행: %2").arg(r + 1).arg(row.Phone));
      continue;
    }
    // When the list does not take the entry, the marking must be skipped too, as Count() - 1 would
    // point at an earlier entry.
    if (!list.append({QString(), *numbers[r], row.Name, QString()})) continue;
    if (lastOfNumber.value(*numbers[r]) != r) list.markRepeat(list.Count() - 1);
  }
  list.setRefusedCount(refusedCount);
  return list;
}
