/*
 * Supplies the callbacks through which requests of two services, virtual accounts and the bank,
 * are settled by hand. For a journal entry they ask the service where that is possible, turn the
 * decision into an answer, and list the places the answer is booked in. For a member marked
 * without a journal entry, two orphan finders rebuild the request. Both test SLCMS21 with
 * isPlannedState, one for true and one for false, so a given state is claimed by one service and
 * not by both.
 */
#include "cms/members/register/member_manual_bookings.h"

#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/bank_held_requests.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/member/virtual_account_steps.h"
#include "cms/members/register/virtual_account_requests.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QDate>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using Orphan = ManualBooking::Orphan;

QString text(const dbf::Table& table, const char16_t* field) { return table.text(QStringView(field)).trimmed(); }

// --- The virtual-account service ---------------------------------------------------

const QString kManualVirtualService = u"VIRT"_s;

// Makes a new, initialised link for the caller. It is shared rather than local because the booking
// places returned by virtualPlaces outlive the function that made them.
std::shared_ptr<TVirtComm> virtualComm() {
  auto comm = std::make_shared<TVirtComm>(BankLinkNotifier{});
  comm->Init();
  return comm;
}

bool askVirtual(RequestJournal& journal, JournalEntry& entry) {
  const auto comm = virtualComm();
  return VirtualAccountRequests::askAccount(*comm, journal, entry);
}

QList<BookingPlace> virtualPlaces(RequestJournal& journal, JournalEntry& entry) {
  const auto comm = virtualComm();
  // The bank list is read from the data folder just for an entry that keeps an issued account; for
  // other entries an empty list is passed on.
  const QList<VirtualBank> banks =
      VirtualAccountRequests::keepsIssuedAccount(entry) ? readVirtualBanks(journal.dataFolder()) : QList<VirtualBank>();
  QList<BookingPlace> places = VirtualAccountRequests::bookingPlaces(journal.dataFolder(), *comm, banks, QDate::currentDate().toString(u"yyyy.MM.dd"_s), entry);
  // The places use the link while they are written: it lives as long.
  for (BookingPlace& place : places) {
    // The init capture copies the old function before the assignment replaces it, so the wrapper
    // calls the original and not itself. The captured comm keeps the link alive until the last
    // copy of these functions is gone.
    place.holds = [comm, holds = place.holds] { return holds(); };
    place.write = [comm, write = place.write] { write(); };
  }
  return places;
}

// Opens members and places it on the row that document names. Everything after the first bar is
// the SLCMS01 key, so "MEMBER|00012" seeks "00012" and a key holding a bar itself stays whole.
// With another prefix the table is never opened, so callers must not read fields after false.
bool seekMemberOf(const QString& dataFolder, const QString& document, dbf::Table& members) {
  if (!document.startsWith(u"MEMBER|")) return false;
  xOpenSLCMS(dataFolder, members, true, false);
  return approval::seekMember(members, u"SLCMS01"_s, document.section(u'|', 1));
}


// A member in flight whose account is not planned for the bank: its
// virtual account's cancel once issued, else its issue (the account typed).
std::optional<Orphan> virtualOrphan(const QString& dataFolder, const QString& document, const QString&) {
  dbf::Table members;
  // The order of the two tests matters: the state is read from the row the seek has just found.
  if (!seekMemberOf(dataFolder, document, members) || approval::isPlannedState(text(members, u"SLCMS21"))) return std::nullopt;
  const bool issued = text(members, u"SLCMS61") == u"1";
  // The second part is the prompt for what the user has to type. An issue needs the account, with
  // the same wording as the prompt registered for journalled issues below; a cancel needs nothing
  // typed.
  return Orphan{{kManualVirtualService, document, issued ? u"cancel"_s : u"issue"_s, text(members, u"SLCMS91"), 0},
                issued ? QString() : u"은행코드 계좌번호 예금주"_s};
}

// --- The bank's account requests -------------------------------------------------

// A member in flight whose account is planned for the bank: its request.
std::optional<Orphan> bankOrphan(const QString& dataFolder, const QString& document, const QString&) {
  dbf::Table members;
  if (!seekMemberOf(dataFolder, document, members) || !approval::isPlannedState(text(members, u"SLCMS21"))) return std::nullopt;
  // The text starts with the bar, leaving the part before it empty: payer number "00000000012"
  // gives "|00000000012".
  return Orphan{{QString::fromUtf16(kBankService), document, QString::fromUtf16(kBankRegisterKind),
                 u'|' + text(members, u"SLCMS02"), qint64(members.number(u"SLCMS07"))},
                {}};
}

}  // namespace

void registerMemberManualBookings() {
  // The callbacks are matched by position: prompt, ask, answer, places, orphan finder. An empty
  // pair of braces leaves that slot unset.
  registerManualBooking(kManualVirtualService,
                        {[](const JournalEntry& entry) {
                           return entry.request.kind == u"issue"_s ? u"은행코드 계좌번호 예금주"_s : QString();
                         },
                         askVirtual,
                         [](const JournalEntry& entry, bool done, const QString& typed) {
                           return VirtualAccountRequests::decidedAnswer(entry, done, typed);
                         },
                         virtualPlaces, virtualOrphan, {}});
  // The bank has neither prompt nor ask callback, so its answer rests on the user's done or not
  // done alone, and the typed text is ignored.
  registerManualBooking(QString::fromUtf16(kBankService),
                        {{}, {}, [](const JournalEntry&, bool done, const QString&) { return bankRequestAnswer(done); },
                         [](RequestJournal& journal, JournalEntry& entry) {
                           return bankRequestPlaces(journal.dataFolder(), entry);
                         },
                         bankOrphan, {}});
}
