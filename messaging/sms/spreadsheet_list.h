#pragma once

#include "messaging/sms/recipient_table.h"

#include <QList>
#include <QString>

// A recipient list read from a spreadsheet: mobile numbers in column A and
// names in column B of the first sheet, from its first row (no caption row
// is skipped).

struct ExcelRow {
  QString Phone;  // cell A, trimmed
  QString Name;   // cell B, as it stands
};

// The first RecipientTable::kCapacity rows of the first sheet of the ".xls"
// or ".xlsx" file at path; a longer sheet gives its first rows, a shorter
// one as many rows as it has. Throws the spreadsheet reader's Failure for a
// file that cannot be read.
QList<ExcelRow> readExcelRows(const QString& path);

// The list of the rows that have a phone, in order. Of rows with the same
// phone all but the last are marked '*'.
RecipientTable SmsSpreadsheetList(const QList<ExcelRow>& rows);
