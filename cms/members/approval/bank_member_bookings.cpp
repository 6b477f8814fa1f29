/*
 * Brings a member, its history row and its date's request summary to what the bank holds, as a
 * registration from the journal tells it. memberBookingPlaces returns three places, each with a
 * check whether the booking already shows and an action that writes it, and both open their tables
 * afresh. stateBehind decides whether the member's row lags and which state it takes; the member
 * place asks it in its check and again before writing. The member's own row comes last in the
 * list.
 */
#include "cms/members/approval/bank_member_bookings.h"

#include "cms/members/approval/approval_lists.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/records/cms_codes.h"
#include "foundation/journal/document_marks.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

using namespace approval;

namespace {

// The request's kind; a key of an earlier version keeps none, and the
// member's planned or sent state tells it.
QString kindOf(const HeldRegistration& held, const QString& memberState) {
  if (!held.key.kind.isEmpty()) return held.key.kind;
  // Without a kind in the key, a state of "U2" gives "U", while "11" or an empty state falls back
  // to "N".
  return isPlannedState(memberState) || isSentState(memberState) ? memberState.left(1) : QStringLiteral("N");
}

// The state the bank's answer gives the member of held.
QString stateHeld(const HeldRegistration& held, const QString& memberState) {
  const QString kind = kindOf(held, memberState);
  // A file merely taken in leads to the sent state of its kind, "U2" for "U", even for a member
  // whose state is "13"; only an approval keeps that hold.
  if (held.held == BankHeld::Received) return plannedState(kind, true);
  if (kind == u"D") return QStringLiteral("12");
  // A member the office holds keeps its hold: the bank's approval stands
  // under it.
  return memberState == u"13" ? memberState : QStringLiteral("11");
}

QString remarkOf(const QString& kind) {
  if (kind == u"N") return QStringLiteral("계좌신규");
  if (kind == u"U") return QStringLiteral("계좌변경");
  if (kind == u"D") return QStringLiteral("계좌해지");
  return QStringLiteral("계좌기타");
}

// The bank as a member row keeps it: "<code> <name>"; a code the account
// kept alone takes its name from the member's own bank of that code, else
// from the bank table.
QString bankText(const QString& dataFolder, const SentAccount& account, const dbf::Table& member) {
  // More than two characters means a name follows the code, so "03 기업은행" is taken as it is and
  // "03" alone goes on to the lookups.
  if (account.bank.size() > 2) return account.bank;
  if (member.text(u"SLCMS42").left(2) == account.bankCode()) return member.text(u"SLCMS42").trimmed();
  for (const CmsBank& bank : loadCmsBanks(dataFolder, false))
    if (bank.code == account.bankCode()) return bank.code + u' ' + bank.name;
  return account.bankCode();
}

bool seekCustomer(const QString& dataFolder, const QString& customer, dbf::Table& members) {
  xOpenSLCMS(dataFolder, members, true, false);
  return seekMember(members, QStringLiteral("SLCMS01"), customer);
}

}  // namespace

std::optional<QString> stateBehind(const dbf::Table& member, const HeldRegistration& held) {
  const QString state = member.text(u"SLCMS21").trimmed();
  const QString shownDate = member.text(u"SLCMS22").trimmed();
  const QString target = stateHeld(held, state);
  // Dates "yyyy.mm.dd" compare as text; a row that never had one is
  // before any.
  if (shownDate < held.key.date) return target;
  // On the same date, an approved new request of "2024.03.15" moves a row showing "N2" to "11",
  // but leaves one showing "N1" or "11" alone. A row dated "2024.03.16" is left in every case.
  const bool waiting = shownDate == held.key.date && isSentState(state) && held.held == BankHeld::Approved;
  return waiting ? std::optional<QString>(target) : std::nullopt;
}

QList<BookingPlace> memberBookingPlaces(const QString& dataFolder, const HeldRegistration& held,
                                        const QString& customer) {
  const QString date = held.key.date;
  const QString payer = held.key.payer;
  const bool approved = held.held == BankHeld::Approved;
  const auto seek = [dataFolder, customer](dbf::Table& members) { return seekCustomer(dataFolder, customer, members); };
  return {
      {QStringLiteral("history"),
       [dataFolder, payer, date, approved] {
         dbf::Table history;
         xOpenSLCMSP(dataFolder, history, true, false);
         return approved ? historyShowsApproval(history, payer, date) : seekHistory(history, payer, date, false);
       },
       [dataFolder, held, customer, approved] {
         dbf::Table history;
         xOpenSLCMSP(dataFolder, history, true, false);
         takeHistory(history, held.key.payer, held.key.date);
         const SentAccount account = held.account.value_or(SentAccount{});
         writeRow(history, [&] {
           history.setText(u"SLCMSP01", xPadLeft(customer, 10));
           history.setText(u"SLCMSP02", held.key.payer);
           history.setText(u"SLCMSP03", held.key.date);
           history.setText(u"SLCMSP04", approved ? kApproved : kReceived);
           history.setText(u"SLCMSP06", remarkOf(held.key.kind));
           history.setText(u"SLCMSP07", held.key.date.left(7));
           history.setText(u"SLCMSP08", u"000000");
           history.setText(u"SLCMSP11", account.bank);
           history.setText(u"SLCMSP12", account.account);
           history.setText(u"SLCMSP13", account.holder);
           history.setText(u"SLCMSP51", u"1");
         });
       }},
      {QStringLiteral("day"),
       [dataFolder, date] {
         dbf::Table requests;
         xOpenSLCMSH(dataFolder, requests, true, false);
         // A row of the date is enough here, so a summary already there keeps its status and
         // counts.
         return seekRequestDay(requests, date);
       },
       [dataFolder, date, approved] {
         // The counts are taken from the day's rows and set, not added, so running this twice on
         // the same rows leaves the same numbers.
         const DayCounts counts = countDayRows(dataFolder, date);
         dbf::Table requests;
         xOpenSLCMSH(dataFolder, requests, true, false);
         takeRequestDay(requests, date);
         // The date's results came back when the bank approved one of its
         // requests; otherwise they are to be fetched.
         writeRow(requests, [&] {
           requests.setText(u"SLCMSH01", date);
           requests.setText(u"SLCMSH03", approved ? QStringLiteral("완료") : QStringLiteral("접수"));
           requests.setNumber(u"SLCMSH04", counts.all);
           requests.setNumber(u"SLCMSH05", counts.success);
           requests.setNumber(u"SLCMSH07", counts.failure);
         });
       }},
      {QStringLiteral("member"),
       [seek, held] {
         dbf::Table members;
         // A customer without a row counts as booked, because there is nothing to write into.
         return !seek(members) || !stateBehind(members, held);
       },
       [seek, held, dataFolder] {
         dbf::Table members;
         if (!seek(members)) return;
         // Has to be worked out before the write, since stateBehind reads SLCMS21 and SLCMS22,
         // which the write changes. Once the row holds the new state and the request's date,
         // stateBehind gives none and the check above is met.
         const std::optional<QString> state = stateBehind(members, held);
         if (!state) return;
         writeRow(members, [&] {
           members.setText(u"SLCMS21", *state);
           members.setText(u"SLCMS22", held.key.date);
           if (*state == u"12") members.setText(u"SLCMS28", held.key.date);
           if (held.held == BankHeld::Approved) setTextKeepingMark(members, u"SLCMS79", QString());
           if (held.account && !held.account->isHeldBy(members)) {
             // bankText compares with the member's old SLCMS42, so it must run before that field
             // is replaced. A row that already holds the account skips this block and keeps its
             // own way of writing the number.
             members.setText(u"SLCMS42", bankText(dataFolder, *held.account, members));
             members.setText(u"SLCMS43", held.account->account);
             members.setText(u"SLCMS44", held.account->holder);
             members.setText(u"SLCMS45", held.account->birth);
           }
         });
       }}};
}

QString bookedMemberWords(const QString& state, const HeldRegistration& held, bool accountTaken) {
  QString words = cmsBankStateWord(state);
  if (accountTaken && held.account) words += QStringLiteral(" 계좌 ") + held.account->bank + u' ' + held.account->account;
  return words;
}
