#include "cms/members/approval/restored_bank_members.h"

#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_held_requests.h"
#include "cms/members/approval/bank_member_bookings.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "foundation/journal/sent_under.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>

#include <chrono>

using namespace approval;

namespace {

using namespace Qt::StringLiterals;

// How long the step waits for a member another run holds.
constexpr std::chrono::milliseconds kMemberWait{2000};

// What the step found of the members put back.
struct PutBack {
  QStringList booked, lacked, otherNumber, held;
};

QString memberName(const dbf::Table& member) {
  return member.text(u"SLCMS01").trimmed() + u' ' + member.text(u"SLCMS03").trimmed();
}

bool tablesHoldMembers(const QString& dataFolder) {
  return QFileInfo::exists(fs::resolveCase(dataFolder + u"/SLCMS.DBF"_s));
}

// Brings the member of payer to held, under its lock.
void bringMember(RequestJournal& journal, const HeldRegistration& held, dbf::Table& members, PutBack& found) {
  const QString customer = members.text(u"SLCMS01").trimmed();
  const DocumentLock lock(journal.dataFolder(), QString::fromUtf16(kBankService), memberDocument(customer), kMemberWait);
  if (!lock.isHeld()) {
    found.held.append(memberName(members));
    return;
  }
  // Read again under the lock: a run may have booked it meanwhile.
  members.go(members.recNo());
  const std::optional<QString> state = stateBehind(members, held);
  if (!state) return;
  const bool accountTaken = held.account && !held.account->isHeldBy(members);
  const QString name = memberName(members);
  JournalEntry entry = held.entry;
  journal.bookAgain(entry, memberBookingPlaces(journal.dataFolder(), held, customer));
  found.booked.append(name + u" ("_s + bookedMemberWords(*state, held, accountTaken) + u')');
}

// Each member the tables hold under a payer number the bank holds, brought
// to it (into journal; null: none is); each the bank holds that the tables
// lack, named.
void bringByPayer(RequestJournal* journal, const BankRegistrationRows& rows, RequestDayAnswers& days,
                  dbf::Table* members, PutBack& found) {
  for (const QString& payer : rows.payers()) {
    const std::optional<HeldRegistration> held = rows.lastHeldOfPayer(payer, days);
    if (!held) continue;
    if (!members || !seekMember(*members, u"SLCMS02"_s, payer)) {
      if (!held->terminated() && held->key.kind != u"D")
        found.lacked.append((held->key.payer + u' ' + held->key.name).trimmed());
      continue;
    }
    if (!journal) continue;
    if (rows.holdsOpen(members->text(u"SLCMS01"))) {
      found.held.append(memberName(*members));
      continue;
    }
    bringMember(*journal, *held, *members, found);
  }
}

// Each member put back under another payer number than the one the bank
// holds its customer under, that shows nothing of that registration.
void nameOtherNumbers(const BankRegistrationRows& rows, RequestDayAnswers& days, dbf::Table& members,
                      PutBack& found) {
  for (const QString& customer : rows.customers()) {
    const std::optional<HeldRegistration> held = rows.lastHeldOfCustomer(customer, days);
    if (!held || held->terminated() || held->key.kind == u"D") continue;
    if (!seekMember(members, u"SLCMS01"_s, customer)) continue;
    const QString payer = members.text(u"SLCMS02").trimmed();
    if (payer == held->key.payer || !stateBehind(members, *held)) continue;
    // The bank holds the member's own number too: that registration stands.
    if (rows.lastHeldOfPayer(payer, days)) continue;
    found.otherNumber.append(memberName(members) + u": "_s + payer + u" \u2192 "_s + held->key.payer);
  }
}

QList<RestoredFinding> findingsOf(const PutBack& found) {
  QList<RestoredFinding> findings;
  if (!found.booked.isEmpty())
    findings.append({u"자금 요청 기록에 따라 다음 %1명을 백업파일을 만든 뒤에 은행에서 처리된 대로 맞추었습니다."_s.arg(
                         found.booked.size()),
                     found.booked, {}});
  findings += lackedFinding(u"은행에 자동이체로 등록된 회원(납부자번호 이름)"_s, found.lacked);
  if (!found.otherNumber.isEmpty())
    findings.append({u"다음 %1명은 복구한 납부자번호가 은행에 등록된 번호와 다릅니다(고객번호 이름: 복구한 번호 → 은행의 "
                     u"번호)."_s.arg(found.otherNumber.size()),
                     found.otherNumber,
                     u"복구한 번호로 신청하면 한 회원이 은행에 두 번호로 등록됩니다. 신청하기 전에 은행의 번호로 "
                     u"고치거나 신청에서 제외하십시오."_s});
  if (!found.held.isEmpty())
    findings.append({u"다음 %1명은 다른 PC의 작업이 쓰고 있거나 은행 신청이 진행 중이어서 맞추지 않았습니다."_s.arg(
                         found.held.size()),
                     found.held, u"그 신청이 정리되면 다음 접수하기에서 요청 기록대로 맞춥니다."_s});
  return findings;
}

}  // namespace

QList<RestoredFinding> restoredBankMembers(const QString& dataFolder) {
  const QList<RestoredFinding> neverUsed = neverUsedFinding(codesNeverUsed(dataFolder, QString::fromUtf16(kBankService)));
  // Reading the journal makes one where there is none: a folder that never
  // sent has nothing the bank holds.
  if (!requestJournalExists(dataFolder)) return neverUsed;
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  const BankRegistrationRows rows(journal);
  RequestDayAnswers days(dataFolder);
  PutBack found;
  std::optional<dbf::Table> members;
  if (tablesHoldMembers(dataFolder)) xOpenSLCMS(dataFolder, members.emplace(), true, false);
  bringByPayer(&journal, rows, days, members ? &*members : nullptr, found);
  if (members) nameOtherNumbers(rows, days, *members, found);
  return findingsOf(found) + neverUsed;
}

QStringList bankMembersLacked(const QString& dataFolder) {
  if (!requestJournalExists(dataFolder)) return {};
  const BankRegistrationRows rows(dataFolder);
  RequestDayAnswers days(dataFolder);
  std::optional<dbf::Table> members;
  if (tablesHoldMembers(dataFolder)) xOpenSLCMS(dataFolder, members.emplace(), true, false);
  PutBack found;
  bringByPayer(nullptr, rows, days, members ? &*members : nullptr, found);
  return found.lacked;
}
