#pragma once

#include <QString>

#include <ostream>
#include <string>

// QStrings in GoogleTest's messages as UTF-8 text, so that a failed
// comparison shows Hangul as it is.
inline std::string u8(const QString& s) { return s.toStdString(); }

inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
