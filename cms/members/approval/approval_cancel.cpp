#include "cms/members/approval/approval_cancel.h"

#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/cms_session.h"
#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

using namespace approval;

namespace {

constexpr int kApprovalCancelSteps = 5;

}  // namespace

TSLCashBankCancel::TSLCashBankCancel(ApprovalHooks hooks) : m_hooks(std::move(hooks)) {}

int TSLCashBankCancel::Run() {
  m_hooks.step(kApprovalCancelSteps, 1);
  m_dataFolder = openerDataFolder();
  m_receiptPath = exchangeFilePath(m_dataFolder, date, ExchangeFile::Receipt);
  const BankLinkLogin stored = bankLinkLogin();
  const CmsLogin login{stored.userId, stored.password, stored.credential};
  bool cleared = false;
  awaitPeer(QStringLiteral("CMS 계좌승인 접수를 취소하는 중입니다..."), [&](const net::StopFlag& stop) {
    m_hooks.step(kApprovalCancelSteps, 2);
    if (!SendEmptyRequest(login, stop)) return;
    m_hooks.step(kApprovalCancelSteps, 4);
    cleared = CheckReceipt(login, stop);
  });
  if (!cleared) return 0;
  m_hooks.step(kApprovalCancelSteps, 5);
  RevertRows();
  return 0;
}

bool TSLCashBankCancel::SendEmptyRequest(const CmsLogin& login, const net::StopFlag& stop) {
  CmsSession session(m_hooks.message, login, &stop);
  if (!session.connect()) return false;
  QString refusal;
  const CmsSession::Start start = session.start('A', compactDate(date), refusal);
  if (start == CmsSession::Start::Refused) m_hooks.show(QStringLiteral("[ 오류1 ] ") + refusal);
  if (start != CmsSession::Start::Accepted) return false;
  if (!session.send(cmsHeaderRecord(login.userId, 0)) || !session.send(cmsTrailerRecord(login.userId))) return false;
  m_hooks.step(kApprovalCancelSteps, 3);
  const CmsSession::Phase phase = session.readReplies([](const CmsReply&) {});
  if (phase.end == CmsSession::PhaseEnd::HeaderRefused) m_hooks.show(QStringLiteral("[ 오류4 ] ") + phase.refusal);
  if (phase.end == CmsSession::PhaseEnd::TrailerRefused) m_hooks.show(QStringLiteral("[ 오류5 ] ") + phase.refusal);
  // The frame after the replies carries nothing the cancel needs.
  session.receive();
  return phase.end == CmsSession::PhaseEnd::Done;
}

bool TSLCashBankCancel::CheckReceipt(const CmsLogin& login, const net::StopFlag& stop) {
  CmsSession session(m_hooks.message, login, &stop);
  if (!session.connect()) return false;
  QString refusal;
  const CmsSession::Start start = session.start('S', compactDate(date), refusal);
  if (start == CmsSession::Start::Refused) m_hooks.show(QStringLiteral("[ 오류2 ] ") + refusal);
  if (start != CmsSession::Start::Accepted) return false;
  ExchangeFileWriter list(m_receiptPath);
  int held = 0;
  const CmsSession::Phase phase = session.readReplies([&](const CmsReply& reply) {
    list.writeLine(reply.bytes());
    if (reply.type() == 'D') ++held;
  });
  if (phase.end == CmsSession::PhaseEnd::HeaderRefused) m_hooks.show(QStringLiteral("[ 오류2 ] ") + phase.refusal);
  if (phase.end == CmsSession::PhaseEnd::TrailerRefused) m_hooks.show(QStringLiteral("[ 오류3 ] ") + phase.refusal);
  list.writeLine({});
  list.writeLine(session.receive());
  if (phase.end != CmsSession::PhaseEnd::Done) return false;
  if (held == 0) return true;
  m_hooks.show(QStringLiteral("접수취소 작업이 실패하였습니다 : ") + QString::number(held) +
               QStringLiteral("\r다시 시도하시고 증상이 계속 발생하면 고객지원실로 문의바랍니다."));
  return false;
}

void TSLCashBankCancel::RevertRows() {
  dbf::Table day;
  openDay(m_dataFolder, date, day, true);
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, true, false);
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  for (const qint64 row : rowsInOrder(day)) {
    day.go(row);
    const QString payer = day.text(u"DMEM02");
    const QString kind = day.text(u"DMEM13").trimmed();
    if (seekMember(members, QStringLiteral("SLCMS02"), payer)) {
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
  xOpenSLCMSH(m_dataFolder, requests, true, false);
  if (seekRequestDay(requests, date)) deleteRow(requests);
  m_hooks.reload();
}
