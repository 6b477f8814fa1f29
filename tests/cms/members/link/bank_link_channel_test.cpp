/*
 * Runs the cash, virtual-account and card channels against a scripted peer and checks the bytes
 * sent, the replies read and the messages shown. A test starts the peer, opens a channel by
 * connect, init and key exchange in that order, then sends or receives and closes. The peer
 * records what reaches it by connection number, and frames() returns that record only once the
 * connection has ended, so a channel is closed before its frames are read. Messages collect in the
 * fixture's list through notifier(), in the order they were raised.
 */
#include "cms/members/link/bank_link_channel.h"
#include "platform/vendor/bank_link_client.h"
#include "tests/cms/members/link/bank_link_fixture.h"

#include <QElapsedTimer>

namespace {

// Advice shared by the message for a missing certificate file and by message seven for a refused
// key.
const QString kRetry = QStringLiteral("컴퓨터상의 일시적인 장애일 수 있으니 껐다 키시고 다시 시도하십시오.\r");

// Takes a channel through its three opening steps. The && chain stops at the first failure, so
// init never runs on a failed connect. The constexpr branches are needed because each class has
// its own method names; a type that is neither of the first two is treated as a card channel.
template <typename Channel>
bool open(Channel& channel) {
  if constexpr (std::is_same_v<Channel, TCashLib>)
    return channel.Cash_Connect() && channel.Cash_Init() && channel.Cash_KeyExchange();
  else if constexpr (std::is_same_v<Channel, TVirtualLib>)
    return channel.Virtual_Connect() && channel.Virtual_Init() && channel.Virtual_KeyExchange();
  else
    return channel.Card_Connect() && channel.Card_Init() && channel.Card_KeyExchange();
}

}  // namespace

using BankLinkChannelTest = BankLinkTest;

TEST_F(BankLinkChannelTest, WritesTheConfigurationAnewBeforeEveryInit) {
  // The old content differs from the expected text and has an extra line, so a write that appended
  // or left the file alone would fail the comparison.
  writeFile(home() + QStringLiteral("XC3/conf/XC_CONF.INI"), QStringLiteral("Cert Mode = 0\r\nstale\r\n"));
  TCashLib channel(notifier());
  channel.Cash_WriteConf();
  EXPECT_EQ(bytesOf(home() + QStringLiteral("XC3/conf/XC_CONF.INI")),
            cp949::encode(QStringLiteral("Module Directory = ") + QDir::toNativeSeparators(home() + QStringLiteral("XC3/")) +
                          QStringLiteral("\r\nServer Certificate File\t= cert.der\r\nPolicy File = xc_filter.txt\r\n"
                                         "Cert Mode\t= 1\r\n")));
}

// A cash record is 183 bytes of text plus CR LF, 185 in all: shorter text is filled with spaces,
// longer text is cut. The virtual channel sends its messages at their own length.
TEST_F(BankLinkChannelTest, CmsRecordsAre185BytesAndOtherMessagesGoUnchanged) {
  startPeer(R"([{"steps": [{"recv": 3}]}, {"steps": [{"recv": 2}]}])");
  {
    TCashLib cash(notifier());
    ASSERT_TRUE(open(cash));
    EXPECT_TRUE(cash.Cash_Send("ABCDEFGHIJ"));
    EXPECT_TRUE(cash.Cash_Send(QByteArray(183, 'x')));
    // 190 bytes go in; the seven Z bytes past position 183 must not reach the peer.
    EXPECT_TRUE(cash.Cash_Send(QByteArray(183, 'y') + "ZZZZZZZ"));
    cash.Cash_Close();
  }
  const QList<Frame> records = frames(1);
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[0].header, QByteArray::fromHex("03000e"));  // the key request
  // 10 letters and 173 spaces make the 183 bytes before the line end.
  EXPECT_EQ(records[1].payload, "ABCDEFGHIJ" + QByteArray(173, ' ') + "\r\n");
  EXPECT_EQ(records[2].payload, QByteArray(183, 'x') + "\r\n");
  EXPECT_EQ(records[3].payload, QByteArray(183, 'y') + "\r\n");
  // The header is a type byte, 04, and a two-byte length with the high byte first: 00b9 is 185.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(records[i].header, QByteArray::fromHex("0400b9"));

  {
    TVirtualLib virt(notifier());
    ASSERT_TRUE(open(virt));
    EXPECT_TRUE(virt.Virtual_Send(QByteArray(135, 'S')));
    EXPECT_TRUE(virt.Virtual_Send(QByteArray(300, 'b')));
    EXPECT_FALSE(virt.Virtual_Send(QByteArray(2049, 'c')));  // over the buffer: not sent
    virt.Virtual_Close();
  }
  const QList<Frame> messagesSent = frames(2);
  // The key request and two messages; the refused message of 2049 bytes left no frame.
  ASSERT_EQ(messagesSent.size(), 3);
  EXPECT_EQ(messagesSent[1].payload, QByteArray(135, 'S'));
  // 012c is 300, the unpadded length.
  EXPECT_EQ(messagesSent[2].header, QByteArray::fromHex("04012c"));
  EXPECT_EQ(messagesSent[2].payload, QByteArray(300, 'b'));
  // Refusing the oversized message is reported by the return value alone, without a notice.
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(BankLinkChannelTest, FramesAreReadWholeAndAnEmptyFrameIsAnEmptyReply) {
  startPeer(R"([{"steps": [{"send": "HELLO, split into pieces", "split": 4}, {"empty": 1},
                           {"send": "after the empty one"}, {"raw": "041388"}]}])");
  TVirtualLib channel(notifier());
  ASSERT_TRUE(open(channel));
  QByteArray text;
  channel.Virtual_Recv(text);
  EXPECT_EQ(text, "HELLO, split into pieces");
  // The empty frame has to overwrite the text of the previous read, otherwise a caller would take
  // HELLO for a second reply.
  channel.Virtual_Recv(text);
  EXPECT_EQ(text, "");
  channel.Virtual_Recv(text);
  EXPECT_EQ(text, "after the empty one");
  channel.Virtual_Recv(text);  // announces 5000 bytes: more than the buffer
  EXPECT_EQ(text, "");
  channel.Virtual_Close();
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BankLinkChannelTest, AStalledFrameCountsAsNothingAfterTheReadWait) {
  // The header announces 000a, 10 bytes, but only the three bytes 414243 follow before the peer
  // pauses.
  startPeer(R"([{"steps": [{"raw": "04000a414243"}, {"pause": 5}]}])");
  // A read wait of 300 ms replaces the default, so the stall is given up quickly.
  TVirtualLib channel(notifier(), vendor::makeBankLinkClient(std::chrono::milliseconds(300)));
  ASSERT_TRUE(open(channel));
  QElapsedTimer waited;
  waited.start();
  // Starting with text shows that a failed read clears the caller's buffer and does not hand over
  // the partial frame.
  QByteArray text = "before";
  channel.Virtual_Recv(text);
  EXPECT_EQ(text, "");
  EXPECT_LT(waited.elapsed(), 3000);
  channel.Virtual_Close();
}

TEST_F(BankLinkChannelTest, ACardMessageComesBackAsReceived) {
  startPeer(R"([{"steps": [{"echo": true}]}])");
  // 398 digits and the caller's own CR LF make 400 bytes. The card channel must neither pad nor
  // cut them, nor add a second line end.
  const QByteArray message = QByteArray(398, '7') + "\r\n";
  TCardLib channel(notifier());
  ASSERT_TRUE(open(channel));
  ASSERT_TRUE(channel.Card_Send(message));
  QByteArray reply;
  channel.Card_Recv(reply);
  EXPECT_EQ(reply, message);
  EXPECT_TRUE(channel.Card_Close());
}

// Each failed connect raises one message, which differs between the classes only in the method
// name at its end.
TEST_F(BankLinkChannelTest, FailedConnectionsShowMessageTwoWithTheClassSuffix) {
  setNh({{"CmsHost", QString()}, {"CardHost", QStringLiteral("127.0.0.1")}, {"CardPort", QStringLiteral("1")}});
  const QString head = QStringLiteral(
      "2.서버 접속에 실패하였습니다.\r  인터넷에 정상적으로 연결되었는지 확인하시고 다시 시도하십시오.\r  "
      "장애가 계속 발생하면 고객지원실로 문의바랍니다:");
  TCashLib cash(notifier());
  EXPECT_FALSE(cash.Cash_Connect());  // no address set
  EXPECT_LT(cash.socket(), 0);
  // Closing a channel that never connected still reports success.
  EXPECT_TRUE(cash.Cash_Close());
  TVirtualLib virt(notifier());
  EXPECT_FALSE(virt.Virtual_Connect());
  TCardLib card(notifier());
  EXPECT_FALSE(card.Card_Connect());  // nothing listens there
  EXPECT_EQ(messages, (QStringList{head + QStringLiteral("Cash_Connect\r"), head + QStringLiteral("Virtual_Connect\r"),
                                   head + QStringLiteral("Card_Connect\r")}));
}

TEST_F(BankLinkChannelTest, OnlyThePinnedCertificateAndAnAcceptedKeyOpenTheChannel) {
  startPeer(R"([{}, {}])", "other");
  TVirtualLib channel(notifier());
  // Connecting succeeds even though the certificate is wrong, because the certificate is only
  // checked in the init step.
  ASSERT_TRUE(channel.Virtual_Connect());
  EXPECT_FALSE(channel.Virtual_Init());
  channel.Virtual_Close();
  ASSERT_EQ(messages.size(), 1);
  // Another certificate is named as such; no restart of the computer mends it.
  EXPECT_EQ(messages[0], QStringLiteral("3.라이브러리 초기화에 실패하였습니다.\r  은행 서버의 인증서를 확인하지 못해 "
                                        "연결하지 않았습니다. 고객지원실로 문의바랍니다.\r\r"
                                        "은행 서버의 인증서가 설정된 서버 인증서(cert.der)와 다릅니다: 서버 인증서를 "
                                        "신뢰할 수 없습니다 (신뢰하는 인증기관이 발급하지 않았습니다)\r\r"));
  // The peer's record confirms that the TLS handshake itself failed, not just a later check on the
  // client's side.
  EXPECT_TRUE(handshakeFailed(1));

  // A missing certificate file fails the same step.
  messages.clear();
  // Removes the copy that SetUp placed there. The peer's second dialogue serves the connection
  // that follows.
  QFile::remove(home() + QStringLiteral("XC3/cert.der"));
  TVirtualLib without(notifier());
  ASSERT_TRUE(without.Virtual_Connect());
  EXPECT_FALSE(without.Virtual_Init());
  without.Virtual_Close();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(kRetry));
}

TEST_F(BankLinkChannelTest, ARefusedKeyShowsMessageSevenAndAnEmptyKeyReplyFailsSilently) {
  startPeer(R"([{"key": "refuse"}, {"key": "empty"}])");
  TCardLib refused(notifier());
  ASSERT_TRUE(refused.Card_Connect() && refused.Card_Init());
  EXPECT_FALSE(refused.Card_KeyExchange());
  refused.Card_Close();
  ASSERT_EQ(messages.size(), 1);
  // Only the start is compared, so further detail may follow the advice.
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("7.Key Decoding Error\r  ") + kRetry));

  TCardLib empty(notifier());
  ASSERT_TRUE(empty.Card_Connect() && empty.Card_Init());
  EXPECT_FALSE(empty.Card_KeyExchange());
  empty.Card_Close();
  // The count is still the one from the refused key: an empty key reply returns false and adds no
  // message.
  EXPECT_EQ(messages.size(), 1);
}
