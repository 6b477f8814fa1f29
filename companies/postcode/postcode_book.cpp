/*
 * Finds rows in one of the two postcode books and hands them back as plain copies. A search opens
 * its own table, places the cursor by postcode or by a filter on the address, then reads forward
 * until the table or the row limit ends it. The single look-up goes through the same open and read
 * steps but takes an exact match only.
 */
#include "companies/postcode/postcode_book.h"

#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>

const QString kRoadNameBookMissing = QStringLiteral("자료실에서 전국도로명주소 우편번호를 다운받아 설치하셔야 합니다");

namespace {

bool isPostcodeText(const QString& trimmed) {
  // "135-080" becomes "135080" and counts as a postcode; a text with a letter left in it is
  // searched as an address.
  QString digits = trimmed;
  digits.remove(u'-');
  return xIsDigits(digits);
}

// The rows from the cursor on, as far as the book's end or the row limit.
QList<PostcodeRow> rowsFromCursor(dbf::Table& dataset, PostcodeBook book) {
  QList<PostcodeRow> rows;
  while (!dataset.eof() && rows.size() < kMaxPostcodeRows) {
    rows.append(readPostcodeRow(dataset, book));
    dataset.skip();
  }
  return rows;
}

}  // namespace

bool roadNameBookInstalled() {
  return QFileInfo::exists(fs::resolveCase(programFolder() + QStringLiteral("ZIPCODE/ZIPCODE.DBF")));
}

void openPostcodeBook(PostcodeBook book, dbf::Table& dataset) {
  // Both openers take the same arguments, so the one call below serves either book.
  const TableOpener open = book == PostcodeBook::RoadName ? xOpenZIPCODE : xOpenPOSTCODE;
  open(openerDataFolder(), dataset, false, false);
  dataset.setOrder(dataset.orderOf(u"ZIPCODE"));
}

PostcodeRow readPostcodeRow(const dbf::Table& dataset, PostcodeBook book) {
  PostcodeRow row;
  row.recNo = dataset.recNo();
  row.zipCode = dataset.text(u"ZIPCODE");
  row.sido = dataset.text(u"SIDO");
  row.gugun = dataset.text(u"GUGUN");
  row.dong = dataset.text(u"DONG");
  row.ddd = dataset.text(u"DDD");
  row.etc = dataset.text(u"ETC");
  // The books differ in these fields, and asking a table for a field it lacks throws, so each
  // book's own are read.
  if (book == PostcodeBook::RoadName) {
    row.dname = dataset.text(u"DNAME");
    row.dr = dataset.text(u"DR");
    row.bname = dataset.text(u"BNAME");
  } else {
    row.bunji = dataset.text(u"BUNJI");
  }
  return row;
}

QList<PostcodeRow> searchPostcodeBook(PostcodeBook book, const QString& text) {
  const QString trimmed = text.trimmed();
  dbf::Table dataset;
  openPostcodeBook(book, dataset);
  if (isPostcodeText(trimmed)) {
    // Soft seek: the cursor stops at the first code not below the text.
    dataset.seek(trimmed);
  } else {
    dataset.setOrder(dataset.orderOf(u"ETC"));
    // The filter goes on before goTop, so the cursor starts on the first matching row.
    dataset.setFilter(dbf::quoteLiteral(trimmed) + QStringLiteral(" $ ETC"));
    dataset.goTop();
  }
  return rowsFromCursor(dataset, book);
}

std::optional<PostcodeRow> findPostcode(PostcodeBook book, const QString& zipCode) {
  dbf::Table dataset;
  openPostcodeBook(book, dataset);
  if (!dataset.seek(zipCode.trimmed()) || dataset.isDeleted()) return std::nullopt;
  return readPostcodeRow(dataset, book);
}
