#include "callmark/calls/caller_tables.h"

#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "office/backup/folder_users.h"
#include "platform/failure.h"
#include "foundation/tables/table_openers.h"

#include <QFileInfo>


namespace {

bool isCharacterField(const dbf::Table& table, QStringView name) {
  const int index = table.fieldIndex(name);
  return index >= 0 && table.fields().at(index).type == 'C';
}

bool companiesOfThisVersion(const QString& dataFolder, const dbf::Table& callLog, dbf::Table& companies) {
  try {
    xOpenSLC(dataFolder, companies, false, false);
    selectTag(companies, QStringLiteral("SLM65"));
    return isCharacterField(companies, u"SLM64");
  } catch (const Failure& failure) {
    // A table another PC holds (its index being built there) says nothing
    // of the version, nor does a folder gone since the call log was opened
    // (a share that went away).
    if (failure.kind() == Failure::Kind::Busy || !QFileInfo::exists(callLog.path())) throw;
    return false;  // a company table this program cannot use is a data folder of another version
  }
}

}  // namespace

void CallerTables::close() {
  for (dbf::Table* table : {&callLog, &companies, &seekers, &offers}) table->close();
}

void CallerTables::closeCustomers() {
  for (dbf::Table* table : {&companies, &seekers, &offers}) table->close();
}

void CallerTables::reopenCustomers() {
  const QString dataFolder = companies.folder();
  if (restoreUnderway(dataFolder))
    throw Failure(Failure::Kind::Busy, QStringLiteral("자료복구가 진행 중이라 고객자료를 열지 않았습니다"));
  closeCustomers();
  // Through the openers: an index a restore took away is built again.
  xOpenILM(dataFolder, seekers, false, false);
  selectTag(seekers, QStringLiteral("SLM55"));
  xOpenILY(dataFolder, offers, false, false);
  selectTag(offers, QStringLiteral("SLM55"));
  xOpenSLC(dataFolder, companies, false, false);
  selectTag(companies, QStringLiteral("SLM65"));
}

QString dataVersionMessage() {
  return QStringLiteral(
      "프로그램 버전과 데이타베이스 버전이 일치하지 않아 발신자표시 서비스는\r지원되지 않습니다. 프로그램내에서 열려있는 "
      "모든 창을 닫고 { 환경정보-시스템점검 }에서\r정밀검사를 하면 문제가 해결됩니다.");
}

bool checkDataVersion(const QString& dataFolder, CallerTables& tables) {
  xOpenSLCIDT(dataFolder, tables.callLog, false, false);
  const bool passed =
      isCharacterField(tables.callLog, u"CIDSNUM") && companiesOfThisVersion(dataFolder, tables.callLog, tables.companies);
  if (!passed) {
    tables.callLog.close();
    tables.companies.close();
  }
  return passed;
}

void openCallerTables(const QString& dataFolder, CallerTables& tables) {
  xOpenILM(dataFolder, tables.seekers, false, false);
  selectTag(tables.seekers, QStringLiteral("SLM55"));
  xOpenILY(dataFolder, tables.offers, false, false);
  selectTag(tables.offers, QStringLiteral("SLM55"));
  tables.callLog.close();
  xOpenSLCIDT(dataFolder, tables.callLog, true, false);
}
