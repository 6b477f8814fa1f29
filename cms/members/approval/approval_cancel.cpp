#include "cms/members/approval/approval_cancel.h"

#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_request_key.h"
#include "cms/members/approval/cms_session.h"
#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

#include <QDateTime>

#include <optional>

using namespace approval;

namespace {

constexpr int kApprovalCancelSteps = 5;

const QString kCancelService = QString::fromUtf16(kBankService);
const QString kCancelKind = QString::fromUtf16(kBankCancelKind);

// What the cancel's row keeps of the service's answers.
const QString kRefusedAnswer = QStringLiteral("취소 거절");
const QString kNothingHeld = QStringLiteral("접수 없음");
const QString kStillHeld = QStringLiteral("접수 남음");
const QString kNotSent = QStringLiteral("보내지 않음");
const QString kNotCancelled = QStringLiteral("접수취소 안됨");
const QString kUnknownNote = QStringLiteral("접수취소가 은행에 반영되었는지 확인하지 못하였습니다. 접수확인이 될 때까지 이 "
                                            "날짜의 결과를 반영하지 않고 다시 보내지 않습니다");

// Why the cancel of date stops, in a box.
void showCancelNote(const ApprovalHooks& hooks, const QString& date, const QString& why) {
  hooks.show(QStringLiteral("접수취소:\r") + date + QStringLiteral(": ") + why);
}

CmsLogin storedLogin() {
  const BankLinkLogin stored = bankLinkLogin();
  return {stored.userId, stored.password, stored.credential};
}

// The date's receipt check: the number of requests the service still lists
// for the date (CM.TXT keeps the list), none when the list did not come
// whole.
std::optional<int> listedRequests(const ApprovalHooks& hooks, const QString& date) {
  const QString listPath = exchangeFilePath(openerDataFolder(), date, ExchangeFile::Receipt);
  const CmsLogin login = storedLogin();
  std::optional<int> listed;
  awaitPeer(QStringLiteral("CMS 계좌승인 접수를 취소하는 중입니다..."), [&](const net::StopFlag& stop) {
    hooks.step(kApprovalCancelSteps, 4);
    CmsSession session(hooks.message, login, &stop);
    if (!session.connect()) return;
    QString refusal;
    const CmsSession::Start start = session.start('S', compactDate(date), refusal);
    if (start == CmsSession::Start::Refused) hooks.show(QStringLiteral("[ 오류2 ] ") + refusal);
    if (start != CmsSession::Start::Accepted) return;
    ExchangeFileWriter list(listPath);
    int held = 0;
    const CmsSession::Phase phase = session.readReplies([&](const CmsReply& reply) {
      list.writeLine(reply.bytes());
      if (reply.type() == 'D') ++held;
    });
    if (phase.end == CmsSession::PhaseEnd::HeaderRefused) hooks.show(QStringLiteral("[ 오류2 ] ") + phase.refusal);
    if (phase.end == CmsSession::PhaseEnd::TrailerRefused) hooks.show(QStringLiteral("[ 오류3 ] ") + phase.refusal);
    list.writeLine({});
    list.writeLine(session.receive());
    if (phase.end == CmsSession::PhaseEnd::Done) listed = held;
  });
  if (listed && *listed > 0)
    hooks.show(QStringLiteral("접수취소 작업이 실패하였습니다 : ") + QString::number(*listed) +
               QStringLiteral("\r다시 시도하시고 증상이 계속 발생하면 고객지원실로 문의바랍니다."));
  return listed;
}

bool dayHasRows(const QString& dataFolder, const QString& date) {
  dbf::Table requests;
  xOpenSLCMSH(dataFolder, requests, true, false);
  if (seekRequestDay(requests, date)) return true;
  dbf::Table day;
  openDay(dataFolder, date, day);
  day.goTop();
  return !day.eof();
}

// The day's rows go: members still waiting back to planned, a history row
// "26" for each request the bank had received, the request history of the
// date deleted (its mark taken off first). Done again after a stop, it
// finds what is left.
void revertDay(const QString& dataFolder, const QString& date) {
  dbf::Table day;
  openDay(dataFolder, date, day, true);
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, true, false);
  dbf::Table history;
  xOpenSLCMSP(dataFolder, history, true, false);
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    const QString payer = day.text(u"DMEM02");
    const QString kind = day.text(u"DMEM13").trimmed();
    if (approval::seekMember(members, QStringLiteral("SLCMS02"), payer)) {
      const QString state = members.text(u"SLCMS21");
      if (unsentState(state) != state && (kind == u"N" || kind == u"U" || kind == u"D"))
        writeRow(members, [&] { members.setText(u"SLCMS21", plannedState(kind)); });
    }
    if (day.text(u"DMEM11") == kReceived) {
      takeHistory(history, payer, date);
      writeRow(history, [&] {
        history.setText(u"SLCMSP01", day.text(u"DMEM01"));
        history.setText(u"SLCMSP02", payer);
        history.setText(u"SLCMSP03", date);
        history.setText(u"SLCMSP04", kCancelled);
        history.setText(u"SLCMSP51", u"1");
      });
    }
    deleteRow(day);
  }
  dbf::Table requests;
  xOpenSLCMSH(dataFolder, requests, true, false);
  if (!seekRequestDay(requests, date)) return;
  writeRow(requests, [&] { requests.setText(u"SLCMSH09", textWithoutMark(requests.text(u"SLCMSH09"))); });
  deleteRow(requests);
}

// The booking of a cancel the bank took: the date's registration requests
// are withdrawn (their journal rows closed), then the day's rows go.
QList<BookingPlace> withdrawalPlaces(const ApprovalHooks& hooks, RequestJournal& journal, const QString& date) {
  const QString dataFolder = journal.dataFolder();
  return {{QStringLiteral("requests"), [&journal, date] { return openBankRegistrations(journal, date).isEmpty(); },
           [&journal, date] {
             const QString withdrawn = QStringLiteral("접수취소로 철회");
             for (JournalEntry& entry : openBankRegistrations(journal, date)) {
               if (entry.state == RequestState::Opened) {
                 journal.closeUnsent(entry, withdrawn);
                 continue;
               }
               if (entry.state == RequestState::Sending) journal.answer(entry, withdrawn);
               journal.book(entry, {}, withdrawn);
             }
           }},
          {QStringLiteral("day"), [dataFolder, date] { return !dayHasRows(dataFolder, date); },
           [hooks, dataFolder, date] {
             revertDay(dataFolder, date);
             hooks.reload();
           }}};
}

}  // namespace

QString requestDayDocument(const QString& date) { return QStringLiteral("DAY|") + date; }

bool cancelWithdrewTheDay(const JournalEntry& cancel) { return cancel.isSettled() && cancel.answer == kNothingHeld; }

DayCancel settleDayCancel(const ApprovalHooks& hooks, RequestJournal& journal, const QString& date) {
  std::optional<JournalEntry> open = journal.last(kCancelService, requestDayDocument(date), {kCancelKind});
  if (!open || open->isSettled()) return DayCancel::None;
  JournalEntry& entry = *open;
  if (entry.state == RequestState::Apart) {
    showCancelNote(hooks, date, entry.readableNote());
    return DayCancel::Open;
  }
  if (entry.state == RequestState::Opened) {
    journal.closeUnsent(entry, kNotSent);
    return DayCancel::Kept;
  }
  if (entry.state == RequestState::Sending) {
    const std::optional<int> listed = listedRequests(hooks, date);
    if (!listed) {
      journal.leaveOpen(entry, kUnknownNote);
      showCancelNote(hooks, date, kUnknownNote);
      return DayCancel::Open;
    }
    journal.answer(entry, *listed == 0 ? kNothingHeld : kStillHeld);
  }
  if (entry.answer != kNothingHeld) {
    journal.book(entry, {}, kNotCancelled);
    return DayCancel::Kept;
  }
  hooks.step(kApprovalCancelSteps, 5);
  journal.book(entry, withdrawalPlaces(hooks, journal, date), QStringLiteral("접수취소 반영"));
  return DayCancel::Withdrawn;
}

TSLCashBankCancel::TSLCashBankCancel(ApprovalHooks hooks) : m_hooks(std::move(hooks)) {}

int TSLCashBankCancel::Run() {
  m_hooks.step(kApprovalCancelSteps, 1);
  const QString dataFolder = openerDataFolder();
  RequestJournal journal(dataFolder);
  journal.sendUnder(kCancelService, bankRequestIdentity());
  // One PC works on a date at a time: a send of the date beside the cancel
  // would put a file back at the service.
  const DocumentLock dayLock(dataFolder, kCancelService, requestDayDocument(date));
  if (!dayLock.isHeld()) {
    showCancelNote(m_hooks, date, heldElsewhereNote());
    return 0;
  }
  // An earlier cancel of the date is settled first; while its outcome is
  // not known no other goes.
  if (settleDayCancel(m_hooks, journal, date) == DayCancel::Open) return 0;
  // The empty file withdraws at the bank every request of the date, those
  // its results approved too, while the office keeps them approved.
  if (requestDayResultsApplied(dataFolder, date)) {
    showCancelNote(m_hooks, date,
                   QStringLiteral("이 날짜의 결과를 이미 받아 승인된 회원이 있습니다. 접수취소하면 은행에서 승인된 "
                                  "신청까지 취소되므로 보내지 않습니다."));
    return 0;
  }
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  JournalEntry entry =
      journal.open({kCancelService, requestDayDocument(date), kCancelKind, date + u'|' + kCancelKind + u'|' + stamp, 0});
  if (!journal.sending(entry)) return 0;
  const CmsLogin login = storedLogin();
  Sent sent = Sent::Never;
  awaitPeer(QStringLiteral("CMS 계좌승인 접수를 취소하는 중입니다..."), [&](const net::StopFlag& stop) {
    m_hooks.step(kApprovalCancelSteps, 2);
    sent = SendEmptyRequest(login, stop);
  });
  if (sent == Sent::Never) {
    journal.closeUnsent(entry, kNotSent);
    return 0;
  }
  journal.reached(entry, "sent");
  if (sent == Sent::Refused) {
    journal.answer(entry, kRefusedAnswer);
    journal.book(entry, {}, kNotCancelled);
    return 0;
  }
  settleDayCancel(m_hooks, journal, date);
  return 0;
}

TSLCashBankCancel::Sent TSLCashBankCancel::SendEmptyRequest(const CmsLogin& login, const net::StopFlag& stop) {
  CmsSession session(m_hooks.message, login, &stop);
  if (!session.connect()) return Sent::Never;
  QString refusal;
  const CmsSession::Start start = session.start('A', compactDate(date), refusal);
  if (start == CmsSession::Start::Refused) m_hooks.show(QStringLiteral("[ 오류1 ] ") + refusal);
  if (start != CmsSession::Start::Accepted) return Sent::Never;
  if (!session.send(cmsHeaderRecord(login.userId, 0)) || !session.send(cmsTrailerRecord(login.userId)))
    return Sent::Never;
  m_hooks.step(kApprovalCancelSteps, 3);
  const CmsSession::Phase phase = session.readReplies([](const CmsReply&) {});
  if (phase.end == CmsSession::PhaseEnd::HeaderRefused) m_hooks.show(QStringLiteral("[ 오류4 ] ") + phase.refusal);
  if (phase.end == CmsSession::PhaseEnd::TrailerRefused) m_hooks.show(QStringLiteral("[ 오류5 ] ") + phase.refusal);
  // The frame after the replies carries nothing the cancel needs.
  session.receive();
  if (phase.end == CmsSession::PhaseEnd::HeaderRefused || phase.end == CmsSession::PhaseEnd::TrailerRefused)
    return Sent::Refused;
  // Accepted, or the service hung up after the whole empty file: the
  // receipt check tells what it holds.
  return Sent::Out;
}
