/*
 * Carries one dialogue with a bank service as enciphered frames over a single connection, using a
 * vendor client for sockets and ciphers. Outgoing text is enciphered, given a three-byte header
 * and sent; incoming frames are read whole, then deciphered. The exchange deadline, the stop flag
 * and the end state are shared by all steps, and one check, goesOn, consults them before
 * connecting, before each message and before each read. Once that check has failed, no later
 * message is sent or received.
 */
#include "cms/members/link/bank_link_channel.h"

#include "foundation/settings/program_folder.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "platform/vendor/bank_link_client.h"

#include <QDir>
#include <QSaveFile>

namespace {

constexpr int kConnectWait = 10;
constexpr int kBlockSize = 2048;    // outgoing text and block, key reply
constexpr int kReceiveSize = 4097;  // incoming block and text
constexpr int kCmsRecordWidth = 183;
constexpr int kKeyFrame = 3;
constexpr int kDataFrame = 4;

const QString kRetry = QStringLiteral("컴퓨터상의 일시적인 장애일 수 있으니 껐다 키시고 다시 시도하십시오.\r");

// The numbered messages: "<n>.<title>\r  <retry>  <support>.\r\r<detail>\r\r".
QString numbered(const char* head, const QString& detail) {
  return QString::fromUtf8(head) + QStringLiteral("\r  ") + kRetry +
         QStringLiteral("  장애가 계속 발생하면 고객지원실로 문의바랍니다.\r\r") + detail + QStringLiteral("\r\r");
}

// The data messages, without indentation.
QString dataMessage(const char* head, const QString& detail) {
  return QString::fromUtf8(head) + QStringLiteral("\r") + kRetry +
         QStringLiteral("장애가 계속 발생하면 고객지원실로 문의바랍니다.\r\r") + detail + QStringLiteral("\r\r");
}

// The name is joined without a separator, so programFolder() has to end in one.
QString xc3Folder() { return programFolder() + QStringLiteral("XC3"); }

}  // namespace

BankLinkChannel::BankLinkChannel(BankService service, BankLinkNotifier notifier,
                                 std::unique_ptr<vendor::BankLinkClient> client)
    : m_service(service), m_notifier(std::move(notifier)), m_client(std::move(client)) {}

BankLinkChannel::~BankLinkChannel() = default;

TCashLib::TCashLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client)
    : BankLinkChannel(BankService::Cash, std::move(notifier), std::move(client)) {}
TVirtualLib::TVirtualLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client)
    : BankLinkChannel(BankService::Virtual, std::move(notifier), std::move(client)) {}
TCardLib::TCardLib(BankLinkNotifier notifier, std::unique_ptr<vendor::BankLinkClient> client)
    : BankLinkChannel(BankService::Card, std::move(notifier), std::move(client)) {}

// This build's client is made at the first call, so that it gets the stop.
vendor::BankLinkClient& BankLinkChannel::client() {
  // A client passed to the constructor is kept; otherwise setStop must come before the first call
  // that needs a client, because the flag is handed over here just once.
  if (!m_client) m_client = vendor::makeBankLinkClient(std::chrono::seconds(10), m_stop);
  return *m_client;
}

bool BankLinkChannel::goesOn(const QDeadlineTimer& frameDeadline) {
  // A recorded end answers at once, which keeps the time-out message from being shown a second
  // time.
  if (m_end != BankLinkEnd::Open) return false;
  // The stop is looked at before the deadlines, so a user who stops after the time has run out
  // gets no time-out message.
  if (m_stop && m_stop->load()) {
    m_end = BankLinkEnd::Stopped;
    return false;
  }
  // Callers with no frame to wait for pass Forever, which leaves only the exchange time to count.
  if (!m_exchangeDeadline.hasExpired() && !frameDeadline.hasExpired()) return true;
  m_end = BankLinkEnd::TimedOut;
  show(QStringLiteral("은행 서버의 응답이 정해진 시간 안에 끝나지 않아 연결을 끊었습니다 (%1: 한 전문 %2초, 전체 %3초).\r"
                      "잠시 후 다시 시도하십시오. 장애가 계속 발생하면 고객지원실로 문의바랍니다.")
           .arg(suffix("Recv"))
           .arg(m_waits.frame.count() / 1000)
           .arg(m_waits.exchange.count() / 1000));
  return false;
}

void BankLinkChannel::show(const QString& text) const {
  if (m_notifier) m_notifier(text);
}

QString BankLinkChannel::suffix(const char* operation) const {
  const char* prefix = m_service == BankService::Cash ? "Cash_" : m_service == BankService::Virtual ? "Virtual_" : "Card_";
  return QString::fromLatin1(prefix) + QString::fromLatin1(operation);
}

bool BankLinkChannel::Connect() {
  // The exchange clock starts here and is not restarted by later steps, so connecting, key
  // exchange and all messages share the one allowance.
  m_exchangeDeadline = QDeadlineTimer(m_waits.exchange);
  if (!goesOn(QDeadlineTimer::Forever)) return false;  // stopped before it began
  if (client().XC_CLNTSOCK_INIT() < 0) {
    show(numbered("1.초기화에 실패하였습니다.", QString::number(m_client->XC_GETSOCKERR())));
    return false;
  }
  const BankLinkEndpoint endpoint = bankLinkEndpoint(m_service);
  m_socket = m_client->XC_CONNECT(endpoint.host.toLatin1(), endpoint.port, kConnectWait);
  if (m_socket >= 0) return true;
  show(QStringLiteral("2.서버 접속에 실패하였습니다.\r  인터넷에 정상적으로 연결되었는지 확인하시고 다시 시도하십시오.\r  "
                      "장애가 계속 발생하면 고객지원실로 문의바랍니다:") +
       suffix("Connect") + u'\r');
  return false;
}

void BankLinkChannel::WriteConf() {
  const QString folder = xc3Folder() + QStringLiteral("/conf");
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("폴더를 만들 수 없습니다: ") + folder);
  const QString lines = QStringLiteral("Module Directory = ") + QDir::toNativeSeparators(xc3Folder() + u'/') +
                        QStringLiteral("\r\nServer Certificate File\t= cert.der\r\n"
                                       "Policy File = xc_filter.txt\r\n"
                                       "Cert Mode\t= 1\r\n");
  // QSaveFile replaces the old settings only on commit, so a failed write leaves the previous file
  // whole.
  QSaveFile file(folder + QStringLiteral("/XC_CONF.INI"));
  if (!file.open(QIODevice::WriteOnly) || file.write(cp949::encode(lines)) < 0 || !file.commit())
    throw Failure(Failure::Kind::IoError, QStringLiteral("설정 파일을 쓸 수 없습니다: ") + file.fileName());
}

bool BankLinkChannel::Init() {
  // The settings must be on disk before XC_INIT, which is given their path.
  WriteConf();
  const int initialised = client().XC_INIT(0, xc3Folder() + QStringLiteral("/conf/XC_CONF.INI"), 1);
  if (initialised >= 0) return true;
  // A certificate that is refused stays refused whatever the computer does.
  if (initialised == vendor::kBankLinkCertificateRefused)
    show(QStringLiteral("3.라이브러리 초기화에 실패하였습니다.\r  은행 서버의 인증서를 확인하지 못해 연결하지 "
                        "않았습니다. 고객지원실로 문의바랍니다.\r\r") +
         m_client->XC_GETERR() + QStringLiteral("\r\r"));
  else
    show(numbered("3.라이브러리 초기화에 실패하였습니다.", m_client->XC_GETERR()));
  return false;
}

bool BankLinkChannel::KeyExchange() {
  QByteArray request;
  if (client().XC_ENCODE(0, &request, kBlockSize, {}, 10) < 0) {
    show(numbered("4.Key Encoding Error", m_client->XC_GETERR()));
    return false;
  }
  if (!DataSend(request, kKeyFrame, false)) return false;
  QByteArray reply;
  // An empty reply, length 0, fails here as well, since it holds no key to decode.
  if (DataRecv(reply, kBlockSize) <= 0) return false;
  // No output buffer is passed: the reply is for the client's own use and yields no text.
  if (m_client->XC_DECODE(0, nullptr, 0, reply) >= 0) return true;
  show(numbered("7.Key Decoding Error", m_client->XC_GETERR()));
  return false;
}

bool BankLinkChannel::Send(QByteArrayView message) { return send(message, false); }

bool BankLinkChannel::SendQuietly(QByteArrayView message) { return send(message, true); }

bool BankLinkChannel::send(QByteArrayView message, bool quietly) {
  if (!goesOn(QDeadlineTimer::Forever)) return false;
  QByteArray plain = message.toByteArray();
  if (m_service == BankService::Cash) {
    // A record of 200 bytes is cut to 183 and one of 100 gets 83 blanks; with CR LF both go out as
    // 185 bytes. The widths are bytes, not characters.
    plain = plain.left(kCmsRecordWidth).leftJustified(kCmsRecordWidth, ' ');
    plain += "\r\n";
  }
  // The limit applies to the text after padding, and a longer message is turned down without a
  // box.
  if (plain.size() > kBlockSize) return false;
  QByteArray block;
  if (client().XC_ENCODE(0, &block, kBlockSize, plain, 20) < 0) {
    show(dataMessage("Data Encoding Error", m_client->XC_GETERR()));
    return false;
  }
  return DataSend(block, kDataFrame, quietly);
}

// The text is empty after a failed receive, a failed decode and an empty frame alike; end() tells
// whether the channel has given up.
void BankLinkChannel::Recv(QByteArray& text) {
  text.clear();
  QByteArray block;
  const int count = DataRecv(block, kReceiveSize);
  if (count <= 0) return;
  if (client().XC_DECODE(0, &text, kReceiveSize, block) < 0) {
    // Whatever a failed decode may have left in the text is dropped, so the caller never reads
    // part of a message.
    text.clear();
    show(dataMessage("Data Decoding Error", m_client->XC_GETERR()));
  }
}

bool BankLinkChannel::Close() {
  client().XC_CLOSESOCK(m_socket);
  return true;
}

bool BankLinkChannel::DataSend(QByteArrayView block, int type, bool quietly) {
  // Two bytes can announce 65535 at most; a longer block would go out with a wrong length and the
  // peer would lose the frame boundaries.
  if (block.size() > 0xFFFF) return false;
  // The high byte goes first: a block of 600 bytes is announced as 2 and 88, since 2 * 256 + 88 =
  // 600.
  const char header[3] = {char(type), char(block.size() / 256), char(block.size() % 256)};
  if (client().XC_SEND(m_socket, QByteArrayView(header, 3)) < 0) {
    if (quietly) return false;
    show(QStringLiteral("Data Header Send Error\r") + kRetry +
         QStringLiteral("장애가 계속 발생하면 고객지원실로 문의바랍니다:.\r\r") +
         QString::number(m_client->XC_GETSOCKERR()) + QStringLiteral("\r\r"));
    return false;
  }
  if (m_client->XC_SEND(m_socket, block) >= 0) return true;
  if (quietly) return false;
  show(QStringLiteral("Data Send Error\r") + kRetry + QStringLiteral("장애가 계속 발생하면 고객지원로 문의바랍니다:") +
       suffix("DataSend") + QStringLiteral("\r\r"));
  return false;
}

int BankLinkChannel::DataRecv(QByteArray& buffer, int capacity) {
  buffer.clear();
  // One deadline covers header and payload together, so a slow header leaves less time for the
  // rest.
  const QDeadlineTimer frameDeadline(m_waits.frame);
  char header[3];
  if (!readFully(header, 3, frameDeadline)) return -1;
  // The casts to uchar matter where char is signed: a byte of 200 would otherwise count as -56 and
  // spoil the length.
  const int length = (uchar(header[1]) << 8) | uchar(header[2]);
  // The announced length comes from the peer and is checked before the buffer is sized by it. The
  // payload is left unread, so the next receive would not begin at a header.
  if (length > capacity) return -1;
  buffer.resize(length);
  // For length 0 the read loop does not run at all and the result is 0, which sets an empty frame
  // apart from the -1 of a failure.
  return readFully(buffer.data(), length, frameDeadline) ? length : -1;
}

// The library hands out what has arrived, which may be part of a frame that
// the peer wrote in pieces or that the network split; the frame must come
// whole in its time all the same.
bool BankLinkChannel::readFully(char* into, int count, const QDeadlineTimer& frameDeadline) {
  for (int done = 0; done < count;) {
    // The times are checked between reads only, so a read under way can run past them by as long
    // as the client waits.
    if (!goesOn(frameDeadline)) return false;
    const int got = client().XC_RECV(m_socket, into + done, count - done);
    // Nothing received counts as failure even if part of the frame has come; the bytes read so far
    // are not kept for another try.
    if (got <= 0) return false;
    done += got;
  }
  return true;
}
