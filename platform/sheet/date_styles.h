#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Which number cells of an ".xlsx" are dates: a cell is a number whatever
// it shows, and only its style's number format tells a date or a time from
// an amount. Internal to the spreadsheet layer.
namespace sheet::detail {

class XmlPull;

// What a cell style shows its number as: Clock is a time shown without its
// seconds ("12:30").
enum class DateForm : quint8 { None, Date, Time, Clock, DateTime };

// The form a number format shows: format id, a built-in one or one the
// workbook defines with its code (of either format).
DateForm numberFormatForm(int id, const QHash<int, QString>& ownCodes);

// The form of each cell style (the "s" of a cell), from the workbook's
// styles part: its built-in date and time formats and those of its own
// whose codes hold a day, year, hour or second.
QList<DateForm> readDateStyles(XmlPull& xml);

// The number cell value in form, as the ".xls" reading gives dates and
// times: "YYYY-MM-DD", "hh:mm:ss" (a Clock "hh:mm", as the cell shows it)
// or "YYYY-MM-DD hh:mm:ss" (a serial day
// number counted from 1899-12-30, its fraction the time of day); the value
// unchanged when it is no such number or out of the calendar's range.
QString dateCellText(const QString& value, DateForm form);

}  // namespace sheet::detail
