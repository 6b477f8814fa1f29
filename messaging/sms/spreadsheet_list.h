#pragma once

#include "messaging/sms/recipient_table.h"

#include <QList>
#include <QString>

// A recipient list read from a spreadsheet: mobile numbers in column A and
// names in column B of the first sheet, from its first row (no caption row
// is skipped).

struct ExcelRow {
  QString Phone;  // cell A, trimmed, a leading 0 a number cell lost restored (smsSheetPhoneCell)
  QString Name;   // cell B, as it stands
};

// The first RecipientTable::kCapacity rows of the first sheet of the ".xls"
// or ".xlsx" file at path; a longer sheet gives its first rows, a shorter
// one as many rows as it has. Throws the spreadsheet reader's Failure for a
// file that cannot be read.
QList<ExcelRow> readExcelRows(const QString& path);

// The list of the rows whose phone is a mobile number (smsMobileNumber,
// which gives the number the entry gets), in order. Of rows with the same
// number all but the last are marked '*'. A row with a phone that is not a
// mobile number, or with a name and no phone, is left out and counted in
// the list's RefusedCount; refused, when given, gets a line for each of
// them: its row number in the sheet and its phone cell ("12행: 02-555-0101").
RecipientTable SmsSpreadsheetList(const QList<ExcelRow>& rows, QStringList* refused = nullptr);
