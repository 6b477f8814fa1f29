#include "cms/members/approval/approval_send.h"

#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_receipt.h"
#include "cms/members/approval/approval_results.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_held_requests.h"
#include "cms/members/approval/bank_member_bookings.h"
#include "cms/members/approval/bank_request_key.h"
#include "cms/members/approval/cms_session.h"
#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/bank_link_settings.h"
#include "cms/members/records/member_amounts.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/sent_under.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

#include <optional>
#include <set>

using namespace approval;

namespace {

constexpr int kSteps = 14;

const QString kSendWord = QStringLiteral("접수");
const QString kErrorWord = QStringLiteral("오류");

const QString kBankServiceName = QString::fromUtf16(kBankService);
const QString kRegisterKind = QString::fromUtf16(kBankRegisterKind);
const QString kUnconfirmedNote =
    QStringLiteral("은행이 신청 파일을 모두 받은 뒤 응답 없이 끊었습니다. 결과받기로 확인될 때까지 다시 보내지 않습니다");


QString kindRemark(const QString& kind) {
  if (kind == u"N") return QStringLiteral("계좌신규");
  if (kind == u"U") return QStringLiteral("계좌변경");
  if (kind == u"D") return QStringLiteral("계좌해지");
  return QStringLiteral("계좌기타");
}

CmsDataFields dataFields(const dbf::Table& day) {
  return {day.text(u"DMEM13"), day.text(u"DMEM02"), day.text(u"DMEM03"), qint64(day.number(u"DMEM05")),
          day.text(u"DMEM07"), day.text(u"DMEM08"), day.text(u"DMEM09"), day.text(u"DMEM10")};
}

// What a member's request carries to the bank, copied from its member row
// into its day row.
void copyRequestFields(const dbf::Table& members, dbf::Table& day) {
  day.setText(u"DMEM03", members.text(u"SLCMS03"));
  day.setNumber(u"DMEM05", members.number(u"SLCMS07"));
  day.setText(u"DMEM07", members.text(u"SLCMS42"));
  day.setText(u"DMEM08", members.text(u"SLCMS43").remove(u' '));
  day.setText(u"DMEM09", members.text(u"SLCMS44"));
  day.setText(u"DMEM10", members.text(u"SLCMS45"));
}

}  // namespace

QString bankRequestIdentity() {
  return requestIdentity({{QStringLiteral("U"), bankLinkLogin().userId},
                          {QStringLiteral("H"), hostPart(bankLinkEndpoint(BankService::Cash).host)}});
}

QString bankRequestAnswer(bool done) { return done ? QStringLiteral("수동정리 접수") : QStringLiteral("수동정리 처리안됨"); }

TSLCashBankSend::TSLCashBankSend(ApprovalHooks hooks) : m_hooks(std::move(hooks)) {}

TSLCashBankSend::~TSLCashBankSend() = default;

int TSLCashBankSend::Run() {
  m_hooks.step(kSteps, 1);
  m_dataFolder = openerDataFolder();
  m_journal = std::make_unique<RequestJournal>(m_dataFolder);
  m_journal->sendUnder(kBankServiceName, bankRequestIdentity());
  // One PC sends a date's file at a time: a second file of the date would
  // stand beside the first at the service.
  const DocumentLock dayLock(m_dataFolder, kBankServiceName, QStringLiteral("DAY|") + date);
  if (!dayLock.isHeld()) {
    m_hooks.show(QStringLiteral("계좌승인 신청:\r") + date + QStringLiteral(": ") + heldElsewhereNote());
    return -10;
  }
  m_hooks.step(kSteps, 2);
  SettleEarlierSends();
  // A new file of the date replaces the one the bank holds: while a request
  // of the date is open, the bank may hold it, and a file without it would
  // withdraw it. The date waits until the results settle it.
  QStringList waiting;
  for (const JournalEntry& entry : m_journal->unsettled(kBankServiceName))
    if (entry.request.key.startsWith(date + u'|'))
      waiting.append(entry.request.kind == QStringView(kBankCancelKind) ? QStringLiteral("접수취소")
                                                                         : entry.request.document.section(u'|', 1));
  if (!waiting.isEmpty()) {
    m_hooks.show(QStringLiteral("계좌승인 신청:\r") + date +
                 QStringLiteral(" 의 이전 신청이 아직 정리되지 않아 이 날짜로 다시 보내지 않습니다. 결과받기로 "
                                "확인한 뒤에 보내세요.\r회원: ") +
                 waiting.join(QStringLiteral(", ")) +
                 (m_summary.isEmpty() ? QString() : QStringLiteral("\r\r") + m_summary.join(u'\r')));
    return -11;
  }
  // A file of the date replaces what the bank holds of it: once the date's
  // results are applied, a new file would withdraw the requests they
  // approved, so the date takes no more files.
  if (requestDayResultsApplied(m_dataFolder, date)) {
    m_hooks.show(QStringLiteral("계좌승인 신청:\r") + date +
                 QStringLiteral(" 의 결과를 이미 받아 반영하였습니다. 이 날짜로 다시 보내면 은행에 접수된 신청이 "
                                "취소되므로 보내지 않습니다. 다음 날짜로 보내세요.") +
                 (m_summary.isEmpty() ? QString() : QStringLiteral("\r\r") + m_summary.join(u'\r')));
    return -13;
  }
  BuildRows();
  if (!m_leftOut.isEmpty())
    m_hooks.show(QStringLiteral("다음 회원은 신청하지 못하여 제외하였습니다:\r") + m_leftOut.join(u'\r'));
  // Nothing new to send: no file goes (an empty one would withdraw the
  // date's requests at the bank) and the date's history stays.
  if (m_selectedCount == 0) {
    m_hooks.show(QStringLiteral("계좌승인 신청: 보낼 자료가 없습니다.") +
                 (m_summary.isEmpty() ? QString() : QStringLiteral("\r\r") + m_summary.join(u'\r')));
    return -12;
  }
  m_hooks.step(kSteps, 3);
  OpenRequests();
  // A member another request marks was left out by MaySend: each takes
  // this request's mark.
  for (JournalEntry& entry : m_requests)
    if (!m_journal->sending(entry)) Note(entry.request.document.section(u'|', 1), QString(), entry.readableNote());
  ReadMarkedMembers();
  WriteRequestFile();
  int outcome = 0;
  awaitPeer(QStringLiteral("CMS 계좌승인 신청을 보내는 중입니다..."),
            [&](const net::StopFlag& stop) { outcome = Transmit(stop); });
  // From -6 on the whole file went out.
  if (outcome == 0 || outcome <= -6)
    for (const JournalEntry& entry : m_requests) m_journal->reached(entry, "sent");
  if (outcome == 0) {
    AnswerEachRequest();
    for (JournalEntry& entry : m_requests) m_journal->beginBooking(entry);
    ApplyReplies();
    CloseRequests(QStringLiteral("신청 반영"));
  } else if (outcome == -7 || outcome == -8) {
    for (JournalEntry& entry : m_requests) m_journal->answer(entry, QStringLiteral("파일 거절"));
    for (JournalEntry& entry : m_requests) m_journal->beginBooking(entry);
    RevertRefused();
    CloseRequests(QStringLiteral("신청 되돌림"));
  } else if (outcome == -6) {
    KeepUnconfirmed();
  } else {
    DropSelected();
    for (JournalEntry& entry : m_requests) m_journal->closeUnsent(entry, QStringLiteral("보내지 않음"));
  }
  if (!m_summary.isEmpty()) m_hooks.show(QStringLiteral("계좌승인 신청:\r") + m_summary.join(u'\r'));
  return outcome;
}

void TSLCashBankSend::SettleEarlierSends() {
  std::set<QString> dates;
  for (const JournalEntry& entry : m_journal->unsettled(kBankServiceName))
    if (entry.state != RequestState::Apart) dates.insert(BankRequestKey::read(entry.request.key).date);
  for (const QString& requestDate : dates) {
    // Another date's requests are settled under that date's lock.
    std::optional<DocumentLock> dateLock;
    if (requestDate != date) {
      dateLock.emplace(m_dataFolder, kBankServiceName, requestDayDocument(requestDate));
      if (!dateLock->isHeld()) continue;
    }
    // A cancel of the date comes first: while its outcome is not known, the
    // date's requests wait with it.
    if (settleDayCancel(m_hooks, *m_journal, requestDate) == DayCancel::Open) continue;
    SettleRequestsOf(requestDate);
  }
  for (const JournalEntry& entry : m_journal->unsettled(kBankServiceName))
    m_unsettledCustomers.append(entry.request.document.section(u'|', 1));
}

void TSLCashBankSend::SettleRequestsOf(const QString& requestDate) {
  dbf::Table day;
  openDay(m_dataFolder, requestDate, day);
  // A request whose file never left is dropped: its member is sent anew.
  // Of the others the bank is asked what it received (the date's receipt
  // check): what it does not hold never reached it and is sent anew; what
  // it holds waits for the results, which name the refusals.
  QList<JournalEntry> asked;
  for (JournalEntry& entry : openBankRegistrations(*m_journal, requestDate)) {
    const QString customer = entry.request.document.section(u'|', 1);
    if (!HoldLock(customer)) continue;  // named when the member comes up
    if (entry.state == RequestState::Opened) {
      dropDayRow(day, BankRequestKey::read(entry.request.key));
      m_journal->closeUnsent(entry, QStringLiteral("보내지 않음"));
      continue;
    }
    asked.append(entry);
  }
  if (asked.isEmpty()) return;
  TSLCashBankReceipt receipt(m_hooks);
  receipt.recordReplies = false;
  if (!receipt.FetchReceipt(requestDate)) {
    for (JournalEntry& entry : asked) m_journal->leaveOpen(entry, kUnconfirmedNote);
    return;
  }
  QList<JournalEntry> held;
  for (JournalEntry& entry : asked) {
    const BankRequestKey key = BankRequestKey::read(entry.request.key);
    if (receipt.held().holds(key.kind, key.payer)) {
      held.append(entry);
      continue;
    }
    const QString name = seekRequestRow(day, key) ? day.text(u"DMEM03") : QString();
    dropDayRow(day, key);
    m_journal->closeUnsent(entry, QStringLiteral("은행에 접수되지 않음"));
    Note(entry.request.document.section(u'|', 1), name,
         QStringLiteral("이전 신청이 은행에 접수되지 않아 다시 보냅니다"));
  }
  if (held.isEmpty()) return;
  TSLCashBankRQuery results(m_hooks);
  results.date = requestDate;
  results.dayLockHeld = true;
  results.held = receipt.held();
  results.Run();
  for (JournalEntry& entry : held) {
    const QString customer = entry.request.document.section(u'|', 1);
    // The answer of this request's own row, never of another request of
    // the payer on the date.
    const bool answered = seekRequestRow(day, BankRequestKey::read(entry.request.key)) &&
                          (day.text(u"DMEM11") == kApproved || day.text(u"DMEM11") == kRefused);
    if (!answered) {
      m_journal->leaveOpen(entry, kUnconfirmedNote);
      continue;
    }
    const bool approved = day.text(u"DMEM11") == kApproved;
    const QString said = approved ? kBankApprovedAnswer : kBankRefusedAnswer + day.text(u"DMEM12").trimmed();
    m_journal->answer(entry, approved ? bankAnswer(said, sentAccountOf(day)) : said);
    m_journal->book(entry, {}, QStringLiteral("결과 반영"));
    Note(customer, day.text(u"DMEM03"), QStringLiteral("이전 신청의 결과를 반영하였습니다 (") + said.trimmed() + u')');
  }
}

bool TSLCashBankSend::HoldLock(const QString& customer) {
  const QString key = customer.trimmed();
  if (m_locks.count(key)) return true;
  auto lock = std::make_unique<DocumentLock>(m_dataFolder, kBankServiceName, memberDocument(key));
  if (!lock->isHeld()) return false;
  m_locks.emplace(key, std::move(lock));
  return true;
}

bool TSLCashBankSend::MaySend(const QString& customer, const QString& name) {
  if (!HoldLock(customer)) {
    Note(customer, name, heldElsewhereNote());
    return false;
  }
  if (m_unsettledCustomers.contains(customer.trimmed())) {
    const std::optional<JournalEntry> last = m_journal->last(kBankServiceName, memberDocument(customer));
    Note(customer, name, last && !last->note.isEmpty() ? last->note : kUnconfirmedNote);
    return false;
  }
  // Another request about the member is in flight (a virtual account's).
  if (const QString mark = readDocumentMark(m_dataFolder, memberDocument(customer)).mark; !mark.isEmpty()) {
    Note(customer, name, QStringLiteral("다른 요청이 진행 중이라 보내지 않음 (") + mark + u')');
    return false;
  }
  return true;
}

bool TSLCashBankSend::IsUnsettled(const dbf::Table& day) const {
  return m_unsettledCustomers.contains(day.text(u"DMEM01").trimmed());
}

void TSLCashBankSend::Note(const QString& customer, const QString& name, const QString& what) {
  m_summary.append(customer.trimmed() + u' ' + name.trimmed() + QStringLiteral(": ") + what);
}

void TSLCashBankSend::OpenRequests() {
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  for (day.goTop(); !day.eof(); day.skip()) {
    if (day.text(u"DMEM11") != kReceived || day.text(u"DMEM14").trimmed() != kSelected || IsUnsettled(day)) continue;
    const BankRequestKey key{date, day.text(u"DMEM02").trimmed(), day.text(u"DMEM13").trimmed(), day.recNo(),
                             day.text(u"DMEM03")};
    m_requests.append(m_journal->open({kBankServiceName, memberDocument(day.text(u"DMEM01")), kRegisterKind,
                                       key.text(), qint64(day.number(u"DMEM05"))}));
  }
}

void TSLCashBankSend::ReadMarkedMembers() {
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  QList<JournalEntry> sent;
  for (JournalEntry& entry : m_requests) {
    const BankRequestKey key = BankRequestKey::read(entry.request.key);
    if (entry.state != RequestState::Sending || !seekRequestRow(day, key) ||
        !seekMember(members, QStringLiteral("SLCMS01"), entry.request.document.section(u'|', 1))) {
      sent.append(entry);
      continue;
    }
    // The payer number goes with the account it is read beside: one another
    // PC changed since the row and its request were written (an import)
    // leaves the member out of this file, to go under its new number next
    // time, never the old number with the new account.
    if (const QString payer = members.text(u"SLCMS02").trimmed(); payer != key.payer) {
      Note(day.text(u"DMEM01"), day.text(u"DMEM03"),
           QStringLiteral("납부자번호가 바뀌어 보내지 않음 (") + key.payer + QStringLiteral(" → ") + payer +
               QStringLiteral(") - 다음 신청에서 보냄"));
      deleteRow(day);
      --m_rowsToSend;
      m_journal->closeUnsent(entry, QStringLiteral("납부자번호가 바뀌어 보내지 않음"));
      continue;
    }
    writeRow(day, [&] { copyRequestFields(members, day); });
    sent.append(entry);
  }
  m_requests = sent;
}

void TSLCashBankSend::CloseRequests(const QString& outcome) {
  for (JournalEntry& entry : m_requests) m_journal->book(entry, {}, outcome);
}

void TSLCashBankSend::KeepUnconfirmed() {
  for (JournalEntry& entry : m_requests) m_journal->leaveOpen(entry, kUnconfirmedNote);
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    if (day.text(u"DMEM14").trimmed() != kSelected || IsUnsettled(day)) continue;
    Note(day.text(u"DMEM01"), day.text(u"DMEM03"), kUnconfirmedNote);
    writeRow(day, [&] { day.setText(u"DMEM14", QString()); });
  }
}

void TSLCashBankSend::BuildRows() {
  dbf::Table requests;
  xOpenSLCMSH(m_dataFolder, requests, true, false);
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  // What the bank holds by the journal, read once the earlier sends are
  // settled: a member put back from an archive is booked from it.
  m_registrations = std::make_unique<BankRegistrationRows>(*m_journal);
  m_dayAnswers = std::make_unique<RequestDayAnswers>(m_dataFolder);
  // The rows of requests still unsettled stay: their results may come. So
  // do those of requests the bank holds, whatever the request history says
  // (put back from an archive made before the date was sent): a file
  // without them would withdraw them.
  bool keepDay = false;
  for (const JournalEntry& entry : m_journal->unsettled(kBankServiceName))
    keepDay = keepDay || entry.request.key.startsWith(date + u'|');
  keepDay = keepDay || m_registrations->tookRequestsOf(date);
  if (!keepDay && (!seekRequestDay(requests, date) || requests.text(u"SLCMSH03").trimmed() == kErrorWord))
    clearDay(day);

  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  for (const qint64 row : rowsInOrder(members)) {
    members.go(row);
    const QString state = members.text(u"SLCMS21");
    if (members.text(u"SLCMS51") != u"1" || !isPlannedState(state) || members.text(u"SLCMS20") == u"0") continue;
    if (!MaySend(members.text(u"SLCMS01"), members.text(u"SLCMS03"))) continue;
    if (BookedFromTheJournal(members)) continue;
    // A member the request record cannot carry is named and left out; the
    // others go.
    if (const QString refusal = monthlyAmountRefusal(qint64(members.number(u"SLCMS07"))); !refusal.isEmpty()) {
      m_leftOut.append(members.text(u"SLCMS01").trimmed() + u' ' + members.text(u"SLCMS03").trimmed() +
                       QStringLiteral(": ") + refusal);
      continue;
    }
    // A refusal stays beside the new request until the replies are applied;
    // an approval of an earlier result of the date stays for good.
    const bool reuse = seekDayRow(day, members.text(u"SLCMS02"), [&] {
      const QString rowState = day.text(u"DMEM11");
      return rowState != kRefused && rowState != kApproved;
    });
    if (!reuse) day.append();
    writeRow(day, [&] {
      day.setText(u"DMEM01", members.text(u"SLCMS01"));
      day.setText(u"DMEM02", members.text(u"SLCMS02"));
      copyRequestFields(members, day);
      day.setText(u"DMEM11", kReceived);
      day.setText(u"DMEM12", QString());
      day.setText(u"DMEM13", state.left(1));
      day.setText(u"DMEM14", kSelected);
    });
  }
  numberRows(day);
}

void TSLCashBankSend::dropDayRow(dbf::Table& day, const BankRequestKey& key) {
  if (seekRequestRow(day, key) && day.text(u"DMEM11") == kReceived) deleteRow(day);
}

bool requestDayResultsApplied(const QString& dataFolder, const QString& date) {
  dbf::Table requests;
  xOpenSLCMSH(dataFolder, requests, true, false);
  if (seekRequestDay(requests, date) && requests.text(u"SLCMSH03").trimmed() == u"완료") return true;
  dbf::Table day;
  openDay(dataFolder, date, day);
  for (day.goTop(); !day.eof(); day.skip())
    if (day.text(u"DMEM11") == kApproved) return true;
  return false;
}

void TSLCashBankSend::clearDay(dbf::Table& day) {
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    writeRow(day, [&] { day.setText(u"DMEM11", kRefused); });
    deleteRow(day);
  }
}

void TSLCashBankSend::numberRows(dbf::Table& day) {
  day.setOrder(day.orderOf(u"DMem01"));
  m_rowsToSend = 0;
  m_selectedCount = 0;
  int number = 0;
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    writeRow(day, [&] { day.setNumber(u"DMEM04", ++number); });
    if (day.text(u"DMEM11") == kReceived && !IsUnsettled(day)) ++m_rowsToSend;
    if (day.text(u"DMEM11") == kReceived && day.text(u"DMEM14").trimmed() == kSelected && !IsUnsettled(day))
      ++m_selectedCount;
  }
  day.setOrder(day.orderOf(u"DMem02"));
}

void TSLCashBankSend::WriteRequestFile() {
  m_requestPath = exchangeFilePath(m_dataFolder, date, ExchangeFile::Request);
  m_replyPath = exchangeFilePath(m_dataFolder, date, ExchangeFile::RequestReplies);
  const BankLinkLogin login = bankLinkLogin();
  m_login = {login.userId, login.password, login.credential};

  // The file in the shared data folder keeps no secret: the start record
  // that goes out is built anew from the login.
  QList<QByteArray> lines{cmsStartRecord({m_login.userId, {}, {}}, 'A', compactDate(date)), {},
                          cmsHeaderRecord(m_login.userId, m_rowsToSend), {}};
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  for (day.goTop(); !day.eof(); day.skip())
    if (day.text(u"DMEM11") == kReceived && !IsUnsettled(day))
      lines.append(cmsDataRecord(m_login.userId, dataFields(day)));
  lines.append(QByteArray());
  lines.append(cmsTrailerRecord(m_login.userId));
  writeExchangeLines(m_requestPath, lines);
}

int TSLCashBankSend::Transmit(const net::StopFlag& stop) {
  CmsSession session(m_hooks.message, m_login, &stop);
  m_hooks.step(kSteps, 4);
  if (!session.connect()) return -1;

  for (const QByteArray& line : readExchangeLines(m_requestPath)) {
    switch (line.at(0)) {
      case 'S': {
        m_hooks.step(kSteps, 5);
        QString refusal;
        const CmsSession::Start start = session.start('A', compactDate(date), refusal);
        if (start == CmsSession::Start::Refused) m_hooks.show(QStringLiteral("[ 오류2 ] ") + refusal);
        if (start != CmsSession::Start::Accepted) return -2;
        break;
      }
      case 'H':
        m_hooks.step(kSteps, 6);
        if (!session.send(line)) return -3;
        break;
      case 'D':
        m_hooks.step(kSteps, 7);
        if (!session.send(line)) return -4;
        break;
      case 'T':
        m_hooks.step(kSteps, 8);
        if (!session.send(line)) return -5;
        break;
      default:
        break;
    }
  }

  ExchangeFileWriter replies(m_replyPath);
  m_hooks.step(kSteps, 9);
  const CmsSession::Phase phase = session.readReplies([&](const CmsReply& reply) {
    m_hooks.step(kSteps, 9);
    if (reply.isEmpty()) return;
    replies.writeLine(reply.bytes());
    replies.writeLine({});
  });
  int outcome = 0;
  if (phase.end == CmsSession::PhaseEnd::EmptyReads || phase.end == CmsSession::PhaseEnd::TooLong ||
      phase.end == CmsSession::PhaseEnd::Ended) {
    // The request went out whole: the service holds it, whatever the replies.
    outcome = -6;
  } else if (phase.end == CmsSession::PhaseEnd::HeaderRefused) {
    m_hooks.show(QStringLiteral("[ 오류2 ] ") + phase.refusal);
    outcome = -7;
  } else if (phase.end == CmsSession::PhaseEnd::TrailerRefused) {
    m_hooks.show(QStringLiteral("[ 오류3 ] ") + phase.refusal);
    outcome = -8;
  }
  m_hooks.step(kSteps, 10);
  replies.writeLine({});
  replies.writeLine(session.receive());
  return outcome;
}

QList<CmsReply> TSLCashBankSend::RefusalReplies() const {
  QList<CmsReply> refusals;
  for (const QByteArray& line : readExchangeLines(m_replyPath)) {
    if (line.startsWith('T')) break;
    if (line.startsWith('D')) refusals.append(CmsReply(line));
  }
  return refusals;
}

void TSLCashBankSend::AnswerEachRequest() {
  QHash<QString, QString> refused;  // payer -> the service's text
  for (const CmsReply& reply : RefusalReplies()) refused.insert(reply.payer().trimmed(), reply.resultText().trimmed());
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  for (JournalEntry& entry : m_requests) {
    const BankRequestKey key = BankRequestKey::read(entry.request.key);
    if (refused.contains(key.payer)) {
      m_journal->answer(entry, kBankRefusedAnswer + refused.value(key.payer));
      continue;
    }
    // The account the file carried, as the row of the request holds it
    // (read under the request's mark): what the bank now holds of the
    // member, kept where no restore takes it back.
    m_journal->answer(entry, seekRequestRow(day, key) ? bankAnswer(kBankReceivedAnswer, sentAccountOf(day))
                                                      : kBankReceivedAnswer);
  }
}

bool TSLCashBankSend::BookedFromTheJournal(dbf::Table& members) {
  // Read again under the member's lock: another PC may have changed the row
  // before letting the lock go.
  members.go(members.recNo());
  if (!isPlannedState(members.text(u"SLCMS21"))) return false;
  const std::optional<HeldRegistration> held =
      m_registrations->lastHeldOfPayer(members.text(u"SLCMS02"), *m_dayAnswers);
  if (!held || !stateBehind(members, *held)) return false;
  JournalEntry sent = held->entry;
  m_journal->bookAgain(sent, memberBookingPlaces(m_dataFolder, *held, members.text(u"SLCMS01").trimmed()));
  Note(members.text(u"SLCMS01"), members.text(u"SLCMS03"),
       QStringLiteral("이전 신청(") + held->key.date +
           QStringLiteral(")이 은행에 있어 다시 보내지 않고 반영 (자료를 되돌린 것으로 보임)"));
  return true;
}

void TSLCashBankSend::markRefused(dbf::Table& day) {
  m_refusedCount = 0;
  for (const CmsReply& reply : RefusalReplies()) {
    ++m_refusedCount;
    if (seekDayRow(day, reply.payer(), [&] { return day.text(u"DMEM14").trimmed() == kSelected; }))
      writeRow(day, [&] {
        day.setText(u"DMEM11", kRefused);
        day.setText(u"DMEM12", reply.resultText());
      });
  }
}

void TSLCashBankSend::ApplyReplies() {
  m_hooks.step(kSteps, 11);
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  markRefused(day);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);

  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    const QString state = day.text(u"DMEM11");
    const bool selected = day.text(u"DMEM14").trimmed() == kSelected;
    if (IsUnsettled(day)) continue;
    if (state == kRefused && !selected) {
      deleteRow(day);
      continue;
    }
    if (state != kReceived && state != kRefused) continue;
    writeRow(day, [&] { day.setText(u"DMEM14", QString()); });
    const bool accepted = state == kReceived;
    const QString kind = day.text(u"DMEM13").trimmed();
    if (seekMember(members, QStringLiteral("SLCMS01"), day.text(u"DMEM01")))
      writeRow(members, [&] {
        members.setText(u"SLCMS21", plannedState(kind, accepted));
        members.setText(u"SLCMS22", date);
        setTextKeepingMark(members, u"SLCMS79", day.text(u"DMEM12"));
      });
    takeHistory(history, day.text(u"DMEM02"), date);
    writeRow(history, [&] {
      history.setText(u"SLCMSP01", day.text(u"DMEM01"));
      history.setText(u"SLCMSP02", day.text(u"DMEM02"));
      history.setText(u"SLCMSP03", date);
      history.setText(u"SLCMSP04", accepted ? kReceived : kRefused);
      history.setText(u"SLCMSP06", kindRemark(kind));
      history.setText(u"SLCMSP07", date.left(7));
      history.setText(u"SLCMSP08", u"000000");
      history.setText(u"SLCMSP11", day.text(u"DMEM07").trimmed());
      history.setText(u"SLCMSP12", day.text(u"DMEM08").trimmed());
      history.setText(u"SLCMSP13", day.text(u"DMEM09").trimmed());
      history.setText(u"SLCMSP51", u"1");
    });
  }
  WriteHistory(kSendWord);
}

void TSLCashBankSend::RevertRefused() {
  m_hooks.step(kSteps, 12);
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  markRefused(day);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);

  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    const QString state = day.text(u"DMEM11");
    if ((state != kReceived && state != kRefused) || IsUnsettled(day)) continue;
    const QString customer = day.text(u"DMEM01");
    const QString payer = day.text(u"DMEM02");
    const QString text = day.text(u"DMEM12");
    if (state == kReceived)
      deleteRow(day);
    else
      writeRow(day, [&] { day.setText(u"DMEM14", QString()); });
    if (seekMember(members, QStringLiteral("SLCMS01"), customer)) {
      const QString memberState = members.text(u"SLCMS21");
      if (memberState != u"11" && memberState != u"12")
        writeRow(members, [&] {
          members.setText(u"SLCMS21", unsentState(memberState));
          if (state == kRefused) {
            members.setText(u"SLCMS22", date);
            setTextKeepingMark(members, u"SLCMS79", text);
          }
        });
    }
    if (seekHistory(history, payer, date, true)) deleteRow(history);
  }
  WriteHistory(kErrorWord);
}

void TSLCashBankSend::DropSelected() {
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    if (day.text(u"DMEM14").trimmed() == kSelected && !IsUnsettled(day)) deleteRow(day);
  }
}

void TSLCashBankSend::WriteHistory(const QString& word) {
  dbf::Table requests;
  xOpenSLCMSH(m_dataFolder, requests, true, false);
  takeRequestDay(requests, date);
  const bool failed = word == kErrorWord;
  writeRow(requests, [&] {
    requests.setText(u"SLCMSH01", date);
    requests.setText(u"SLCMSH08", minuteNow());
    requests.setText(u"SLCMSH03", word);
    requests.setNumber(u"SLCMSH04", failed ? m_refusedCount : m_rowsToSend);
    requests.setNumber(u"SLCMSH05", failed ? 0 : m_rowsToSend - m_refusedCount);
    requests.setNumber(u"SLCMSH07", m_refusedCount);
  });
}
