/*
 * Runs the issue and cancel jobs over the member table and checks a single account against the
 * service. A job builds one VirtualAccountRequests object, lets it settle earlier open requests,
 * then has eachMember move a cursor down the table while a lambda decides whether the row is
 * passed over, listed for a blank id or sent. The request object lives until the job returns, so
 * member locks taken on the way stay held throughout. Its notes and settled count join the walk's
 * result at the end.
 */
#include "cms/members/register/virtual_account_jobs.h"

#include "cms/members/register/virtual_account_requests.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kFallbackBank = u"11 농협"_s;

// Matches on the first two characters, so "11 농협" is found under code "11" whatever name follows.
bool inPool(const QString& bank, const QList<VirtualBank>& pool) {
  for (const VirtualBank& entry : pool)
    if (entry.code == bank.left(2)) return true;
  return false;
}

// Visits every member row in natural order; visit returns false when the
// service could not be reached.
BulkJobResult eachMember(const QString& dataFolder, const BulkJobStep& step,
                         const std::function<bool(dbf::Table&, BulkJobResult&)>& visit) {
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  members.setOrder(0);
  const qint64 total = members.recordCount();
  BulkJobResult result;
  qint64 visited = 0;
  for (members.goTop(); !members.eof(); members.skip()) {
    // The step runs before the visit, so when it stops the job at row 5 of 100 nothing has been
    // sent for row 5. An empty step lets the walk run to the end.
    if (step && !step(++visited, total)) {
      result.stopped = true;
      break;
    }
    if (!visit(members, result)) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

}  // namespace

// Blank here includes a value of spaces. With the default bank switched off a blank base is
// accepted, because chooseIssueBank then never uses it.
QString VirtualIssueSettings::refusal() const {
  return baseBank && base.trimmed().isEmpty()
             ? u"가상계좌 지정은행이 잘못되었습니다. 환경설정을 확인후 다시 시도하세요"_s
             : QString();
}

VirtualIssueSettings readVirtualIssueSettings() {
  const QString file = perPcSettingsFile(u"SLUSER.INI"_s);
  QDir().mkpath(QFileInfo(file).path());
  VirtualIssueSettings settings;
  // The comparison is exact, so a value of "y" counts as off, as a missing key does through its
  // default "N".
  settings.ownBank = ini::readValue(file, u"NH"_s, u"VirtBankOk"_s, u"N"_s) == u"Y";
  settings.baseBank = ini::readValue(file, u"NH"_s, u"VirtBaseOk"_s, u"N"_s) == u"Y";
  settings.base = ini::readValue(file, u"NH"_s, u"VirtBase"_s, kFallbackBank);
  return settings;
}

// The pool is tested once, after the choice. With both options on, a blank member bank falls to
// the default bank, but a member bank outside the pool goes straight to "11 농협" without the
// default being tried.
QString chooseIssueBank(const VirtualIssueSettings& settings, const QString& memberBank,
                        const QList<VirtualBank>& pool) {
  QString bank;
  if (settings.ownBank && !memberBank.trimmed().isEmpty()) bank = memberBank;
  if (bank.trimmed().isEmpty() && settings.baseBank && !settings.base.trimmed().isEmpty()) bank = settings.base;
  return inPool(bank, pool) ? bank : kFallbackBank;
}

namespace {

// A member without a unique id is named and left out: a request never
// goes out without one.
bool listBlankId(const dbf::Table& members, BulkJobResult& result) {
  // Returning true keeps the walk going, as a blank id concerns this member alone.
  result.blankIds.append((members.text(u"SLCMS01").trimmed() + u' ' + members.text(u"SLCMS03")).trimmed());
  return true;
}

// Counts a member's request; false ends the job (the service could not be
// reached at all).
bool countOutcome(VirtualAccountRequests::Outcome outcome, BulkJobResult& result) {
  // NotDone and Skipped also return true, so one refused or locked member does not end the job.
  if (outcome == VirtualAccountRequests::Outcome::Done) ++result.done;
  return outcome != VirtualAccountRequests::Outcome::Unreachable;
}

// Has to run after the walk, because the requests object adds to its summary while members are
// being served.
BulkJobResult withSummary(BulkJobResult result, const VirtualAccountRequests& requests) {
  result.done += requests.settledDone();
  result.documents = requests.summary();
  return result;
}

}  // namespace

BulkJobResult bulkIssueVirtualAccounts(const QString& dataFolder, TVirtComm& comm, const VirtualIssueSettings& settings,
                                       const QList<VirtualBank>& pool, QDate today, const BulkJobStep& step) {
  VirtualAccountRequests requests(dataFolder, comm, pool, today);
  requests.settleEarlier();
  const BulkJobResult walked = eachMember(dataFolder, step, [&](dbf::Table& members, BulkJobResult& result) {
    if (members.text(u"SLCMS51") != u"1" || members.text(u"SLCMS61") == u"1" ||
        members.text(u"SLCMS21") != u"11")
      return true;
    // Tested after the filter above, so that blankIds names just the members who would otherwise
    // have been asked for.
    if (members.text(u"SLCMS91").trimmed().isEmpty()) return listBlankId(members, result);
    return countOutcome(requests.issue(members, chooseIssueBank(settings, members.text(u"SLCMS42"), pool)), result);
  });
  return withSummary(walked, requests);
}

BulkJobResult bulkCancelVirtualAccounts(const QString& dataFolder, TVirtComm& comm, QDate today,
                                        const BulkJobStep& step) {
  // An issue an earlier job left open and settled here is booked with its
  // bank's name, as the issue job books it.
  VirtualAccountRequests requests(dataFolder, comm, std::nullopt, today);
  requests.settleEarlier();
  const BulkJobResult walked = eachMember(dataFolder, step, [&](dbf::Table& members, BulkJobResult& result) {
    // A member whose SLCMS61 is already "2" is passed over here, so running the job again does not
    // ask a second time for accounts cancelled before.
    if (members.text(u"SLCMS51") != u"1" || members.text(u"SLCMS61") != u"1") return true;
    if (members.text(u"SLCMS91").trimmed().isEmpty()) return listBlankId(members, result);
    return countOutcome(requests.cancel(members), result);
  });
  return withSummary(walked, requests);
}

// Works from the texts given and reads no member row here; the caller and entry fields not set
// keep their defaults.
QString verifyVirtualAccount(TVirtComm& comm, const QString& uniqueId, const QString& bank, const QString& holder,
                             const QString& account) {
  MemberCaller caller;
  caller.uniqueId = uniqueId;
  MemberEntry entry;
  entry.virtBank = bank;
  entry.virtHolder = holder;
  entry.virtAccount = account;
  return checkVirtualAccount(comm, caller, entry);
}
