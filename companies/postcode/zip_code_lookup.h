#pragma once

#include "office/callbacks/postcode_lookup.h"

class QWidget;

// The postcode lookup the main window installs in the screens below the
// address subsystem (the counsellor screen, the job-ledger screens): each
// call runs one TxZipCode (zip_code.h) with the screen as its owner.
class ZipCodeLookup : public PostcodeLookup {
 public:
  // owner: the window the address dialog stands over; may be null.
  explicit ZipCodeLookup(QWidget* owner = nullptr) : m_owner(owner) {}

  std::optional<PostcodeChoice> SeekZipCode(const QString& postcode, const QString& address, const QString& detail,
                                            bool roadName) override;
  std::optional<PostcodeChoice> SeekAddress(const QString& word, const QString& detail, bool roadName) override;

 private:
  QWidget* m_owner;
};
