#pragma once

#include <QString>

class QWidget;

// TxZipCode: the postcode and address lookup of one address block. A host
// creates one for one lookup, calls one operation, copies the result into
// its edits and drops the object.
//
// Two books (postcode_book.h): parcel-number addresses, or road-name
// addresses when the operation's roadMode is set. An operation that asks
// for the road-name book while it is not installed shows
// kRoadNameBookMissing and gives false (0). A failure of the engine (a
// missing POSTCODE.DBF) is shown in the OK box and gives false (0). In
// either case the result fields keep what they held.
//
// The result fields are written only when SeekAddress or SeekZipCode
// returns true. User-interface thread only.
class TxZipCode {
 public:
  // owner: the window the address dialog stands over; may be null.
  explicit TxZipCode(QWidget* owner = nullptr) : m_owner(owner) {}

  bool RoadName = false;  // the result is a road-name address
  QString ZipCode;        // postcode of the chosen row, as stored
  QString Address;        // address part (postcode_address.h)
  QString Detail;         // detail part returned to the host
  QString AreaCode;       // telephone area code of the chosen row, as stored

  // From a host's address edit: the address dialog on the page of
  // roadMode, preset with word (searched at once) when it is not blank.
  // True when the user chose a row: every result field is the dialog's.
  bool SeekAddress(const QString& word, const QString& detail, bool roadMode);

  // From a host's postcode edit (an empty one reads blanks, or "   -   "
  // under a "999-999" mask). zipText is trimmed: blank or "-" opens the dialog without a
  // search; 7 characters are looked up in the book directly, without a
  // window (false, and nothing said, when no live row has the code); any
  // other text opens the dialog preset with it. On true, Detail is detail
  // unchanged unless a parcel-number address had to be cut to 40 bytes,
  // when it is the rest of the address followed by detail.
  bool SeekZipCode(const QString& zipText, const QString& detail, bool roadMode);

  // The address dialog, without a preset word, showing only the page of
  // roadMode: the record number of the chosen row in that book, or 0 when
  // the dialog was cancelled. Writes no result field.
  qint64 SeekRecNo(bool roadMode);

 private:
  bool roadBookMissing(bool roadMode) const;

  QWidget* m_owner;
};
