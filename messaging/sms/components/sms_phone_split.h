#pragma once

#include <QString>

// A phone number in the three parts the providers' components take.
struct SmsPhoneParts {
  QString first;
  QString second;
  QString third;

  QString joined() const { return first + second + third; }
  bool operator==(const SmsPhoneParts&) const = default;
};

// Splits the digits of a phone number: "013..." as 4, 3 and the rest;
// otherwise 11 digits as 3, 4, 4; 10 as 3, 3, 4; 9 as 2, 3, 4; any other
// length as 3, 3 and the rest. digits holds digits only (callers take them
// with xDigitsOnly), so dashes and blanks never shift a part.
SmsPhoneParts SplitPhone(const QString& digits);
