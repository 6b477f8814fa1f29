#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// How cell texts travel in an ".xlsx": the format's escapes and line
// breaks, and which texts a number cell holds. Internal to the
// spreadsheet layer.
namespace sheet::detail {

// The text as a cell of the file carries it, so that it reads back as
// written: LF stays the cell's own line break and CR becomes the format's
// escape "_x000D_" (so CR LF, CR and LF each come back as they were);
// other control characters the format cannot hold (all but tab) are left
// out; and a piece of the text that reads as an escape "_xHHHH_" gets its
// underscore escaped ("_x005F_").
QString storedCellText(const QString& text);

// Decodes the format's escapes: "_xHHHH_" (H a hexadecimal digit) is the
// character with that UTF-16 code, so "_x000D_" is CR and "_x005F_" an
// underscore. Anything else stays as it is.
QString decodedCellText(const QString& text);

// A text that a number cell can hold so that it reads back as the same
// amount: an optional "-", whole digits without leading zeros (or grouped
// by "," in threes), and an optional fraction without trailing zeros; at
// most 15 significant digits, so the number is exact.
struct PlainNumber {
  double value = 0;
  int fractionDigits = 0;
  bool grouped = false;  // written with thousands separators
};
std::optional<PlainNumber> plainNumber(QStringView text);

}  // namespace sheet::detail
