#pragma once

#include <QString>

// Throws Failure(InvalidArgument) when value holds a character CP949 cannot
// hold, naming label (a field or "메모") and the character, so that a save
// refuses it before anything is written instead of storing a '?'.
void refuseUnencodable(const QString& label, const QString& value);
