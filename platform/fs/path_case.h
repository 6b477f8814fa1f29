#pragma once

#include <QString>

// Data folders copied from Windows carry names in any letter case, and the
// system spells its files in capitals ("SLC.DBF", "LOG"). These routines
// find a path on a case-sensitive file system the way Windows would.
namespace fs {

// True when a and b are the same name without regard to ASCII letter case
// (other letters compare exactly, as on Windows).
bool sameNameIgnoringCase(QStringView a, QStringView b);

// The path as it stands on disk: each component that does not exist as
// spelled is replaced by an entry of its folder that matches it without
// regard to ASCII letter case (an exact match wins). From the first
// component that matches nothing on, the caller's spelling is kept, so a new
// file takes the name the caller gave. Separators are '/'; doubled
// separators are kept as they are.
QString resolveCase(const QString& path);

}  // namespace fs
