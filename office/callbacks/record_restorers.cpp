#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "office/callbacks/record_callbacks.h"
#include "platform/dbf/environment.h"
#include "foundation/tables/table_openers.h"

#include <QList>

#include <functional>

// What a restorer undeletes: the ledger row of the code and the rows that
// hang on it. Each dependant table is walked in its tag's order over every
// row whose key field holds prefix + code, and each deleted one that
// belongs to the record is recalled.
struct RestoreLedger {
  struct Dependant {
    TableOpener open;
    QString tag;
    QString keyField;
    QString prefix;
    // Picks the record's rows among those of the key; empty: all of them.
    std::function<bool(const dbf::Table&)> belongs = {};
  };
  TableOpener open;
  QString tag;
  QString notFoundMessage;
  QString existsMessage;
  QList<Dependant> dependants;
};

namespace {

const RestoreLedger& seekerLedger();
const RestoreLedger& offerLedger();

void recallRow(dbf::Table& table) {
  table.lockRecord();
  table.recall();
  table.unlockRecord();
  table.commit();
}

// Goes through the rows of the current order whose keyField holds key,
// starting at the seek of key; calls visit on each.
template <typename Visit>
void forEachRowOf(dbf::Table& table, const QString& keyField, const QString& key, Visit visit) {
  if (!table.seek(key)) return;
  for (; !table.eof() && fieldHolds(table, keyField, key); table.skip()) visit();
}

}  // namespace

bool RecordCallbacks::RestoreDeletedRecord(const QString& code, const QString& tag) {
  if (tag == u"ILM") return RestoreDeletedSeeker(code);
  if (tag == u"ILY") return RestoreDeletedOffer(code);
  m_showMessage(QStringLiteral("구직원장과 구인원장의 삭제자료만 복구할 수 있습니다\r( 자료구분: %1 )").arg(tag));
  return false;
}

bool RecordCallbacks::RestoreDeletedSeeker(const QString& code) { return restore(seekerLedger(), code); }

bool RecordCallbacks::RestoreDeletedOffer(const QString& code) { return restore(offerLedger(), code); }

bool RecordCallbacks::restore(const RestoreLedger& ledger, const QString& code) {
  if (code.trimmed().isEmpty()) {
    m_showMessage(ledger.notFoundMessage);
    return false;
  }
  const QString key = storedCode(code);
  const QString folder = m_dataFolder();
  QString refusal;
  {
    dbf::ShowDeletedRows shown;
    dbf::Table records;
    ledger.open(folder, records, false, false);
    selectTag(records, ledger.tag);
    // A live record that holds the code, wherever it stands among the rows
    // of the code, forbids the restore: two records would share one code.
    qint64 deletedRow = 0;
    bool liveRecord = false;
    forEachRowOf(records, ledger.tag, key, [&] {
      if (!records.isDeleted())
        liveRecord = true;
      else if (deletedRow == 0)
        deletedRow = records.recNo();
    });
    if (liveRecord || deletedRow == 0) {
      refusal = liveRecord ? ledger.existsMessage : ledger.notFoundMessage;
    } else {
      records.go(deletedRow);
      recallRow(records);
      for (const RestoreLedger::Dependant& dependant : ledger.dependants) {
        dbf::Table rows;
        dependant.open(folder, rows, false, false);
        selectTag(rows, dependant.tag);
        forEachRowOf(rows, dependant.keyField, dependant.prefix + key, [&] {
          if (rows.isDeleted() && (!dependant.belongs || dependant.belongs(rows))) recallRow(rows);
        });
      }
    }
  }
  if (refusal.isEmpty()) return true;
  m_showMessage(refusal);
  return false;
}

namespace {

const RestoreLedger& seekerLedger() {
  static const RestoreLedger ledger{
      xOpenILM,
      QStringLiteral("ILM01"),
      QStringLiteral("해당 관리번호(구직원장)의 삭제된 자료가 존재하지 않습니다\r삭제자료가 존재하지 않는 이유는 { "
                     "환경정보-시스템점검 }을 한 상태이거나 다른 원인이 있습니다"),
      QStringLiteral("동일한 관리번호(구직원장)가 이미 존재하므로 복구가 안됩니다\r{ 관리대장 }에서 관리번호를 "
                     "변경하고 나서 복구하셔야 합니다"),
      {{xOpenILH, QStringLiteral("ILH02"), QStringLiteral("ILH02"), QStringLiteral("M")},
       {xOpenSLFAM, QStringLiteral("SLFAM01"), QStringLiteral("SLFAM01"), QStringLiteral("M")},
       {xOpenSLMS, QStringLiteral("SLMS01"), QStringLiteral("SLMS01"), QStringLiteral("M")},
       {xOpenSLCMS, QStringLiteral("SLCMS01"), QStringLiteral("SLCMS01"), QString()}}};
  return ledger;
}

const RestoreLedger& offerLedger() {
  static const RestoreLedger ledger{
      xOpenILY,
      QStringLiteral("ILY01"),
      QStringLiteral("해당 관리번호의 삭제된 자료가 존재하지 않습니다\r삭제자료가 존재하지 않는 이유는 { "
                     "환경정보-시스템점검 }을 한 상태이거나 다른 원인이 있습니다"),
      QStringLiteral("동일한 관리번호가 이미 존재하므로 복구가 안됩니다\r{ 관리대장 }에서 관리번호를 변경하고 나서 "
                     "복구하셔야 합니다"),
      {{xOpenILH, QStringLiteral("ILH02"), QStringLiteral("ILH02"), QStringLiteral("Y")},
       {xOpenASDOC, QStringLiteral("ASDOC01"), QStringLiteral("ASDOC01"), QString(), isOfferRegistration},
       {xOpenSLFAM, QStringLiteral("SLFAM01"), QStringLiteral("SLFAM01"), QStringLiteral("Y")},
       {xOpenSLMS, QStringLiteral("SLMS01"), QStringLiteral("SLMS01"), QStringLiteral("Y")},
       // The anniversaries entered on the offer screen.
       {xOpenSLMS, QStringLiteral("SLMS01"), QStringLiteral("SLMS01"), QStringLiteral("T")}}};
  return ledger;
}

}  // namespace
