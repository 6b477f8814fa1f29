/*
 * Carries a member's virtual account between the screen's entry, the member table and the account
 * service. Issue and cancel take the same path: find or append the member's row, settle earlier
 * requests, send the new one, then copy booked fields from the row back into the entry. What the
 * entry shows of the account is therefore what was booked, not what was typed. The check only
 * queries and compares, opening no table and leaving the entry as it is. Each operation returns
 * its message line as its result.
 */
#include "cms/members/member/virtual_account_steps.h"

#include "foundation/journal/document_marks.h"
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

// The member's row, the cursor of members on it: a member the screen has
// not saved yet gets its row (keyed by customer number and unique id, as a
// save would begin it), so that the request and its booking have a row to
// mark and to write. The save that follows writes the rest.
void takeMemberRow(const QString& dataFolder, const MemberCaller& caller, const MemberEntry& entry,
                   dbf::Table& members) {
  xOpenSLCMS(dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  // A row already there is returned unchanged, so edits not yet saved on the screen do not reach
  // the table here.
  if (members.seek(storedCustomer(caller))) return;
  members.append();
  members.setText(u"SLCMS01", storedCustomer(caller));
  // The id typed on the screen goes first; the caller's id fills in when that one is blank.
  members.setText(u"SLCMS91", xIsBlank(entry.uniqueId) ? caller.uniqueId : entry.uniqueId);
  members.commit();
  members.unlockRecord();
}

}  // namespace

QString dashedVirtualAccount(const QString& account) {
  // Expects a number without dashes: "12345678901" becomes "123-456-78901". Short input is not
  // refused; "1234" gives "123-4-" and an empty one gives "--".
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
  // The cap counts the banks taken, not the records read, so records with another CMSBK12 do not
  // use it up.
  for (table.goTop(); !table.eof() && banks.size() < kMostBanks; table.skip())
    if (table.text(u"CMSBK12") == u"1") banks.append({table.text(u"CMSBK01"), table.text(u"CMSBK02").trimmed()});
  return banks;
}

QString issueVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry,
                            const QList<VirtualBank>& banks, QDate today) {
  const QString code = virtualAccountStepsBankCodeOf(entry.virtBank);
  // The range is compared as text, which the length test prepares: "1" is refused for its length,
  // "00" and "99" for their order. This comes before the tables are opened, so a refused code
  // leaves no new member row behind.
  if (code.size() < 2 || code < u"01" || code > u"98") return u"등록되지 않은 은행코드입니다"_s;
  const QString dataFolder = openerDataFolder();
  dbf::Table members;
  takeMemberRow(dataFolder, caller, entry, members);
  VirtualAccountRequests requests(dataFolder, comm, banks, today);
  requests.settleEarlier();
  members.go(members.recNo());
  // Any outcome but Done leaves the entry as it was, but a row appended by takeMemberRow stays in
  // the table.
  if (requests.issue(members, entry.virtBank, entry.virtHolder) != VirtualAccountRequests::Outcome::Done)
    return requests.lastReply();
  members.go(members.recNo());
  entry.virtBank = members.text(u"SLCMS63").trimmed();
  entry.virtHolder = members.text(u"SLCMS65").trimmed();
  entry.virtAccount = members.text(u"SLCMS64").trimmed();
  entry.virtDate = members.text(u"SLCMS62").trimmed();
  entry.virtStateWord = u"승인완료"_s;
  // By now the account is issued and the entry filled, so a non-empty text from here is a note and
  // not a refusal.
  return textWithoutMark(members.text(u"SLCMS79")) == kReplacedCharactersRemark ? kReplacedAccountMessage : QString();
}

// The entry keeps its bank, depositor and account number after a cancel; only the date and the
// state word change.
QString cancelVirtualAccount(TVirtComm& comm, const MemberCaller& caller, MemberEntry& entry, QDate today) {
  const QString dataFolder = openerDataFolder();
  dbf::Table members;
  takeMemberRow(dataFolder, caller, entry, members);
  VirtualAccountRequests requests(dataFolder, comm, std::nullopt, today);
  requests.settleEarlier();
  members.go(members.recNo());
  if (requests.cancel(members) != VirtualAccountRequests::Outcome::Done) return requests.lastReply();
  members.go(members.recNo());
  entry.virtDate = members.text(u"SLCMS62").trimmed();
  entry.virtStateWord = u"해지회원"_s;
  return requests.lastReply().startsWith(u"MD08") ? u"임의로 해지하였습니다"_s : u"정상적으로 해지되었습니다"_s;
}

QString checkVirtualAccount(TVirtComm& comm, const MemberCaller& caller, const MemberEntry& entry) {
  QString reply;
  if (!comm.QueryAccount(caller.uniqueId, QString(), reply)) return reply;
  const VirtualAccountLine line = parseAccountLine(comm.accountLine());
  const QString code = line.bankCode.trimmed(), holder = line.holder.trimmed(), account = line.account.trimmed();
  const QString ownCode = virtualAccountStepsBankCodeOf(entry.virtBank), ownHolder = entry.virtHolder.trimmed();
  // The service's number is compared without dashes, so a stored "123-456-78901" matches
  // "12345678901". The stored bank is likewise reduced to its two-character code.
  const QString ownAccount = QString(entry.virtAccount).remove(u'-').trimmed();
  if (code == ownCode && holder == ownHolder && account == ownAccount) return u"정상입니다"_s;
  // In each pair of brackets the service's value comes first and the entry's second.
  return u"계좌정보가 다릅니다. 계좌해지후 새로등록받으세요\r\r"_s + u"은행코드: <"_s + code + u">   <"_s + ownCode +
         u">\r"_s + u"예 금 주: <"_s + holder + u">   <"_s + ownHolder + u">\r"_s + u"계좌번호: <"_s + account +
         u">   <"_s + ownAccount + u'>';
}
