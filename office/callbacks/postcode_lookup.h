#pragma once

#include <QString>

#include <optional>

// The postcode and address lookup of the address subsystem, as the screens
// below it reach it: the counsellor screen here, the job-offer, job-seeker
// and placement screens of the job-placement ledgers. Their host (the main
// window) installs an implementation; a screen without one cannot look
// addresses up, and its lookups only move the focus, as a lookup that found
// nothing does.
//
// The lookups show their own dialogs and messages (a missing postcode
// table, a failure of the engine) and then give nothing; they run on the
// user-interface thread.
struct PostcodeChoice {
  QString zipCode;   // postcode text, as stored
  QString address;   // administrative part, at most 40 bytes for a lot-number address
  QString detail;    // the caller's detail text, after the part of a longer address
  QString areaCode;  // telephone area code of the chosen row, as stored
};

class PostcodeLookup {
 public:
  virtual ~PostcodeLookup() = default;
  // The row of postcode (a 7-character postcode directly, another text
  // through the address dialog); nothing when none was found or chosen.
  // roadName picks the road-name table instead of the lot-number table.
  // address is not used.
  virtual std::optional<PostcodeChoice> SeekZipCode(const QString& postcode, const QString& address,
                                                    const QString& detail, bool roadName) = 0;
  // The row the user chooses in the address dialog preset with word.
  virtual std::optional<PostcodeChoice> SeekAddress(const QString& word, const QString& detail, bool roadName) = 0;
};
