#include "cms/members/approval/approval_results.h"

#include "foundation/journal/document_marks.h"
#include "cms/members/approval/approval_cancel.h"
#include "cms/members/approval/approval_lists.h"
#include "cms/members/approval/approval_receipt.h"
#include "cms/members/approval/approval_send.h"
#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/bank_request_key.h"
#include "foundation/journal/request_journal.h"
#include "cms/members/approval/cms_session.h"
#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

#include <QDir>
#include <QSet>

#include <optional>

using namespace approval;

namespace {

constexpr int kApprovalResultsSteps = 5;

// Whether the member of payer still waits for the results of date: sent
// ("N2", "U2", "D2") on that date or before it.
bool waitsForResultsOf(dbf::Table& members, const QString& payer, const QString& date) {
  if (!seekMember(members, QStringLiteral("SLCMS02"), payer)) return false;
  return isSentState(members.text(u"SLCMS21")) && members.text(u"SLCMS22").trimmed() <= date;
}

}  // namespace

bool TSLCashBankRQuery::OpenRows::contains(const dbf::Table& day, qint64 row) const {
  return rows.contains(row) || payers.contains(day.text(u"DMEM02").trimmed());
}

TSLCashBankRQuery::TSLCashBankRQuery(ApprovalHooks hooks) : m_hooks(std::move(hooks)) {}

TSLCashBankRQuery::OpenRows TSLCashBankRQuery::openRows(dbf::Table& day) const {
  OpenRows open;
  RequestJournal journal(m_dataFolder, RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.unsettled(QString::fromUtf16(kBankService))) {
    const BankRequestKey key = BankRequestKey::read(entry.request.key);
    if (key.date != date || entry.request.kind != QStringView(kBankRegisterKind)) continue;
    // A key of the old form whose row cannot be told holds every row of its
    // payer.
    if (seekRequestRow(day, key))
      open.rows.insert(day.recNo());
    else if (key.row == 0)
      open.payers.insert(key.payer);
  }
  return open;
}

DayCancel TSLCashBankRQuery::SettleCancel() {
  const QString service = QString::fromUtf16(kBankService);
  {
    RequestJournal journal(m_dataFolder, RequestJournal::Check::None);
    const std::optional<JournalEntry> cancel =
        journal.last(service, requestDayDocument(date), {QString::fromUtf16(kBankCancelKind)});
    if (!cancel || cancel->isSettled()) return DayCancel::None;
  }
  RequestJournal journal(m_dataFolder);
  return settleDayCancel(m_hooks, journal, date);
}

int TSLCashBankRQuery::Run() {
  m_hooks.step(kApprovalResultsSteps, 1);
  m_dataFolder = openerDataFolder();
  // A send or a cancel of the date on another PC changes what the bank
  // holds of it meanwhile.
  std::optional<DocumentLock> dayLock;
  if (!dayLockHeld) {
    dayLock.emplace(m_dataFolder, QString::fromUtf16(kBankService), requestDayDocument(date));
    if (!dayLock->isHeld()) {
      m_hooks.show(QStringLiteral("계좌승인 결과받기:\r") + date + QStringLiteral(": ") + heldElsewhereNote());
      return -10;
    }
  }
  // A cancel of the date comes first: while its outcome is not known,
  // nothing of the date is approved or refused; once the bank took it, the
  // date holds nothing to apply results to.
  switch (SettleCancel()) {
    case DayCancel::Open: return -11;
    case DayCancel::Withdrawn: return -12;
    case DayCancel::None:
    case DayCancel::Kept: break;
  }
  m_hooks.step(kApprovalResultsSteps, 2);
  if (!FetchResults()) return -9;
  m_hooks.step(kApprovalResultsSteps, 4);
  ApplyResults();
  return 0;
}

bool TSLCashBankRQuery::FetchResults() {
  m_resultPath = exchangeFilePath(m_dataFolder, date, ExchangeFile::Results);
  const BankLinkLogin login = bankLinkLogin();
  bool fetched = false;
  awaitPeer(QStringLiteral("CMS 계좌승인 결과를 받는 중입니다..."), [&](const net::StopFlag& stop) {
    CmsSession session(m_hooks.message, {login.userId, login.password, login.credential}, &stop);
    if (!session.connect()) return;
    QString refusal;
    const CmsSession::Start start = session.start('R', compactDate(date), refusal);
    if (start == CmsSession::Start::Refused && showMessages)
      m_hooks.show(QStringLiteral("[ 오류2 ] 결과받기를 나중에 다시 하세요. 아직 처리가 되지 않은 상태입니다\r\r") + refusal);
    if (start != CmsSession::Start::Accepted) return;
    m_hooks.step(kApprovalResultsSteps, 3);
    ExchangeFileWriter results(m_resultPath);
    m_refusedLines = 0;
    const CmsSession::Phase phase = session.readReplies([&](const CmsReply& reply) {
      results.writeLine(reply.bytes());
      if (reply.type() == 'D') ++m_refusedLines;
    });
    if (phase.end == CmsSession::PhaseEnd::HeaderRefused || phase.end == CmsSession::PhaseEnd::TrailerRefused)
      m_hooks.show(QStringLiteral("[ 오류3 ] ") + phase.refusal);
    results.writeLine({});
    results.writeLine(session.receive());
    fetched = phase.end == CmsSession::PhaseEnd::Done;
  });
  return fetched;
}

void TSLCashBankRQuery::markRefused(dbf::Table& day) {
  m_unusableLines.clear();
  m_unreadPayers = 0;
  for (const ExchangeLine& numbered : readNumberedExchangeLines(m_resultPath)) {
    const QByteArray& bytes = numbered.bytes;
    if (bytes.startsWith('T')) break;
    if (!bytes.startsWith('D')) continue;
    const CmsReply reply(bytes);
    const std::optional<CmsResultLine> line = readResultLine(reply);
    if (!line) {
      ++m_unreadPayers;
      m_unusableLines.append(QStringLiteral("%1번째 줄: 납부자번호를 읽을 수 없어 반영하지 않았습니다 (%2)")
                                 .arg(numbered.number)
                                 .arg(reply.payer()));
      continue;
    }
    if (line->replaced)
      m_unusableLines.append(QStringLiteral("%1번째 줄(%2): 결과내용의 쓸 수 없는 글자를 '?'로 바꾸었습니다")
                                 .arg(numbered.number)
                                 .arg(line->payer));
    // The payer's request the bank has not answered, before a refusal kept
    // from an earlier file of the date and an approval an earlier result
    // gave.
    const bool found = seekDayRow(day, line->payer, [&] { return day.text(u"DMEM11") == kReceived; }) ||
                       seekDayRow(day, line->payer, [&] { return day.text(u"DMEM11") != kApproved; }) ||
                       seekDayRow(day, line->payer, [] { return true; });
    // Every text is read and storable by now: no row is left half written.
    if (!found) {
      day.append();
      day.setText(u"DMEM02", line->payer);
      day.setText(u"DMEM03", u"< 자료손실 >");
    }
    writeRow(day, [&] {
      day.setText(u"DMEM11", kRefused);
      day.setText(u"DMEM12", line->text);
    });
    m_refusedRows.insert(day.recNo());
  }
}

void TSLCashBankRQuery::ApplyResults() {
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  QSet<qint64> approvedBefore;
  QSet<qint64> refusedBefore;
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    if (day.text(u"DMEM11") == kApproved) approvedBefore.insert(row);
    if (day.text(u"DMEM11") == kRefused) refusedBefore.insert(row);
  }
  markRefused(day);
  m_hooks.step(kApprovalResultsSteps, 5);

  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  // A refusal line that cannot be read may be any row's: no row is approved
  // then, and the rows wait for results that can be read.
  const bool unreadPayer = m_unreadPayers > 0;
  // The rows of requests still open: approved only where the bank shows it
  // holds them.
  const OpenRows open = openRows(day);
  if (!open.isEmpty() && !held) {
    TSLCashBankReceipt receipt(m_hooks);
    receipt.recordReplies = false;
    if (receipt.FetchReceipt(date)) held = receipt.held();
  }
  QStringList waiting;
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    const bool refused = day.text(u"DMEM11") == kRefused;
    if (!refused && open.contains(day, row) && !(held && held->holds(day.text(u"DMEM13"), day.text(u"DMEM02")))) {
      waiting.append((day.text(u"DMEM01").trimmed() + u' ' + day.text(u"DMEM03").trimmed()).trimmed());
      continue;
    }
    // A row an earlier result approved is applied again only to a member
    // still waiting for it (put back from an archive made before those
    // results): the day's rows say nothing of the member's own row.
    const bool approvedEarlier = approvedBefore.contains(row) && !refused;
    if (approvedEarlier && !waitsForResultsOf(members, day.text(u"DMEM02"), date)) continue;
    // A refusal the reply to an earlier file gave was booked then; these
    // results do not name it again.
    if (refusedBefore.contains(row) && !m_refusedRows.contains(row)) continue;
    if (unreadPayer && !refused) continue;
    if (!refused) writeRow(day, [&] {
        day.setText(u"DMEM11", kApproved);
        day.setText(u"DMEM12", QString());
      });
    const QString payer = day.text(u"DMEM02");
    if (seekMember(members, QStringLiteral("SLCMS02"), payer)) {
      const QString state = members.text(u"SLCMS21");
      const bool termination = day.text(u"DMEM13").trimmed() == u"D";
      writeRow(members, [&] {
        if (refused) {
          members.setText(u"SLCMS20", u"0");
          members.setText(u"SLCMS21", unsentState(state));
          setTextKeepingMark(members, u"SLCMS79", day.text(u"DMEM12"));
        } else {
          members.setText(u"SLCMS21", termination ? u"12" : u"11");
          if (termination) members.setText(u"SLCMS28", date);
          setTextKeepingMark(members, u"SLCMS79", QString());
        }
        members.setText(u"SLCMS22", date);
      });
    }
    if (approvedEarlier && historyShowsApproval(history, payer, date)) continue;
    takeHistory(history, payer, date);
    writeRow(history, [&] {
      history.setText(u"SLCMSP01", day.text(u"DMEM01"));
      history.setText(u"SLCMSP02", payer);
      history.setText(u"SLCMSP03", date);
      history.setText(u"SLCMSP04", refused ? kRefused : kApproved);
      history.setText(u"SLCMSP51", u"1");
    });
  }

  if (!waiting.isEmpty()) {
    m_hooks.reload();
    m_hooks.show(QStringLiteral("은행이 받았는지 확인되지 않은 신청은 승인하지 않고 결과 대기로 두었습니다. "
                                "접수확인 뒤 다시 받으세요.\r") +
                 waiting.join(u'\r'));
    return;
  }
  if (unreadPayer) {
    m_hooks.reload();
    m_hooks.show(QStringLiteral("결과 파일 %1 의 다음 줄은 납부자번호를 읽을 수 없어, 어느 회원의 거절인지 알 수 없습니다.\r"
                                "거절된 자료만 반영하고 나머지 자료는 승인하지 않고 결과 대기로 두었습니다. "
                                "은행에 결과를 확인한 뒤 다시 받으세요.\r")
                     .arg(QDir::toNativeSeparators(m_resultPath)) +
                 m_unusableLines.join(u'\r'));
    return;
  }
  const DayCounts counts = countDayRows(day);
  dbf::Table requests;
  xOpenSLCMSH(m_dataFolder, requests, true, false);
  takeRequestDay(requests, date);
  writeRow(requests, [&] {
    requests.setText(u"SLCMSH03", u"완료");
    requests.setNumber(u"SLCMSH04", counts.all);
    requests.setNumber(u"SLCMSH05", counts.success);
    requests.setNumber(u"SLCMSH07", counts.failure);
    setTextKeepingMark(requests, u"SLCMSH09", minuteNow());
  });
  m_hooks.reload();
  if (!m_unusableLines.isEmpty())
    m_hooks.show(QStringLiteral("결과 파일 %1 의 다음 줄에 쓸 수 없는 글자가 있었습니다. 나머지 결과는 반영하였습니다.\r")
                     .arg(QDir::toNativeSeparators(m_resultPath)) +
                 m_unusableLines.join(u'\r'));
  if (showMessages)
    // The members refused, as the user finds them in the list: a member the
    // service refused in several lines counts once.
    m_hooks.show(QStringLiteral("계좌승인-신청된 자료중에서 ") + QString::number(counts.failure) +
                 QStringLiteral(" 건이 실패하였습니다."));
}
