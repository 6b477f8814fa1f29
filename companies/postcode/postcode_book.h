#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dbf {
class Table;
}

// The two postcode books an address is looked up in: parcel-number
// postcodes in POSTCODE.DBF (opener xOpenPOSTCODE) and road-name postcodes
// in ZIPCODE.DBF, which the user installs in the ZIPCODE folder of the
// program folder (xOpenZIPCODE). Both carry the tags ZIPCODE and ETC; the
// system reads ZIPCODE.DBF only, and writes POSTCODE.DBF only through the
// postcode-table screen.
//
// Every search opens its own dataset shared at the normal commit level and
// closes it before it returns. Failures of the engine (a missing table, a
// field the installed file lacks) throw Failure. User-interface thread
// only.

enum class PostcodeBook { Parcel, RoadName };

// One row of a book, its texts as stored (trailing blanks kept). The
// road-name fields are empty for a parcel-number row, and bunji for a
// road-name row.
struct PostcodeRow {
  qint64 recNo = 0;
  QString zipCode;
  QString sido;   // province
  QString gugun;  // city, county or district
  QString dong;   // town, village or building
  QString bunji;  // parcel and house numbers
  QString ddd;    // telephone area code
  QString etc;    // the whole address
  QString dname;  // road name
  QString dr;     // bulk-delivery recipient
  QString bname;  // legal town
};

// The most rows one search lists.
constexpr int kMaxPostcodeRows = 1000;

// "자료실에서 전국도로명주소 우편번호를 다운받아 설치하셔야 합니다": shown when
// the road-name book is asked for and not installed.
extern const QString kRoadNameBookMissing;

// Whether ZIPCODE.DBF is installed in the ZIPCODE folder of the program
// folder (names found without regard to case).
bool roadNameBookInstalled();

// Opens book on dataset through its opener (the data folder of xDataPath,
// normal commit level), on its ZIPCODE tag.
void openPostcodeBook(PostcodeBook book, dbf::Table& dataset);

// The row the cursor stands on.
PostcodeRow readPostcodeRow(const dbf::Table& dataset, PostcodeBook book);

// The rows of book for text, at most kMaxPostcodeRows, deleted rows left
// out. A text that is digits once trimmed and rid of its hyphens (an empty
// one too) is a postcode: the rows from the first whose ZIPCODE is
// not below the trimmed text, hyphens kept, in postcode order. Any other
// text lists the rows whose ETC holds the trimmed text (case-sensitive), in
// ETC order; the text reaches the filter only as a quoted literal, and one
// CP949 cannot hold or that holds all three quote characters throws
// Failure(InvalidArgument).
QList<PostcodeRow> searchPostcodeBook(PostcodeBook book, const QString& text);

// The live row of book whose ZIPCODE is zipCode trimmed; none when there is
// no such row.
std::optional<PostcodeRow> findPostcode(PostcodeBook book, const QString& zipCode);
