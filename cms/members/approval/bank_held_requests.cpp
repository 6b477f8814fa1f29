#include "cms/members/approval/bank_held_requests.h"

#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_request_key.h"
#include "foundation/journal/document_marks.h"
#include "foundation/tables/table_openers.h"
#include "foundation/journal/sent_under.h"
#include "platform/fs/path_case.h"

#include <QFileInfo>
#include <QMap>

using namespace approval;

namespace {

const QString kHeldService = QString::fromUtf16(kBankService);
const QString kHeldRegisterKind = QString::fromUtf16(kBankRegisterKind);

BankHeld heldByAnswer(const QString& answer) {
  if (answer == kBankReceivedAnswer || answer == bankRequestAnswer(true)) return BankHeld::Received;
  if (answer == kBankApprovedAnswer) return BankHeld::Approved;
  return BankHeld::None;
}

// The kind of the request of entry; a key of an earlier version keeps none,
// and the member's planned state tells it.
QString requestKind(const JournalEntry& entry, const QString& memberState) {
  const QString kind = BankRequestKey::read(entry.request.key).kind;
  return kind.isEmpty() ? memberState.left(1) : kind;
}

bool fileExists(const QString& dataFolder, const QString& name) {
  return QFileInfo::exists(fs::resolveCase(dataFolder + u'/' + name));
}

}  // namespace

BankHeld bankHeld(RequestJournal& journal, const JournalEntry& entry) {
  if (!entry.isSettled()) return BankHeld::None;
  const BankHeld held = heldByAnswer(entry.answer);
  if (held == BankHeld::None) return held;
  // A cancel of the date after the request withdrew it with the others.
  const std::optional<JournalEntry> cancel =
      journal.last(kHeldService, requestDayDocument(BankRequestKey::read(entry.request.key).date),
                   {QString::fromUtf16(kBankCancelKind)});
  return cancel && cancel->row > entry.row && cancelWithdrewTheDay(*cancel) ? BankHeld::None : held;
}

QList<BookingPlace> bankRequestPlaces(const QString& dataFolder, const JournalEntry& entry) {
  const BankHeld held = heldByAnswer(entry.answer);
  if (held == BankHeld::None) return {};
  const QString customer = entry.request.document.section(u'|', 1);
  const QString date = BankRequestKey::read(entry.request.key).date;
  const auto seek = [dataFolder, customer](dbf::Table& members) {
    xOpenSLCMS(dataFolder, members, true, false);
    return seekMember(members, QStringLiteral("SLCMS01"), customer);
  };
  return {{QStringLiteral("member"),
           [seek] {
             dbf::Table members;
             return !seek(members) || !isPlannedState(members.text(u"SLCMS21"));
           },
           [seek, date, held, entry] {
             dbf::Table members;
             if (!seek(members)) return;
             const QString kind = requestKind(entry, members.text(u"SLCMS21"));
             const bool terminated = held == BankHeld::Approved && kind == u"D";
             writeRow(members, [&] {
               if (held == BankHeld::Approved)
                 members.setText(u"SLCMS21", terminated ? u"12" : u"11");
               else
                 members.setText(u"SLCMS21", plannedState(kind, true));
               if (date.isEmpty()) return;
               members.setText(u"SLCMS22", date);
               if (terminated) members.setText(u"SLCMS28", date);
             });
           }}};
}

std::optional<JournalEntry> registrationPutBack(RequestJournal& journal, const dbf::Table& members) {
  if (!isPlannedState(members.text(u"SLCMS21"))) return std::nullopt;
  std::optional<JournalEntry> last =
      journal.last(kHeldService, memberDocument(members.text(u"SLCMS01")), {kHeldRegisterKind});
  if (!last || !journal.trusted(*last)) return std::nullopt;
  const BankRequestKey key = BankRequestKey::read(last->request.key);
  // Dates "yyyy.mm.dd" compare as text; a row that never had one is before
  // any.
  if (key.payer != members.text(u"SLCMS02").trimmed() || members.text(u"SLCMS22").trimmed() >= key.date)
    return std::nullopt;
  if (bankHeld(journal, *last) == BankHeld::None) return std::nullopt;
  return last;
}

QStringList bankMembersLacked(const QString& dataFolder) {
  // Reading the journal makes one where there is none: a folder that never
  // sent has nothing the bank holds.
  if (!fileExists(dataFolder, QStringLiteral("SLREQ.DBF"))) return {};
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  QMap<QString, JournalEntry> lastOfMember;
  for (const JournalEntry& entry : journal.all(kHeldService))
    if (entry.request.kind == kHeldRegisterKind && entry.row > lastOfMember.value(entry.request.document).row)
      lastOfMember.insert(entry.request.document, entry);
  QMap<qint64, QString> lacked;  // by the request's row
  const bool hasMembers = fileExists(dataFolder, QStringLiteral("SLCMS.DBF"));
  dbf::Table members;
  if (hasMembers) xOpenSLCMS(dataFolder, members, true, false);
  for (const JournalEntry& entry : lastOfMember) {
    const BankRequestKey key = BankRequestKey::read(entry.request.key);
    if (key.kind == u"D" || !journal.trusted(entry) || bankHeld(journal, entry) == BankHeld::None) continue;
    if (hasMembers && seekMember(members, QStringLiteral("SLCMS02"), key.payer)) continue;
    lacked.insert(entry.row, (key.payer + u' ' + key.name).trimmed());
  }
  return lacked.values();
}

QList<RestoredFinding> restoredBankMembers(const QString& dataFolder) {
  return lackedFinding(QStringLiteral("은행에 자동이체로 등록된 회원(납부자번호 이름)"), bankMembersLacked(dataFolder)) +
         neverUsedFinding(codesNeverUsed(dataFolder, kHeldService));
}
