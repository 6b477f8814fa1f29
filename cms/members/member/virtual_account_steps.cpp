#include "cms/members/member/virtual_account_steps.h"

#include "cms/members/link/virtual_account_client.h"
#include "cms/members/link/virtual_account_messages.h"
#include "cms/members/register/virtual_account_requests.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kMostBanks = 30;

QString virtualAccountStepsBankCodeOf(const QString& bank) { return bank.left(2); }

// The customer number as the member and history rows hold it.
QString storedCustomer(const MemberCaller& caller) { return xPadLeft(caller.customerNo.trimmed(), 10); }

}  // namespace

QString dashedVirtualAccount(const QString& account) {
  const QString digits = account.trimmed();
  return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6);
}

QString virtualBankText(const QString& code, const QList<VirtualBank>& banks) {
  for (const VirtualBank& bank : banks)
    if (bank.code == code) return code + u' ' + bank.name;
  return code;
}

QList<VirtualBank> readVirtualBanks(const QString& dataFolder) {
  QList<VirtualBank> banks;
  dbf::Table table;
  xOpenSLCMSBK(dataFolder, table, true, false);
  table.setOrder(0);
  for (table.goTop(); !table.eof() && banks.size() < kMostBanks; table.skip())
    if (table.text(u"CMSBK12") == u"1") banks.append({table.text(u"CMSBK01"), table.text(u"CMSBK02").trimmed()});
  return banks;
}

QString issueVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry,
                            const QList<VirtualBank>& banks, QDate today) {
  const QString code = virtualAccountStepsBankCodeOf(entry.virtBank);
  if (code.size() < 2 || code < u"01" || code > u"98") return u"등록되지 않은 은행코드입니다"_s;
  VirtualRequestHold hold(openerDataFolder(), caller.customerNo);
  if (!hold.refusal().isEmpty()) return hold.refusal();
  QString reply;
  const auto send = [&](QString& out) {
    return comm.IssueAccount(caller.uniqueId, entry.virtBank, entry.virtHolder, out) && !comm.accountLine().isEmpty();
  };
  if (hold.ask(comm, true, caller.uniqueId, send, reply) != VirtualRequestHold::Answer::Done) {
    hold.booked();
    return reply;
  }
  const VirtualAccountLine line = parseAccountLine(comm.accountLine());
  entry.virtBank = virtualBankText(line.bankCode, banks);
  entry.virtHolder = line.holder.trimmed();
  entry.virtAccount = dashedVirtualAccount(line.account);
  entry.virtDate = today.toString(u"yyyy.MM.dd"_s);
  entry.virtStateWord = u"승인완료"_s;
  comm.LogAccountEvent(u"21"_s, caller.uniqueId, storedCustomer(caller), entry.virtBank, entry.virtAccount,
                       entry.virtHolder, line.replaced ? kReplacedCharactersRemark : QString());
  hold.booked();
  return line.replaced ? kReplacedAccountMessage : QString();
}

QString cancelVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry, QDate today) {
  VirtualRequestHold hold(openerDataFolder(), caller.customerNo);
  if (!hold.refusal().isEmpty()) return hold.refusal();
  QString reply;
  // An account the service cancelled already ("MD08") is booked as cancelled.
  const auto send = [&](QString& out) {
    return comm.CancelAccount(caller.uniqueId, entry.virtBank, entry.virtHolder, out) || out.startsWith(u"MD08");
  };
  if (hold.ask(comm, false, caller.uniqueId, send, reply) != VirtualRequestHold::Answer::Done) {
    hold.booked();
    return reply;
  }
  const QString message = reply.startsWith(u"MD08") ? u"임의로 해지하였습니다"_s : u"정상적으로 해지되었습니다"_s;
  entry.virtDate = today.toString(u"yyyy.MM.dd"_s);
  entry.virtStateWord = u"해지회원"_s;
  comm.LogAccountEvent(u"22"_s, caller.uniqueId, storedCustomer(caller), entry.virtBank, entry.virtAccount,
                       entry.virtHolder);
  hold.booked();
  return message;
}

QString checkVirtualAccount(TVirtComm& comm, const MemberCaller& caller, const MemberEntry& entry) {
  QString reply;
  if (!comm.QueryAccount(caller.uniqueId, QString(), reply)) return reply;
  const VirtualAccountLine line = parseAccountLine(comm.accountLine());
  const QString code = line.bankCode.trimmed(), holder = line.holder.trimmed(), account = line.account.trimmed();
  const QString ownCode = virtualAccountStepsBankCodeOf(entry.virtBank), ownHolder = entry.virtHolder.trimmed();
  const QString ownAccount = QString(entry.virtAccount).remove(u'-').trimmed();
  if (code == ownCode && holder == ownHolder && account == ownAccount) return u"정상입니다"_s;
  return u"계좌정보가 다릅니다. 계좌해지후 새로등록받으세요\r\r"_s + u"은행코드: <"_s + code + u">   <"_s + ownCode +
         u">\r"_s + u"예 금 주: <"_s + holder + u">   <"_s + ownHolder + u">\r"_s + u"계좌번호: <"_s + account +
         u">   <"_s + ownAccount + u'>';
}
