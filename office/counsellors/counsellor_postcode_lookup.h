#pragma once

#include <QString>

#include <optional>

// The postcode and address lookup of the address subsystem, as the
// counsellor screen reaches it. The host installs an implementation when
// that subsystem is in the program; without one the screen's lookups only
// move the focus, as a lookup that found nothing does.
//
// The lookups show their own dialogs; they run on the user-interface thread.
struct PostcodeChoice {
  QString zipCode;   // postcode text
  QString address;   // administrative part, at most 40 characters
  QString detail;    // the caller's detail text
  QString areaCode;  // telephone area code of the chosen row
};

class PostcodeLookup {
 public:
  virtual ~PostcodeLookup() = default;
  // The row of postcode (a 7-character postcode directly, another text
  // through the address dialog); nothing when none was found or chosen.
  // roadName picks the road-name table instead of the lot-number table.
  virtual std::optional<PostcodeChoice> SeekZipCode(const QString& postcode, const QString& address,
                                                    const QString& detail, bool roadName) = 0;
  // The row the user chooses in the address dialog preset with word.
  virtual std::optional<PostcodeChoice> SeekAddress(const QString& word, const QString& detail, bool roadName) = 0;
};
