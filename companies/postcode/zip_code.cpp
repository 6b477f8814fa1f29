/*
 * Runs one postcode or address lookup and copies the outcome into the object's public result
 * fields. Each operation first checks that the requested book is installed, then either reads the
 * book directly or shows a modal TFormZipSeek. The result fields are assigned only after a row is
 * certain, so a cancelled or failed lookup leaves them as they were.
 */
#include "companies/postcode/zip_code.h"

#include "companies/postcode/postcode_address.h"
#include "companies/postcode/postcode_book.h"
#include "companies/postcode/zip_seek_dialog.h"
#include "foundation/widgets/message_boxes.h"

#include <optional>

namespace {

PostcodeBook bookOf(bool roadMode) { return roadMode ? PostcodeBook::RoadName : PostcodeBook::Parcel; }

}  // namespace

bool TxZipCode::roadBookMissing(bool roadMode) const {
  if (!roadMode || roadNameBookInstalled()) return false;
  xShowMsg(kRoadNameBookMissing);
  return true;
}

bool TxZipCode::SeekAddress(const QString& word, const QString& detail, bool roadMode) {
  if (roadBookMissing(roadMode)) return false;
  TFormZipSeek dialog(bookOf(roadMode), word, detail, m_owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  RoadName = dialog.ResultRoadName;
  ZipCode = dialog.ResultZipCode;
  Address = dialog.ResultAddress;
  Detail = dialog.ResultDetail;
  AreaCode = dialog.ResultAreaCode;
  return true;
}

bool TxZipCode::SeekZipCode(const QString& zipText, const QString& detail, bool roadMode) {
  if (roadBookMissing(roadMode)) return false;
  const QString code = zipText.trimmed();
  const PostcodeBook book = bookOf(roadMode);
  // The hyphen counts: "123-456" has 7 characters and is looked up directly, while "123456" has 6
  // and opens the dialog preset with it.
  if (code.size() == 7) {
    std::optional<PostcodeRow> row;
    // A failed read and a code that matches no row both leave here, before the first result field
    // is written.
    if (!runShowingFailure([&] { row = findPostcode(book, code); }) || !row) return false;
    const AddressChoice choice = roadMode ? roadNameChoice(*row) : parcelChoice(*row, detail);
    RoadName = roadMode;
    ZipCode = row->zipCode;
    Address = choice.address;
    Detail = roadMode ? detail : choice.detail;
    AreaCode = row->ddd;
    return true;
  }
  TFormZipSeek dialog(book, code == u"-" ? QString() : code, detail, m_owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  RoadName = dialog.ResultRoadName;
  ZipCode = dialog.ResultZipCode;
  Address = dialog.ResultAddress;
  // The road-name detail (the legal town) is the host's to add; a
  // parcel-number detail differs from the host's only when it carries the
  // rest of an address cut to 40 bytes, which must not be lost.
  Detail = dialog.ResultRoadName ? detail : dialog.ResultDetail;
  AreaCode = dialog.ResultAreaCode;
  return true;
}

qint64 TxZipCode::SeekRecNo(bool roadMode) {
  if (roadBookMissing(roadMode)) return 0;
  TFormZipSeek dialog(bookOf(roadMode), QString(), QString(), m_owner);
  // With the other page hidden the user cannot pick from the other book, whose record numbers
  // would mean different rows.
  dialog.showStartPageOnly();
  return dialog.exec() == QDialog::Accepted ? dialog.ResultRecNo : 0;
}
