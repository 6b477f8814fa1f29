/*
 * Carries one exchange over the bank link channel. connect opens it in three stages, start sends
 * the opening record and sorts its reply into accepted or refused, and readReplies loops until a
 * reply or a limit settles the phase. receive drops the channel's own result and returns just the
 * frame, so an empty frame alone does not tell silence from a closed channel. readReplies
 * therefore asks the channel's end state after each read.
 */
#include "cms/members/approval/cms_session.h"

#include "cms/members/approval/exchange_files.h"
#include "cms/members/link/peer_lists.h"

namespace {

constexpr int kEmptyReadLimit = 6;
// What a reply file holds beyond the replies of its phase: line ends, the
// empty line and the frame read after the phase.
constexpr qint64 kReplyFileRoom = 64 << 10;

}  // namespace

QString cmsNoAnswerMessage() {
  return QStringLiteral("컴퓨터상의 일시적인 장애일 수 있으니 껐다 키시고 다시 시도하십시오.\r"
                        "장애가 계속 발생하면 고객지원실로 문의바랍니다.\r\r");
}

CmsSession::CmsSession(BankLinkNotifier notifier, CmsLogin login, const net::StopFlag* stop,
                       const BankLinkWaits& waits)
    : m_notifier(std::move(notifier)), m_login(std::move(login)), m_channel(m_notifier) {
  m_channel.setStop(stop);
  m_channel.setWaits(waits);
}

CmsSession::~CmsSession() { m_channel.Cash_Close(); }

bool CmsSession::connect(const std::function<void(int step)>& before) {
  // Returns true so that it can stand in the && chain below: a stage that fails keeps the later
  // stages from being announced or run.
  const auto tell = [&](int step) {
    if (before) before(step);
    return true;
  };
  return tell(1) && m_channel.Cash_Connect() && tell(2) && m_channel.Cash_Init() && tell(3) &&
         m_channel.Cash_KeyExchange();
}

CmsSession::Start CmsSession::start(char workCode, const QString& yyyymmdd, QString& refusal) {
  return start(cmsStartRecord(m_login, workCode, yyyymmdd), refusal);
}

CmsSession::Start CmsSession::start(const QByteArray& record, QString& refusal) {
  if (!send(record)) return Start::NotSent;
  const CmsReply reply(receive());
  if (!reply.refused()) return Start::Accepted;
  refusal = reply.startRefusal();
  return Start::Refused;
}

bool CmsSession::send(const QByteArray& record) { return m_channel.Cash_Send(record); }

QByteArray CmsSession::receive() {
  QByteArray frame;
  m_channel.Cash_Recv(frame);
  return frame;
}

CmsSession::Phase CmsSession::readReplies(const std::function<void(const CmsReply& reply)>& onRead) {
  int emptyReads = 0;
  // Each reply is written with a line end of its own, an empty read as one.
  PeerListTally tally(kMostPeerListLines, kExchangeFileCeiling - kReplyFileRoom);
  for (;;) {
    const CmsReply reply(receive());
    // Comes before the tally and onRead, so a frame read as the channel ended is neither handed on
    // nor counted as an empty read.
    if (m_channel.end() != BankLinkEnd::Open) return {PhaseEnd::Ended, {}};
    // The 2 is the CR LF of the written line. Bytes may reach 32 MiB less 64 KiB, which is
    // 33488896.
    if (!tally.take(reply.bytes().size() + 2)) {
      if (m_notifier) m_notifier(tally.overflowText(QStringLiteral("CMS 서버")));
      return {PhaseEnd::TooLong, {}};
    }
    onRead(reply);
    if (reply.isEmpty()) {
      if (++emptyReads < kEmptyReadLimit) continue;
      if (m_notifier) m_notifier(cmsNoAnswerMessage());
      return {PhaseEnd::EmptyReads, {}};
    }
    // An accepted H, and replies of types other than H and T even when refused, lead to the next
    // read.
    if (reply.type() == 'H' && reply.refused()) return {PhaseEnd::HeaderRefused, reply.refusal()};
    if (reply.type() == 'T') return {reply.refused() ? PhaseEnd::TrailerRefused : PhaseEnd::Done, reply.refusal()};
  }
}
