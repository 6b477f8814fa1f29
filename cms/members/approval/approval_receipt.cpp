/*
 * Asks the CMS service which requests of a date it received, keeps the answer in the exchange file
 * and fills the gaps it shows in the tables. FetchReceipt holds the whole dialogue inside
 * awaitPeer and only gathers the D replies there; the held set, the counts and the table rows
 * follow once the dialogue is over. With recordReplies off the tables stay untouched, which is how
 * the results run asks what the bank holds. RecordReceipt writes the counts the last FetchReceipt
 * left, so it has to come after it.
 */
#include "cms/members/approval/approval_receipt.h"

#include "cms/members/approval/approval_tables.h"
#include "cms/members/approval/cms_session.h"
#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"

using namespace approval;

namespace {

QString kindWord(const QString& kind) {
  if (kind == u"N") return QStringLiteral("신규");
  if (kind == u"U") return QStringLiteral("변경");
  if (kind == u"D") return QStringLiteral("해지");
  return {};
}

}  // namespace

// Both parts are trimmed here and in holds, so padded table text still matches: "N" with "123  "
// is kept as "N|123" and, for lookups without a kind, as "123".
void HeldRequests::add(const QString& kind, const QString& payer) {
  m_requests.insert(kind.trimmed() + u'|' + payer.trimmed());
  m_payers.insert(payer.trimmed());
}

bool HeldRequests::holds(const QString& kind, const QString& payer) const {
  if (kind.trimmed().isEmpty()) return m_payers.contains(payer.trimmed());
  return m_requests.contains(kind.trimmed() + u'|' + payer.trimmed());
}

TSLCashBankReceipt::TSLCashBankReceipt(ApprovalHooks hooks) : m_hooks(std::move(hooks)) {}

bool TSLCashBankReceipt::FetchReceipt(const QString& date) {
  // Counts and held set start afresh, so a second fetch on the same object does not add to the
  // first.
  m_received = 0;
  m_notReceived = 0;
  m_held = {};
  m_hooks.showStatus(QStringLiteral("수신준비"));
  m_dataFolder = openerDataFolder();
  const QString path = exchangeFilePath(m_dataFolder, date, ExchangeFile::Receipt);
  const BankLinkLogin login = bankLinkLogin();
  // Stays false on each early return of the dialogue below, so no connection, a refused start and
  // a broken list all read as not whole.
  bool whole = false;
  QList<CmsReply> replies;
  awaitPeer(QStringLiteral("CMS 접수내역을 받는 중입니다..."), [&](const net::StopFlag& stop) {
    CmsSession session(m_hooks.message, {login.userId, login.password, login.credential}, &stop);
    const bool connected = session.connect([this](int step) {
      m_hooks.showStatus(QStringLiteral("%1/%1 연결중입니다...").arg(step));
    });
    if (!connected) return;
    QString refusal;
    const CmsSession::Start start = session.start('S', compactDate(date), refusal);
    if (start == CmsSession::Start::Refused) m_hooks.show(QStringLiteral("[ 오류1 ] ") + refusal);
    if (start != CmsSession::Start::Accepted) return;
    // Opened only after the start was accepted: a refused request leaves the list already on disk
    // alone.
    ExchangeFileWriter list(path);
    m_hooks.showStatus(QStringLiteral("4/4 접수여부수신"));
    const CmsSession::Phase phase = session.readReplies([&](const CmsReply& reply) {
      list.write(reply.bytes());
      if (reply.type() == 'D') replies.append(reply);
    });
    if (phase.end == CmsSession::PhaseEnd::HeaderRefused) m_hooks.show(QStringLiteral("[ 오류2 ] ") + phase.refusal);
    if (phase.end == CmsSession::PhaseEnd::TrailerRefused) m_hooks.show(QStringLiteral("[ 오류3 ] ") + phase.refusal);
    list.write("\r\n");
    list.write(session.receive());
    whole = phase.end == CmsSession::PhaseEnd::Done;
  });
  // Runs over whatever D replies arrived, even when the list broke off. A caller that relies on
  // held() must therefore check the return value first.
  for (const CmsReply& reply : replies)
    if (reply.received()) m_held.add(reply.kind(), reply.payer());
  if (recordReplies) {
    applyReplies(replies, date);
  } else {
    // Reading only still counts, so HasReplies and the two counts hold in both modes.
    for (const CmsReply& reply : replies) reply.received() ? ++m_received : ++m_notReceived;
  }
  return whole;
}

void TSLCashBankReceipt::applyReplies(const QList<CmsReply>& replies, const QString& date) {
  if (replies.isEmpty()) return;
  dbf::Table members;
  xOpenSLCMS(m_dataFolder, members, false, false);
  dbf::Table day;
  openDay(m_dataFolder, date, day);
  dbf::Table history;
  xOpenSLCMSP(m_dataFolder, history, true, false);
  for (const CmsReply& reply : replies) {
    reply.received() ? ++m_received : ++m_notReceived;
    applyReply(reply, date, members, day, history);
  }
}

// A missing day row and a missing history row are filled in separately, so a payer may get one,
// both or neither. A payer who is no member still gets them, with an empty customer number.
void TSLCashBankReceipt::applyReply(const CmsReply& reply, const QString& date, dbf::Table& members, dbf::Table& day,
                                    dbf::Table& history) {
  const QString kind = reply.kind();
  const QString payer = reply.payer();
  const bool received = reply.received();
  const QString customer = seekMember(members, QStringLiteral("SLCMS02"), payer) ? members.text(u"SLCMS01") : QString();
  // The condition accepts a row in whatever state, so one row of the payer, even a refused one, is
  // enough to prevent an append.
  if (!seekDayRow(day, payer, [] { return true; })) {
    day.append();
    writeRow(day, [&] {
      day.setText(u"DMEM01", customer);
      day.setText(u"DMEM02", payer);
      day.setText(u"DMEM11", received ? kReceived : kRefused);
      day.setText(u"DMEM12", reply.resultText());
      day.setText(u"DMEM13", kind);
    });
  }
  if (seekHistory(history, payer, date, false)) return;
  history.append();
  writeRow(history, [&] {
    history.setText(u"SLCMSP01", customer);
    history.setText(u"SLCMSP02", payer);
    history.setText(u"SLCMSP03", date);
    history.setText(u"SLCMSP04", received ? u"11" : u"15");
    history.setText(u"SLCMSP06", QStringLiteral("계좌") + kindWord(kind));
    history.setText(u"SLCMSP08", u"000000");
    // Read from the day row that the search found or the append made; the day table must not be
    // moved between that step and this one.
    history.setText(u"SLCMSP11", day.text(u"DMEM07").trimmed());
    history.setText(u"SLCMSP12", day.text(u"DMEM08").trimmed());
    history.setText(u"SLCMSP13", day.text(u"DMEM09").trimmed());
    history.setText(u"SLCMSP51", u"1");
  });
}

void TSLCashBankReceipt::RecordReceipt(const QString& date) const {
  dbf::Table requests;
  xOpenSLCMSH(openerDataFolder(), requests, true, false);
  if (seekRequestDay(requests, date)) return;
  requests.append();
  // The total is the sum of both counts: 8 received and 2 not received give 10, 8 and 2.
  writeRow(requests, [&] {
    requests.setText(u"SLCMSH01", date);
    requests.setText(u"SLCMSH03", u"접수");
    requests.setNumber(u"SLCMSH04", m_received + m_notReceived);
    requests.setNumber(u"SLCMSH05", m_received);
    requests.setNumber(u"SLCMSH07", m_notReceived);
  });
}
