#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The door of the imports: what a sheet's cell becomes in a field of a
// given kind, or why it cannot be stored there. Every import reads the
// cells it stores through it, so one place decides for all of them, and an
// amount box takes a pasted amount by the same rule. Pure; thread-safe.

enum class DoorKind {
  Amount,        // money that moved: whole won, 0 or more
  SignedAmount,  // whole won of either sign (a balance, an adjustment)
  Text,          // characters CP949 holds, at most the field's width in its bytes
  Date,          // a day of the calendar, stored "YYYY.MM.DD"; a blank cell (or
                 // separators only) is no date and stays empty
  Month,         // a month of the calendar, stored "YYYY.MM"; a blank cell stays
                 // empty
  Day,           // a day of DoorField::month, stored as two digits ("05"); with
                 // no month, a day any month may have (1 to 31)
  Digits,        // digits with hyphens between them, as a bank takes an account
                 // number; full-width ones become ASCII
  Time,          // a time of day, stored "HH:MM": "9:30", "09:30:00", a time
                 // cell's fraction of a day ("0.395833"), also after the double
                 // quote an export puts before "09:30"; a blank cell (or ":"
                 // only) stays empty
  Phone,         // a telephone number: a text cell as typed; a number cell (read
                 // marked, sheet::kNumberMark), which keeps no leading zero, as
                 // the number typed into it, its zero back where the Korean
                 // numbering says it lost one (phone_numbering.h), refused
                 // where the numbering cannot tell
};

struct DoorField {
  DoorKind kind = DoorKind::Text;
  QString caption;  // the field's name for the user ("출금액")
  // Text and Digits: the field's bytes; amounts: its places, a minus sign
  // among them; 0: no limit.
  int width = 0;
  QDate month;  // Day: any day of the month its days belong to; none: any month
  // The cell may be the field as a register's own export wrote it, a value
  // the table held: a date, month, day or time the door would refuse
  // ("2025.02.30", "R-1234", a date edit's mask left half blank) is let
  // through as it is, held only to CP949 and the field's width, its
  // refusal kept in DoorValue::heldOver. The import then stores it only
  // where the table held it (the row the sheet row stands for holds it):
  // the door judges what a person typed, not what the table already had.
  bool held = false;
};

struct DoorValue {
  QString value;    // what the field stores
  qint64 amount = 0;  // amounts: the amount
  QString reason;   // why the cell cannot be stored; empty when it can
  // Let through only as a value the table held (DoorField::held): why the
  // door would refuse it otherwise.
  QString heldOver;
  bool ok() const { return reason.isEmpty(); }
};

// The cell (blanks around it left out, but for a text) through the door of
// field. A blank amount is 0. Digits may be full-width ("３００００") in every
// kind but a text, and full-width points and slashes in dates. The
// spellings of a date: YYYYMMDD, year, month and day parted by ".", "-", "/"
// or 년, 월 (일 after the day), a blank allowed after each ("2024. 3. 5."),
// a year of two digits (in the 2000s), a month and day alone (in this
// year), a year and month (its first day: "2025.03", "2025년 3월"; a
// month followed by a point and no day, "2025.03.  " as a date edit leaves
// it, is no date, never its first day), and a date with its time after
// it; a blank alone parts nothing ("2026 12 15" is no date), and any other
// character makes the cell no date. A month is spelt as a date without its
// day (or YYYYMM), or as a date. Any other run of digits is no date: a
// sheet's date cell comes read as its date ("2024-03-05", sheet_reader.h),
// and a text of digits such as "20261" is never taken for a serial day
// number.
DoorValue throughDoor(const DoorField& field, const QString& cell);

// What a refused cell tells the user, the sheet row named beside it by the
// import: the field, the cell as the sheet has it and why
// ("출금액 \"1,5\": 원 단위의 금액이 아닙니다").
QString doorRefusal(const DoorField& field, const QString& cell, const QString& reason);

// An amount as people write it, or why it is none: blanks around it, a
// leading "-", thousands separators (a "," before every group of three
// digits, "1,234,567"), a currency sign before it ("₩", "￦", "\") or "원"
// after it, digits full-width or not, and a fraction of zeros (how a number
// cell of a whole amount may read). Nothing, with the reason, for a blank
// cell, a fraction that is not zero ("1234.5"), separators elsewhere
// ("1,5"), a "." before three digits ("1.000", "1.000.000": digits grouped
// where a "," should stand), anything else ("5천원", "12a3") and an amount
// beyond 18 digits.
struct AmountReading {
  std::optional<qint64> amount;
  QString reason;
};
AmountReading readAmount(QStringView cell);

// text with its full-width digits and dashes ("１２３－４") made ASCII.
QString asciiDigits(QString text);
