#pragma once

#include <QString>

// Whether text is "YYYY.MM.DD HH:MM" of a real date and time, in ASCII
// digits: the date-time text every receiver hands in and the call log keeps.
bool isRealDateTimeText(const QString& text);
