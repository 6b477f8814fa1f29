/*
 * Works on the row where the table's cursor stands, so the caller positions the table before each
 * call. Writing and deleting follow the same path: lock the row, change it, unlock, commit. The
 * remaining functions only derive texts, and the company filter takes its dealer code from the
 * same padding function that callers can use to fill a record.
 */
#include "companies/releases/release_records.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kDealerCodeWidth = 10;

const QString kKey = QStringLiteral("SLMODEL66");

// The fields SLMODEL66 is built from, in its order.
const char16_t* const kKeyFields[] = {u"SLMODEL01", u"SLMODEL04", u"SLMODEL05",
                                      u"SLMODEL06", u"SLMODEL08", u"SLMODEL09"};

}  // namespace

const QString kNoReleaseToDelete = QStringLiteral("삭제할 자료가 없습니다.\r\r확인 후 다시 작업바랍니다.");

ReleaseRecord readRelease(const dbf::Table& releases) {
  return {releases.text(u"SLMODEL01"), releases.text(u"SLMODEL02"), releases.text(u"SLMODEL03"),
          releases.text(u"SLMODEL04"), releases.text(u"SLMODEL05"), releases.text(u"SLMODEL06"),
          releases.text(u"SLMODEL07"), releases.text(u"SLMODEL08"), releases.text(u"SLMODEL09")};
}

// The dealer code is stored as given, without padding; the caller passes it already in the form
// releaseDealerCode gives.
void writeRelease(dbf::Table& releases, const ReleaseRecord& record) {
  // Locking stays outside the try: when it throws, no field has been set and there is nothing to
  // cancel.
  if (!releases.isRecordLocked()) releases.lockRecord();
  try {
    releases.setText(u"SLMODEL01", record.serialFrom);
    releases.setText(u"SLMODEL02", record.serialTo);
    releases.setText(u"SLMODEL03", record.date);
    releases.setText(u"SLMODEL04", record.model);
    releases.setText(u"SLMODEL05", record.productSpecs);
    releases.setText(u"SLMODEL06", record.importer);
    releases.setText(u"SLMODEL07", record.dealerCode);
    releases.setText(u"SLMODEL08", record.dealerName);
    releases.setText(u"SLMODEL09", record.mapSerial);
    // Must follow the nine assignments, because the key is read back from the row and not from the
    // record.
    releases.setText(kKey, releaseSearchKey(releases));
  } catch (...) {
    // A text the table refused leaves none of the record written.
    releases.cancel();
    // Releases the lock even when the caller had taken it, as for an appended row.
    releases.unlockRecord();
    throw;
  }
  releases.unlockRecord();
  releases.commit();
}

void deleteRelease(dbf::Table& releases) {
  releases.lockRecord();
  releases.deleteRecord();
  releases.unlockRecord();
  releases.commit();
}

QString releaseSearchKey(const dbf::Table& releases) {
  QString key;
  for (const char16_t* field : kKeyFields) key += releases.text(field);
  // Blanks go from inside the values as well as from their padding: "AB 12 " followed by "X 1"
  // gives "AB12X1".
  return xReplaceAll(key, u" ", u"");
}

// Trimming first makes "123" and a stored, padded "       123" give the same code, seven blanks
// and three digits.
QString releaseDealerCode(const QString& companyNumber) { return xPadLeft(companyNumber.trimmed(), kDealerCodeWidth); }

QString releaseCompanyFilter(const QString& companyNumber) {
  return QStringLiteral("SLMODEL07 = ") + dbf::quoteLiteral(releaseDealerCode(companyNumber));
}

QString releaseDeleteQuestion(const dbf::Table& releases, const QString& closing) {
  return releases.text(u"SLMODEL01") + u'~' + releases.text(u"SLMODEL02") + u'\r' + releases.text(u"SLMODEL03") +
         QStringLiteral("\r\r") + closing;
}
