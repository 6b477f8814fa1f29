#include "cms/members/register/virtual_account_jobs.h"

#include "cms/members/link/virtual_account_client.h"
#include "cms/members/link/virtual_account_messages.h"
#include "foundation/settings/settings.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kFallbackBank = u"11 농협"_s;

bool inPool(const QString& bank, const QList<VirtualBank>& pool) {
  for (const VirtualBank& entry : pool)
    if (entry.code == bank.left(2)) return true;
  return false;
}

// Writes the members' changes under each row's lock.
template <typename Change>
void changeMember(dbf::Table& members, Change change) {
  members.lockRecord();
  change();
  members.commit();
  members.unlockRecord();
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

QString VirtualIssueSettings::refusal() const {
  return baseBank && base.trimmed().isEmpty()
             ? u"가상계좌 지정은행이 잘못되었습니다. 환경설정을 확인후 다시 시도하세요"_s
             : QString();
}

VirtualIssueSettings readVirtualIssueSettings() {
  const QString file = perPcSettingsFile(u"SLUSER.INI"_s);
  QDir().mkpath(QFileInfo(file).path());
  VirtualIssueSettings settings;
  settings.ownBank = ini::readValue(file, u"NH"_s, u"VirtBankOk"_s, u"N"_s) == u"Y";
  settings.baseBank = ini::readValue(file, u"NH"_s, u"VirtBaseOk"_s, u"N"_s) == u"Y";
  settings.base = ini::readValue(file, u"NH"_s, u"VirtBase"_s, kFallbackBank);
  return settings;
}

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
  result.blankIds.append((members.text(u"SLCMS01").trimmed() + u' ' + members.text(u"SLCMS03")).trimmed());
  return true;
}

}  // namespace

BulkJobResult bulkIssueVirtualAccounts(const QString& dataFolder, TVirtComm& comm, const VirtualIssueSettings& settings,
                                       const QList<VirtualBank>& pool, QDate today, const BulkJobStep& step) {
  const QString date = today.toString(u"yyyy.MM.dd"_s);
  return eachMember(dataFolder, step, [&](dbf::Table& members, BulkJobResult& result) {
    if (members.text(u"SLCMS51") != u"1" || members.text(u"SLCMS61") == u"1" ||
        members.text(u"SLCMS21") != u"11")
      return true;
    const QString uniqueId = members.text(u"SLCMS91").trimmed();
    if (uniqueId.isEmpty()) return listBlankId(members, result);
    QString reply;
    if (!comm.IssueAccount(uniqueId, chooseIssueBank(settings, members.text(u"SLCMS42"), pool), QString(), reply)) {
      if (reply.isEmpty()) return false;
      changeMember(members, [&] { members.setText(u"SLCMS79", reply); });
      return true;
    }
    ++result.done;
    const VirtualAccountLine line = parseAccountLine(comm.accountLine());
    const QString bank = virtualBankText(line.bankCode, pool);
    const QString account = dashedVirtualAccount(line.account);
    changeMember(members, [&] {
      members.setText(u"SLCMS61", u"1");
      members.setText(u"SLCMS62", date);
      members.setText(u"SLCMS63", bank);
      members.setText(u"SLCMS64", account);
      members.setText(u"SLCMS65", line.holder);
      members.setText(u"SLCMS79", line.replaced ? kReplacedCharactersRemark : QString());
    });
    comm.LogAccountEvent(u"21"_s, uniqueId, members.text(u"SLCMS01"), bank, account, line.holder.trimmed(),
                         line.replaced ? kReplacedCharactersRemark : QString());
    return true;
  });
}

BulkJobResult bulkCancelVirtualAccounts(const QString& dataFolder, TVirtComm& comm, QDate today,
                                        const BulkJobStep& step) {
  const QString date = today.toString(u"yyyy.MM.dd"_s);
  return eachMember(dataFolder, step, [&](dbf::Table& members, BulkJobResult& result) {
    if (members.text(u"SLCMS51") != u"1" || members.text(u"SLCMS61") != u"1") return true;
    const QString uniqueId = members.text(u"SLCMS91").trimmed();
    if (uniqueId.isEmpty()) return listBlankId(members, result);
    QString reply;
    // An account the service already cancelled (a cancel whose answer was
    // lost, or one made elsewhere) is booked as cancelled.
    if (!comm.CancelAccount(uniqueId, members.text(u"SLCMS63"), members.text(u"SLCMS65"), reply) &&
        !reply.startsWith(u"MD08")) {
      if (reply.isEmpty()) return false;
      changeMember(members, [&] { members.setText(u"SLCMS79", reply); });
      return true;
    }
    changeMember(members, [&] {
      members.setText(u"SLCMS61", u"2");
      members.setText(u"SLCMS62", date);
    });
    comm.LogAccountEvent(u"22"_s, uniqueId, members.text(u"SLCMS01"), members.text(u"SLCMS63").trimmed(),
                         members.text(u"SLCMS64").trimmed(), members.text(u"SLCMS65").trimmed());
    ++result.done;
    return true;
  });
}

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
