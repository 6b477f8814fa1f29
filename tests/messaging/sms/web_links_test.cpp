// The two web providers' links on the sender screen, offscreen, against a
// loopback provider that records every request and answers from a script:
// the pairs each kind posts, the reservation forms, the login and balance
// replies, the replies of failure and of a dead server, the pictures by
// FTP in active mode and by a multipart post, Munjane's batches, and the
// counsellors' group message through provider 5 end to end.
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/msoft/msoft_link.h"
#include "messaging/sms/munjane/munjane_link.h"
#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_router.h"
#include "messaging/sms/spreadsheet_list.h"

#include "office/counsellors/counsellor_screen.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/loopback_form_host.h"
#include "platform/net/http_client.h"
#include "platform/secret/secret_store.h"
#include "tests/support/url_catcher.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/peer_wait_window.h"
#include "messaging/sms/web/sms_web_post.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTimer>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Runs the real MSoftLink and MunjaneLink under an SmsSenderScreen against a local HTTP server,
// and compares the posted bytes and the boxes shown to the user. The fixture scripts the server in
// SetUp; makeScreen writes the account and site and builds the screen; showFor or showGroup fills
// it, which for a configured provider already logs in and reads the balance. Tests therefore call
// peer.forget() before Send() when they count requests. Setting new replies replaces the whole
// script, so a test that changes one page starts from replies().
const QString kFtpPeer = QStringLiteral(FTP_PEER);

// The pairs' keys of a request as one text: "sid spw sRecv".
QString keysOf(const LoopbackFormHost::Request& request) {
  // The order of the pairs is kept, so comparing this text checks the sequence as well as the
  // names.
  QStringList keys;
  for (const QByteArray& key : request.keys()) keys << QString::fromLatin1(key);
  return keys.join(u' ');
}

// Common ground for both providers. A derived fixture overrides replies(); a test that needs other
// answers calls peer.setReplies() itself.
class WebLinkTest : public SmsFolderTest {
 protected:
  void SetUp() override {
    SmsFolderTest::SetUp();
    // Called here and not in a constructor, where the virtual call would not reach the derived
    // class's replies().
    peer.setReplies(replies());
  }
  // What the provider answers, path by path, unless a test says otherwise.
  virtual QJsonObject replies() const { return {}; }

  // A screen of provider over its link, with the account of the provider
  // (the password in the secret store) and the provider's site.
  template <typename Link>
  void makeScreen(int provider, const QString& settings = {}) {
    const QString siteKey = provider == 4 ? QStringLiteral("MSoftSite") : QStringLiteral("MunjaneSite");
    // The first arg() puts the number in all three %1 places; the second fills %2 and %3 in one
    // step. The extra settings follow directly, so they belong to section SMS.
    writeSettings(QStringLiteral("[SMS]\r\nSMS=%1\r\nUser%1ID=office%1\r\n%2=%3\r\n").arg(provider).arg(siteKey, peer.site()) +
                  settings);
    // The ampersand is there to be encoded: pw&4 has to travel as pw%264, or the server would read
    // a second pair after "pw".
    SmsSettings().setPassword(provider, QStringLiteral("pw&%1").arg(provider));
    screen = std::make_unique<SmsSenderScreen>(std::make_unique<Link>());
  }

  // Shows the screen for one recipient, as a ledger's request does.
  void showFor(const QString& phone, const QString& message) {
    TxSMS request;
    request.Mode = QStringLiteral("P");
    request.Name1 = QStringLiteral("홍길동");
    request.Phone1 = phone;
    request.Message = message;
    request.Sender = QStringLiteral("02-555-0101");
    // ASSERT leaves only this helper, not the calling test; a failure here still lets the test go
    // on and fail further down.
    ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("4")));
  }

  // Shows the screen with a group of count numbers, 010-0000-0000 upwards.
  void showGroup(int count, const QString& message) {
    showFor(QString(), message);
    QList<ExcelRow> rows;
    // The index is padded to eight digits without a second dash, so 1000 gives 010-00001000. The
    // screen and link put the number into its usual form, and it is posted as 010-0000-1000.
    for (int i = 0; i < count; ++i) rows.append({QStringLiteral("010-%1").arg(i, 8, 10, QLatin1Char('0')), QString()});
    screen->TakeSpreadsheetRows(rows);
  }

  // The requests to path since the last forget().
  QList<LoopbackFormHost::Request> requestsTo(const QString& path) const {
    QList<LoopbackFormHost::Request> found;
    for (const auto& request : peer.requests())
      if (request.path == path) found << request;
    return found;
  }

  // The kind and the title of the message, and with reserved the
  // reservation for 7 May 2099 at 09:05.
  void setMessage(SmsKind kind, const QString& title, bool reserved) {
    screen->kindButton(kind)->setChecked(true);
    screen->titleEdit()->setText(title);
    // An unreserved message leaves the date and time boxes untouched. The helper doesn't switch a
    // reservation off, so a case that needs none has to start with a new screen.
    if (!reserved) return;
    screen->reservedButton()->setChecked(true);
    screen->dateEdit()->setText(QStringLiteral("2099.05.07"));
    screen->timeEdit()->setText(QStringLiteral("09:05"));
  }

  // One request went to path since the last forget(), with keys (in order,
  // blank-separated) and the values named.
  void expectPosted(const QString& path, const char* keys, const QList<QPair<QByteArray, QByteArray>>& values) const {
    const auto sent = requestsTo(path);
    // Exactly one: a send that posted twice would reach the recipient twice. The values are
    // compared as they travelled, still percent-encoded.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(keysOf(sent[0]), QLatin1String(keys));
    for (const auto& [key, value] : values) EXPECT_EQ(sent[0].value(key), value) << key.constData();
  }

  // Returns an empty text when no box has been shown, so a missing message fails a comparison
  // instead of reading past the list.
  QString lastShown() const { return boxes.shown().isEmpty() ? QString() : boxes.shown().last().message; }

  static QString writePicture(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The pixels are never set, so the picture's content is arbitrary. Tests may compare the
    // file's bytes with what arrived, but not with a fixed value.
    EXPECT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(path, "JPG"));
    return path;
  }

  LoopbackFormHost peer;
  ScriptedMessageBoxes boxes{true};
  std::unique_ptr<SmsSenderScreen> screen;
};

// For the length of a scope, peers are awaited as the program awaits them
// (the wait window), and a stop is pressed once the window has been up for
// half a second. A timer counts its ticks meanwhile: the event loop ran.
class WaitWindowStopper {
 public:
  // installPeerWaiter returns the waiter that was in place, kept for the destructor. The timer is
  // a member, so the connection to this object ends with it.
  WaitWindowStopper() : m_previous(installPeerWaiter(&waitForPeerWithWindow)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start(100);
  }
  // Puts the former waiter back, so later posts in the same test don't open the window. The object
  // must go out of scope before anything is checked that relies on the usual waiting.
  ~WaitWindowStopper() { installPeerWaiter(std::move(m_previous)); }

  int stops() const { return m_stops; }
  int ticksWhileUp() const { return m_ticksWhileUp; }

 private:
  // Looks for the window among the top-level widgets by its object name, because the waiting code
  // creates it and gives the test no pointer.
  void tick() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() != u"PeerWaitWindow" || !window->isVisible()) continue;
      auto* stop = window->findChild<QPushButton*>();
      // A button that is missing or disabled means that a stop can't be pressed now; such ticks
      // aren't counted.
      if (stop == nullptr || !stop->isEnabled()) return;
      // With a tick every 100 ms, the fifth tick is half a second. The count isn't reset, so a
      // second window would be stopped at the tenth tick counted overall.
      if (++m_ticksWhileUp % 5 == 0) {
        stop->click();
        ++m_stops;
      }
    }
  }

  PeerWaiter m_previous;
  QTimer m_timer;
  int m_stops = 0;
  int m_ticksWhileUp = 0;
};

// --- M-Soft ---------------------------------------------------------------------------

class MSoftTest : public WebLinkTest {
 protected:
  QJsonObject replies() const override {
    // "1" is success for the login and for both kinds of send. The balance is a bare number, and
    // the prices are those of SMS, LMS and MMS, separated by bars.
    return {{QStringLiteral("/member/Login_proc.asp"), QStringLiteral("1")},
            {QStringLiteral("/member/CashCheck_proc.asp"), QStringLiteral("1000")},
            {QStringLiteral("/member/price_proc.asp"), QStringLiteral("15|40|200")},
            {QStringLiteral("/sendmsg/SendMsg_Proc.asp"), QStringLiteral("1")},
            {QStringLiteral("/sendmsg/SendMMS_Proc.asp"), QStringLiteral("1")}};
  }
};

// Showing the screen is enough to start the login, then the balance, then the prices. The prices
// have to follow the balance, since the counts are worked out from both.
TEST_F(MSoftTest, ShowingLogsInAndShowsTheBalanceWithItsPrices) {
  makeScreen<MSoftLink>(4);
  showFor(QStringLiteral("010-1234-5678"), QString());
  EXPECT_EQ(peer.paths(), (QStringList{QStringLiteral("/member/Login_proc.asp"), QStringLiteral("/member/CashCheck_proc.asp"),
                                       QStringLiteral("/member/price_proc.asp")}));
  const LoopbackFormHost::Request login = peer.requests().first();
  // Both values are encoded. The request also has to carry the form content type and the program's
  // own user agent, which the next lines compare.
  EXPECT_EQ(login.body, QByteArray("sid=office4&spw=pw%264"));
  EXPECT_EQ(login.headers.value(QStringLiteral("content-type")), u"application/x-www-form-urlencoded");
  EXPECT_EQ(login.headers.value(QStringLiteral("user-agent")), QLatin1String(net::kFormUserAgent));
  EXPECT_EQ(screen->accountBox()->title(), u" 전송정보 / office4");
  EXPECT_EQ(screen->balanceLabel(0)->text(), u"1,000");
  EXPECT_EQ(screen->balanceLabel(1)->text(), u"15");
  EXPECT_EQ(screen->balanceLabel(2)->text(), u"66");  // what the balance pays for, not 1000 / 15 rounded
  EXPECT_TRUE(screen->commandButton(SmsCommand::Send)->isEnabled());

  screen->ShowBalance();
  // Each count is the balance divided by the price, rounded down: 1000 / 15 gives 66, 1000 / 40
  // gives 25 and 1000 / 200 gives 5.
  EXPECT_EQ(lastShown(), QStringLiteral("사용 가능한 금액 :      1,000\r\r"
                                        "   SMS 건당 금액 :         15      가능 건수 :        66\r\r"
                                        "   LMS 건당 금액 :         40      가능 건수 :        25\r\r"
                                        "   MMS 건당 금액 :        200      가능 건수 :         5"));

  const struct {
    const char* reply;
    const char* told;
  } logins[] = {{"2", "***** 로그인: 아이디 또는 비밀번호를 다시 확인하세요 *********"},
                {"3", "***** 로그인: 서버접속불능 *********"},
                {"<html>500 Internal Error</html>", "***** 로그인: 로그인을 실패하였습니다 **********"}};
  // 2 and 3 have texts of their own; anything else, even an HTML error page, is a failed login and
  // must not be taken for success.
  for (const auto& c : logins) {
    SCOPED_TRACE(c.reply);
    peer.setReplies({{QStringLiteral("/member/Login_proc.asp"), QString::fromUtf8(c.reply)}});
    EXPECT_FALSE(screen->Login());
    EXPECT_TRUE(lastShown().startsWith(QString::fromUtf8(c.told) + QStringLiteral("\r\r인터넷에 정상적으로")));
    // A failed login takes back the commands that the earlier successful one had enabled.
    EXPECT_FALSE(screen->commandButton(SmsCommand::Balance)->isEnabled());
  }
}

// The order of the pairs differs by kind: a reservation puts dSendDate before sKind, and an LMS
// puts sTitle before the recipient.
TEST_F(MSoftTest, EachKindPostsItsPairsInOrderWithEveryValueEncoded) {
  const struct {
    const char* name;
    SmsKind kind;
    bool reserved;
    QString title;
    QString text;
    const char* path;
    const char* keys;
    QList<QPair<QByteArray, QByteArray>> values;
    const char* told;
  } cases[] = {
      {"an immediate SMS", SmsKind::Sms, false, QString(), QStringLiteral("안녕 & 반가워요\r\n둘째 줄"),
       "/sendmsg/SendMsg_Proc.asp", "sid spw sRecv sSend sContent sKind",
       {{"sRecv", "010-1234-5678"}, {"sSend", "02-555-0101"}, {"sContent", "%be%c8%b3%e7+%26+%b9%dd%b0%a1%bf%f6%bf%e4%0d%0a%b5%d1%c2%b0+%c1%d9"},
        {"sKind", "SMS"}},
       "SMS 전송을 완료하였습니다"},
      {"a reserved SMS", SmsKind::Sms, true, QString(), QStringLiteral("hello"), "/sendmsg/SendMsg_Proc.asp",
       "sid spw sRecv sSend sContent dSendDate sKind", {{"dSendDate", "2099-05-07+09%3a05"}}, "SMS 전송을 완료하였습니다"},
      {"MMS without a picture goes as LMS", SmsKind::Mms, false, QStringLiteral(" 공지 "), QStringLiteral("짧은 글"),
       "/sendmsg/SendMsg_Proc.asp", "sid spw sTitle sRecv sSend sContent sKind",
       {{"sTitle", "%b0%f8%c1%f6%0a"}, {"sKind", "LMS"}}, "LMS 전송을 완료하였습니다"},
  };
  // A new screen for each case, so the kind, title and reservation of the case before don't carry
  // over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeScreen<MSoftLink>(4);
    // The blanks around the number are removed before it is posted, as the first case's sRecv
    // shows.
    showFor(QStringLiteral(" 010-1234-5678 "), c.text);
    setMessage(c.kind, c.title, c.reserved);
    // Drops the login and balance requests made by showing the screen.
    peer.forget();
    EXPECT_TRUE(screen->Send());  // an LMS of few bytes is sent as asked, all the same
    expectPosted(QString::fromLatin1(c.path), c.keys, c.values);
    EXPECT_EQ(lastShown(), QString::fromUtf8(c.told));
  }
  // The last case's text is 7 bytes in CP949, under the 90 of an SMS, so the user is asked first.
  // The question is the box before the last, the last being the report of success.
  EXPECT_EQ(boxes.shown()[boxes.shown().size() - 2].message,
            QStringLiteral("90바이트 미만은 SMS로 전송하시면 금액이 저렴합니다. 확실히 MMS로 전송하겠습니까 ?"));
}

TEST_F(MSoftTest, AReplyOfZeroOrADeadServerFailsTheSend) {
  makeScreen<MSoftLink>(4);
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"));
  QJsonObject script = replies();
  // Login and balance go on answering, so the refusal of the send is the only failure and its box
  // is the last one shown.
  script[QStringLiteral("/sendmsg/SendMsg_Proc.asp")] = QStringLiteral("0");
  peer.setReplies(script);
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("******** 전송실패: 알수없는 오류 (0)"));
  peer.stop();
  EXPECT_FALSE(screen->Send());
  // The send's failure, then the balance that could not be read.
  ASSERT_GE(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[boxes.shown().size() - 2].message, QStringLiteral("******** 전송실패: 서버접속불능 *************"));
  EXPECT_EQ(lastShown(), QStringLiteral("현재 잔액조액가 안됩니다. 잠시후에 다시 시도하십시오"));
}

// A provider that does not answer leaves the program alive (the wait window
// is up, timers run) and can be stopped; a send stopped after its request
// went out may have reached the provider: it is reported as unknown, with
// the advice to check before sending again, not as failed.
TEST_F(MSoftTest, ASlowProviderCanBeStoppedAndItsSendIsUnknownNotFailed) {
  makeScreen<MSoftLink>(4);
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"));
  QJsonObject script = replies();
  // The reply comes after 5 seconds, well behind the stop at about half a second.
  script[QStringLiteral("/sendmsg/SendMsg_Proc.asp")] = QJsonObject{{"delay", 5}, {"reply", "1"}};
  peer.setReplies(script);
  peer.forget();
  QElapsedTimer clock;
  clock.start();
  {
    // Kept to an inner scope, so the former waiter is back before the checks that follow.
    WaitWindowStopper stopper;
    EXPECT_FALSE(screen->Send());
    EXPECT_EQ(stopper.stops(), 1);
    // Ticks are counted from a timer, so reaching five proves that the event loop ran while the
    // post was waiting.
    EXPECT_GE(stopper.ticksWhileUp(), 5);
  }
  EXPECT_LT(clock.elapsed(), 4000);  // not the provider's 5 seconds
  // A stopped post must not be repeated by itself; the recipient might get the message twice.
  EXPECT_EQ(requestsTo(QStringLiteral("/sendmsg/SendMsg_Proc.asp")).size(), 1);
  QStringList told;
  // Every box is searched, not just the last, because another message can follow the one about the
  // send.
  for (const auto& shown : boxes.shown()) told << shown.message;
  EXPECT_TRUE(told.contains(smsUnknownResultMessage())) << told.join(u'|').toStdString();
  EXPECT_FALSE(told.join(u'|').contains(QStringLiteral("전송실패")));
}

// The time-out of a send's post after it went out whole reads as unknown;
// a login's, or a post that reached no one, as the failure reply.
TEST_F(MSoftTest, ATimeOutAfterThePostWentOutIsUnknown) {
  // Calls the two post functions directly, without a screen. The server answers after 3 seconds
  // and the limit is 500 ms, so the request has arrived but its reply comes too late.
  QJsonObject script = replies();
  script[QStringLiteral("/sendmsg/SendMsg_Proc.asp")] = QJsonObject{{"delay", 3}, {"reply", "1"}};
  peer.setReplies(script);
  SmsWebForm form;
  form.add("sRecv", QStringLiteral("01012345678"));
  const QString path = QStringLiteral("/sendmsg/SendMsg_Proc.asp");
  const auto timeout = std::chrono::milliseconds(500);
  // The fourth argument is the text returned when no reply could be read. It comes back for a late
  // answer as well, so a caller has to look at unknown before judging the text.
  const SmsSendReply late = smsWebSendPost(peer.site(), path, form, QStringLiteral("-7"), timeout);
  EXPECT_TRUE(late.unknown);
  EXPECT_EQ(late.text, u"-7");
  // The plain post has no such flag: the same delay simply gives the failure text, which suits
  // requests that can be repeated without harm.
  EXPECT_EQ(smsWebPost(peer.site(), path, form, QStringLiteral("3"), timeout), u"3");
  peer.stop();
  const SmsSendReply unreached = smsWebSendPost(peer.site(), path, form, QStringLiteral("-7"), timeout);
  // With the server stopped nothing was delivered, so this is a certain failure and the message
  // may be sent again.
  EXPECT_FALSE(unreached.unknown);
  EXPECT_EQ(unreached.text, u"-7");
}

// The order matters: the picture is uploaded and checked first, and only then is the message
// posted with the name it was stored under.
TEST_F(MSoftTest, AnMmsPictureGoesByFtpInActiveModeIntoTheLoginFolder) {
  const QString ftpRoot = root() + QStringLiteral("/ftp");
  ASSERT_TRUE(QDir().mkpath(ftpRoot));
  // A separate helper process serves ftpRoot and refuses passive transfers, so an upload that
  // succeeds must have used active mode.
  LoopbackPeer ftp(kFtpPeer, {ftpRoot, QStringLiteral("ijujrqm"), QStringLiteral("upl5867"), QStringLiteral("--active-only")});
  // Without a port the helper didn't start, and the rest would fail for the wrong reason.
  ASSERT_GT(ftp.port(), 0);
  makeScreen<MSoftLink>(4, QStringLiteral("MSoftFtpPort=%1\r\n").arg(ftp.port()));
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("사진입니다"));
  // The folder's name has a dot of its own. The extension must come from the file name, so the
  // stored name ends in .jpg and not in something cut out of the path.
  const QString picture = writePicture(root() + QStringLiteral("/my.pics/photo.jpg"));
  // No kind is chosen here: attaching a picture is enough to make the message an MMS.
  screen->AttachPicture(picture);
  screen->titleEdit()->setText(QStringLiteral("사진"));
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  EXPECT_TRUE(screen->Send());
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_EQ(lastShown(), u"MMS 전송을 완료하였습니다");

  const auto sent = requestsTo(QStringLiteral("/sendmsg/SendMMS_Proc.asp"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(keysOf(sent[0]), u"sid spw sTitle sRecv sSend sContent sFile");
  // "test", the time and the file's own extension.
  const QString stored = QString::fromLatin1(sent[0].value("sFile"));
  const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("^test(\\d{12})\\.jpg$")).match(stored);
  ASSERT_TRUE(name.hasMatch()) << stored.toStdString();
  // The name carries a two-digit year, so "20" is put in front before it is read as a full date.
  const QDateTime when = QDateTime::fromString(QStringLiteral("20") + name.captured(1), QStringLiteral("yyyyMMddHHmmss"));
  // The name holds whole seconds, so the lower limit drops its milliseconds; otherwise a name made
  // within that same second could seem to lie before it.
  EXPECT_TRUE(when >= before.addMSecs(-before.time().msec()) && when <= after) << stored.toStdString();
  // Equal bytes show a binary transfer, and the place shows that the file went straight into the
  // login folder.
  EXPECT_EQ(bytesOf(ftpRoot + u'/' + stored), bytesOf(picture));

  // A server that holds less than was sent fails the send as surely as no
  // server at all.
  LoopbackPeer truncating(kFtpPeer, {ftpRoot, QStringLiteral("ijujrqm"), QStringLiteral("upl5867"),
                                     QStringLiteral("--active-only"), QStringLiteral("--truncate")});
  // The new screen reads the port of the second server from the settings, so it must be made after
  // that server has started.
  makeScreen<MSoftLink>(4, QStringLiteral("MSoftFtpPort=%1\r\n").arg(truncating.port()));
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("사진입니다"));
  screen->AttachPicture(picture);
  screen->titleEdit()->setText(QStringLiteral("사진"));
  peer.forget();
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("******** 전송실패: 사진첨부 전송실패 *************"));
  // The message isn't posted when its picture is incomplete, or the recipient would be sent a
  // broken one.
  EXPECT_TRUE(requestsTo(QStringLiteral("/sendmsg/SendMMS_Proc.asp")).isEmpty());

  // Without the FTP server the send reports the picture, and why it did not go.
  makeScreen<MSoftLink>(4, QStringLiteral("MSoftFtpPort=1\r\n"));
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("사진입니다"));
  screen->AttachPicture(picture);
  screen->titleEdit()->setText(QStringLiteral("사진"));
  peer.forget();
  EXPECT_FALSE(screen->Send());
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("******** 전송실패: 사진첨부 전송실패 *************\r\r"
                                                    "웹서버(127.0.0.1:1)에 파일을 보낼 수 없습니다")))
      << lastShown().toStdString();
  EXPECT_TRUE(requestsTo(QStringLiteral("/sendmsg/SendMMS_Proc.asp")).isEmpty());
}

// Runs in two halves on one screen: first no price is known and nothing may be posted, then prices
// arrive and three posts get three different replies.
TEST_F(MSoftTest, AGroupNeedsPricesItCanPayAndCountsAReplyOfZeroAsFailed) {
  peer.setReplies({{QStringLiteral("/member/Login_proc.asp"), QStringLiteral("1")},
                   {QStringLiteral("/member/CashCheck_proc.asp"), QStringLiteral("1000")},
                   {QStringLiteral("/member/price_proc.asp"), QStringLiteral("0|0|0")},
                   {QStringLiteral("/sendmsg/SendMsg_Proc.asp"), QJsonArray{QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("9")}}});
  makeScreen<MSoftLink>(4);
  showGroup(3, QStringLiteral("안내"));
  EXPECT_EQ(screen->balanceLabel(2)->text(), QString());  // no price: no count, and no division
  // The group is measured against the affordable count before the first post. With prices of 0
  // that count is 0, fewer than 3, so the user is told and the whole group stays back.
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("단체발송 3건을 보내기에 잔액이 부족합니다\r\rSMS 가능건수 :         0\r\r"
                                        "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"));
  EXPECT_TRUE(requestsTo(QStringLiteral("/sendmsg/SendMsg_Proc.asp")).isEmpty());

  peer.setReplies({{QStringLiteral("/member/CashCheck_proc.asp"), QStringLiteral("1000")},
                   {QStringLiteral("/member/price_proc.asp"), QStringLiteral("15|40|200")},
                   {QStringLiteral("/sendmsg/SendMsg_Proc.asp"), QJsonArray{QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("9")}}});
  // Reads balance and prices again. At 15 each, 1000 pays for 66 messages, enough for the three.
  screen->ShowBalance();
  // One refusal makes the result false although the others went: 7 and 9 count as accepted, 0 as
  // failed, hence 2 done and 1 error.
  EXPECT_FALSE(screen->Send());
  // M-Soft gets one post per recipient, and the refusal of the second doesn't keep the third from
  // being sent.
  EXPECT_EQ(requestsTo(QStringLiteral("/sendmsg/SendMsg_Proc.asp")).size(), 3);
  EXPECT_EQ(lastShown(),
            QStringLiteral("단체발송을 완료하였습니다 ( 2 )\r\r1개의 자료가 전송시에 오류가 발생하였습니다\r"
                           "성공여부는 [전송결과조회]에서 확인이 가능합니다"));
}

// --- Munjane --------------------------------------------------------------------------

class MunjaneTest : public WebLinkTest {
 protected:
  QJsonObject replies() const override {
    // The replies are fields separated by bars, the first a code with 1 for success. The login's
    // second field is the client ID, and the upload's is the name under which the picture was
    // stored.
    return {{QStringLiteral("/csmember/Login_proc.asp"), QStringLiteral("1|cid-7")},
            {QStringLiteral("/csmember/CashCheck_proc.asp"), QStringLiteral("1|100000.00|18.00|45.00|200.00|0")},
            {QStringLiteral("/csmember/SendMsg_Proc.asp"), QStringLiteral("1|OK|0")},
            {QStringLiteral("/csmember/SendGroupMsg_Proc.asp"), QStringLiteral("1|0|0")},
            {QStringLiteral("/csmember/csUpload.asp"), QStringLiteral("1|up_0001.jpg")}};
  }
};

// First the good replies and the figures drawn from them, then a table of login replies, each with
// its own text.
TEST_F(MunjaneTest, TheLoginReplyGivesTheClientIdOrItsFailure) {
  makeScreen<MunjaneLink>(5);
  showFor(QStringLiteral("010-1234-5678"), QString());
  EXPECT_EQ(screen->balanceLabel(0)->text(), u"100,000");
  // The labels drop the decimals, while the balance box keeps 18.00. The counts are rounded down:
  // 100000 / 18 is 5555.5 and shows as 5,555.
  EXPECT_EQ(screen->balanceLabel(1)->text(), u"18");
  EXPECT_EQ(screen->balanceLabel(2)->text(), u"5,555");
  screen->ShowBalance();
  EXPECT_EQ(lastShown(), QStringLiteral("사용 가능한 금액 : 100,000\r\r   SMS 단가(가능건수) : 18.00 (5,555)\r\r"
                                        "   LMS 단가(가능건수) : 45.00 (2,222)\r\r   MMS 단가(가능건수) : 200.00 (500)"));

  const struct {
    const char* reply;  // nullptr: the server is down
    const char* told;
  } logins[] = {
      {"1|abc", "\r로그인에 성공하였습니다.\r\r"},
      {"OK", "***** 로그인(0) 반환값 오류 <OK> *********"},
      {"2|", "***** 로그인(1) 아이디 또는 비밀번호를 다시 확인하세요 *********"},
      {"3|x", "***** 로그인(2) 일시정지회원 *********"},
      {"9|x", "***** 로그인(3) 시스템오류 *********"},
      {"5|x", "***** 로그인(9) 로그인을 실패하였습니다 **********"},
      {nullptr, "***** 로그인(0) 반환값 오류 <> *********"},
  };
  for (const auto& c : logins) {
    SCOPED_TRACE(c.reply ? c.reply : "down");
    if (c.reply)
      peer.setReplies({{QStringLiteral("/csmember/Login_proc.asp"), QString::fromUtf8(c.reply)}});
    else
      peer.stop();
    // True for the reply whose code is 1, and even that success shows a box here.
    EXPECT_EQ(screen->Login(), c.reply && c.reply[0] == '1');
    EXPECT_TRUE(lastShown().startsWith(QString::fromUtf8(c.told)));
  }
  EXPECT_EQ(screen->accountBox()->title(), u" 전송정보 / office5");
}

// The place of cid depends on the kind: before the recipient for an SMS, after the sender for an
// LMS.
TEST_F(MunjaneTest, EachKindPostsItsPairsAndTheReservationAsFourteenDigits) {
  const struct {
    const char* name;
    SmsKind kind;
    bool reserved;
    QString title;
    QString text;
    const char* keys;
    QList<QPair<QByteArray, QByteArray>> values;
    const char* told;
  } cases[] = {
      {"an immediate SMS", SmsKind::Sms, false, QString(), QStringLiteral("안내"),
       "sid spw cid sRecv sSend sKind sContent", {{"cid", "cid-7"}, {"sKind", "SMS"}, {"sContent", "%be%c8%b3%bb"}},
       "SMS 전송을 완료하였습니다"},
      {"a reserved SMS", SmsKind::Sms, true, QString(), QStringLiteral("안내"),
       "sid spw cid sRecv sSend dSendDate sKind sContent", {{"dSendDate", "20990507090500"}}, "SMS 전송을 완료하였습니다"},
      {"an LMS titled by its first two lines", SmsKind::Mms, false, QString(),
       QStringLiteral(" 첫째 \r\n 둘째 \r\n") + QString(90, u'x'), "sid spw sRecv sSend cid sKind sTitle sContent",
       {{"sKind", "LMS"}, {"sTitle", "%c3%b9%c2%b0%b5%d1%c2%b0%0a"}}, "LMS 전송을 완료하였습니다"},
      {"a long automatic title cut to 36 bytes between two characters", SmsKind::Mms, false, QString(),
       QStringLiteral("A") + QString(30, u'가') + QStringLiteral("\r\n") + QString(10, u'나') + QStringLiteral("\r\n") +
           QString(90, u'x'),
       "sid spw sRecv sSend cid sKind sTitle sContent",
       {{"sKind", "LMS"}, {"sTitle", "A" + QByteArray("%b0%a1").repeated(17) + "%0a"}}, "LMS 전송을 완료하였습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeScreen<MunjaneLink>(5);
    showFor(QStringLiteral("010-1234-5678"), c.text);
    setMessage(c.kind, c.title, c.reserved);
    // The login made by showing the screen is dropped, so the one counted below belongs to the
    // send.
    peer.forget();
    EXPECT_TRUE(screen->Send());
    // Every send logs in first.
    EXPECT_EQ(peer.paths(), (QStringList{QStringLiteral("/csmember/Login_proc.asp"), QStringLiteral("/csmember/SendMsg_Proc.asp"),
                                         QStringLiteral("/csmember/CashCheck_proc.asp")}));
    expectPosted(QStringLiteral("/csmember/SendMsg_Proc.asp"), c.keys, c.values);
    EXPECT_EQ(lastShown(), QString::fromUtf8(c.told));
  }

  // Refusals and a dead server.
  const struct {
    const char* reply;  // nullptr: the server is down
    const char* told;
  } failures[] = {
      {"-3|x|0", "******** 전송실패(-3) 보유캐쉬 모자름 ****************"},
      {"-10|광고|0", "******** 전송실패(-10) 금지어필터링 : <광고> ***********"},
      {"-15|점검중|0", "******** 기타전송실패(-15) 점검중 ****************"},
      {"no bar", "******** 기타전송실패(-23)  ****************"},
      {nullptr, "******** 기타전송실패(-21) 접속오류 ****************"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.reply ? c.reply : "down");
    if (c.reply) {
      QJsonObject script = replies();
      script[QStringLiteral("/csmember/SendMsg_Proc.asp")] = QString::fromUtf8(c.reply);
      peer.setReplies(script);
    } else {
      // The login and the balance answer; only the send's page is gone.
      QJsonObject script = replies();
      script.remove(QStringLiteral("/csmember/SendMsg_Proc.asp"));
      peer.setReplies(script);
    }
    // The screen is the one left by the last case above, which had chosen Mms, so kind and text
    // are set again for every failure.
    screen->kindButton(SmsKind::Sms)->setChecked(true);
    screen->messagePane()->setText(QStringLiteral("안내"));
    EXPECT_FALSE(screen->Send());
    EXPECT_EQ(lastShown(), QString::fromUtf8(c.told));
  }
}

// The upload comes first, and the name the provider returns, not the local one, goes into sFile of
// the message.
TEST_F(MunjaneTest, APictureInAHangulFolderIsUploadedAsACopyWithAPlainName) {
  makeScreen<MunjaneLink>(5);
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("사진"));
  const QString picture = writePicture(root() + QStringLiteral("/사진 모음/가족.jpg"));
  screen->AttachPicture(picture);
  screen->titleEdit()->setText(QStringLiteral("가족사진"));
  peer.forget();
  // The file name sent is 15 digits with the old extension, so no Hangul has to be put in the
  // multipart header.
  EXPECT_TRUE(screen->Send());
  EXPECT_EQ(lastShown(), u"MMS 전송을 완료하였습니다");

  const auto uploads = requestsTo(QStringLiteral("/csmember/csUpload.asp"));
  ASSERT_EQ(uploads.size(), 1);
  const QString type = uploads[0].headers.value(QStringLiteral("content-type"));
  ASSERT_TRUE(type.startsWith(QStringLiteral("multipart/form-data; boundary="))) << type.toStdString();
  const QByteArray body = uploads[0].body;
  // The part's header is matched exactly, with its line breaks and the empty line before the data;
  // a change in any of them could make the part unreadable to the server.
  const QRegularExpression disposition(
      QStringLiteral("Content-Disposition: form-data; name=\"FILE\"; filename=\"(\\d{15})\\.jpg\"\r\n"
                     "Content-Type: application/unknown\r\n\r\n"));
  // Latin-1 turns every byte into one character, so the picture's binary data can't disturb the
  // search.
  const QRegularExpressionMatch match = disposition.match(QString::fromLatin1(body));
  ASSERT_TRUE(match.hasMatch()) << body.left(300).toStdString();
  // The picture arrives whole and unchanged inside the body.
  EXPECT_TRUE(body.contains(bytesOf(picture)));
  // The copy was only for the upload.
  EXPECT_TRUE(QDir(home() + QStringLiteral("DOC")).entryList(QDir::Files).isEmpty());

  const auto sent = requestsTo(QStringLiteral("/csmember/SendMsg_Proc.asp"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(keysOf(sent[0]), u"sid spw sRecv sSend cid sFile sKind sTitle sContent");
  EXPECT_EQ(sent[0].value("sFile"), QByteArray("up_0001.jpg"));

  // A picture the provider does not take stops the send.
  QJsonObject script = replies();
  // The refusal is told as -22, the program's own number for a failed upload; the provider's text
  // isn't shown.
  script[QStringLiteral("/csmember/csUpload.asp")] = QStringLiteral("2|용량초과");
  peer.setReplies(script);
  peer.forget();
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("******** 기타전송실패(-22) 사진첨부오류 ****************"));
  // With no stored name there is nothing for sFile to refer to, so the message itself isn't
  // posted.
  EXPECT_TRUE(requestsTo(QStringLiteral("/csmember/SendMsg_Proc.asp")).isEmpty());
}

TEST_F(MunjaneTest, AGroupGoesInBatchesOf500AndEveryFailedBatchIsNamed) {
  // The headline counts what the provider accepted, and says so when nothing went.
  const auto done = [](int accepted) { return QStringLiteral("단체발송을 완료하였습니다 ( %1 )\r\r").arg(accepted); };
  // The closing line shared by the three summaries below.
  const QString where = QStringLiteral("성공여부는 [전송결과조회]에서 확인이 가능합니다");
  const struct {
    const char* name;
    QJsonValue replies;  // null: the batch page is gone
    bool ok;
    QString told;
  } cases[] = {
      {"all taken", QJsonArray{QStringLiteral("1|499|a"), QStringLiteral("1|500|b"), QStringLiteral("1|203|c")}, true,
       done(1202) + QStringLiteral("1202개의 자료가 전송되었습니다\r") + where},
      {"two refused", QJsonArray{QStringLiteral("1|500|a"), QStringLiteral("-3|잔액부족|0"), QStringLiteral("-9|x|0")}, false,
       QStringLiteral("2번째 묶음(500건): ******** 전송실패(-3) 보유캐쉬 모자름 ****************\r"
                      "3번째 묶음(203건): ******** 전송실패(-9) 시스템오류 ****************\r\r") +
           done(500) + QStringLiteral("500개의 자료가 전송되었습니다\r") + where},
      {"no answer", QJsonValue(), false,
       QStringLiteral("1번째 묶음(500건): ******** 기타전송실패(-21) 접속오류 ****************\r"
                      "2번째 묶음(500건): ******** 기타전송실패(-21) 접속오류 ****************\r"
                      "3번째 묶음(203건): ******** 기타전송실패(-21) 접속오류 ****************\r\r") +
           QStringLiteral("단체발송된 문자가 없습니다 (전송된 문자 0건)\r\r0개의 자료가 전송되었습니다\r") + where},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject script = replies();
    // A null value stands for a page that isn't there, which the link reports as no connection.
    if (c.replies.isNull())
      script.remove(QStringLiteral("/csmember/SendGroupMsg_Proc.asp"));
    else
      script[QStringLiteral("/csmember/SendGroupMsg_Proc.asp")] = c.replies;
    peer.setReplies(script);
    makeScreen<MunjaneLink>(5);
    // 1203 numbers make two full batches and a rest of 203.
    showGroup(1203, QStringLiteral(".NAME 안내"));
    peer.forget();
    EXPECT_EQ(screen->Send(), c.ok);
    const auto batches = requestsTo(QStringLiteral("/csmember/SendGroupMsg_Proc.asp"));
    ASSERT_EQ(batches.size(), 3);
    QList<qsizetype> sizes;
    // The numbers are joined by an encoded bar, %7c, and hold no other percent sign, so splitting
    // at % gives one piece per number.
    for (const auto& batch : batches) sizes << batch.value("sRecv").split('%').size();
    EXPECT_EQ(sizes, (QList<qsizetype>{500, 500, 203}));
    EXPECT_EQ(keysOf(batches[0]), u"sid spw sRecv sSend cid sKind sContent");
    // The third batch starts at index 1000, so no number was skipped or repeated between batches.
    EXPECT_TRUE(batches[2].value("sRecv").startsWith("010-0000-1000%7c010-0000-1001%7c"));
    // One message for the whole batch: its tokens stay.
    EXPECT_EQ(batches[0].value("sContent"), QByteArray(".NAME+%be%c8%b3%bb"));
    EXPECT_EQ(lastShown(), c.told);
  }
}

// A batch stopped while the provider was silent is counted apart: it may
// have gone, and the summary says to check before sending it again.
TEST_F(MunjaneTest, ABatchWithoutAnAnswerIsCountedAsUnknown) {
  QJsonObject script = replies();
  // The first batch would be taken, but its answer comes after 5 seconds; the other two answer at
  // once.
  script[QStringLiteral("/csmember/SendGroupMsg_Proc.asp")] =
      QJsonArray{QJsonObject{{"delay", 5}, {"reply", "1|500|a"}}, QStringLiteral("1|500|b"), QStringLiteral("1|203|c")};
  peer.setReplies(script);
  makeScreen<MunjaneLink>(5);
  showGroup(1203, QStringLiteral("안내"));
  {
    WaitWindowStopper stopper;
    // False because one batch is uncertain, although none was refused.
    EXPECT_FALSE(screen->Send());
    EXPECT_EQ(stopper.stops(), 1);
  }
  // Stopping ends the wait for one batch and not the whole send; the other two still go.
  EXPECT_EQ(requestsTo(QStringLiteral("/csmember/SendGroupMsg_Proc.asp")).size(), 3);
  // 500 + 203 = 703 are known to be accepted. The 500 of the stopped batch appear on a line of
  // their own and count neither as sent nor as failed.
  EXPECT_EQ(lastShown(), QStringLiteral("단체발송을 완료하였습니다 ( 703 )\r\r703개의 자료가 전송되었습니다\r"
                                        "500개의 자료는 요청을 보냈으나 응답이 없어 전송여부를 알 수 없습니다\r"
                                        "다시 보내기 전에 [전송결과조회]에서 전송여부를 먼저 확인하십시오\r"
                                        "성공여부는 [전송결과조회]에서 확인이 가능합니다"));
}

TEST_F(MunjaneTest, WithoutTheProvidersAddressItSaysSoAndPostsNothing) {
  makeScreen<MunjaneLink>(5);
  // Written after the screen was made, so the link has to look up the site when it connects rather
  // than keep the one it started with.
  writeSettings(QStringLiteral("[SMS]\r\nSMS=5\r\nUser5ID=office5\r\nMunjaneSite=\r\n"));
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"));
  EXPECT_FALSE(screen->Send());
  // Nothing was forgotten before this, so it covers the login on showing the screen as well as the
  // send.
  EXPECT_TRUE(peer.requests().isEmpty());
  ASSERT_FALSE(boxes.shown().isEmpty());
  for (const auto& box : boxes.shown())
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("문자네2012의 인터넷 주소가 설정되어 있지 않아 연결하지 않았습니다.")))
        << box.message.toStdString();
}

// --- The provider pages --------------------------------------------------------------

// A provider's site whose certificate fails: the login says what failed of
// it under the provider's own failure line, where the box shows it whole,
// and the account never reaches the site.
TEST_F(WebLinkTest, ALoginToASiteWhoseCertificateFailsNamesTheProblem) {
  // The second argument gives the server the failing certificate. Its record of requests is the
  // proof that no account data was sent.
  const LoopbackFormHost untrusted({}, true);
  const struct {
    SmsSite site;
    const char* told;
  } providers[] = {{SmsSite::MSoft, "***** 로그인: 서버접속불능 *********\r"},
                   {SmsSite::Munjane, "***** 로그인(0) 반환값 오류 <> *********\r"}};
  for (const auto& provider : providers) {
    SCOPED_TRACE(provider.told);
    if (provider.site == SmsSite::MSoft)
      makeScreen<MSoftLink>(4);
    else
      makeScreen<MunjaneLink>(5);
    // Set after makeScreen, which had written the address of the ordinary server.
    SmsSettings().setSite(provider.site, untrusted.site());
    EXPECT_FALSE(screen->Login());
    EXPECT_TRUE(lastShown().startsWith(QString::fromUtf8(provider.told))) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains(QStringLiteral("서버 인증서를 신뢰할 수 없습니다"))) << lastShown().toStdString();
  }
  // The connection is given up while it is being set up, before a request with ID and password is
  // written to it.
  EXPECT_TRUE(untrusted.requests().isEmpty());
}

TEST_F(WebLinkTest, ThePageCommandsOpenTheProvidersPagesWithTheAccountEncoded) {
  // The client ID contains & and a blank, so a page address that left it unencoded would be cut
  // short or broken.
  peer.setReplies({{QStringLiteral("/member/Login_proc.asp"), QStringLiteral("1")},
                   {QStringLiteral("/csmember/Login_proc.asp"), QStringLiteral("1|c&d 7")}});
  const struct {
    int provider;
    SmsCommand command;
    const char* page;  // after the site
  } cases[] = {
      {4, SmsCommand::Payment, "/payment/pay1.asp?sId=office4"},
      {4, SmsCommand::Result, "/user/login.asp?sId=office4&spw=pw%264"},
      {4, SmsCommand::Manage, "/user/login.asp?sId=office4&spw=pw%264"},
      {5, SmsCommand::Payment, "/order/orderSel.asp?sId=office5&sPw=pw%265&cid=c%26d+7"},
      {5, SmsCommand::Result, "/mypage/m_sendList.asp?sId=office5&sPw=pw%265&cid=c%26d+7"},
      {5, SmsCommand::Manage, "/mypage/m_resvList.asp?sId=office5&sPw=pw%265&cid=c%26d+7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // A new catcher for each case, so the count of one address below belongs to that command
    // alone.
    UrlCatcher catcher;
    if (c.provider == 4)
      makeScreen<MSoftLink>(4);
    else
      makeScreen<MunjaneLink>(5);
    // The login on showing must come first, since provider 5's pages need the client ID from its
    // reply.
    showFor(QStringLiteral("010-1234-5678"), QString());
    screen->RunCommand(c.command);
    ASSERT_EQ(catcher.urls.size(), 1);
    // Compared encoded, because a decoded address would hide a missing escape. Small letters on
    // both sides make %2D and %2d equal.
    EXPECT_EQ(QString::fromLatin1(catcher.urls[0].toEncoded()).toLower(),
              (peer.site() + QString::fromLatin1(c.page)).toLower());
  }
}

// --- The counsellors through provider 5 -------------------------------------------------

TEST_F(MunjaneTest, TheCounsellorsGroupMessageGoesOutThroughProvider5) {
  // This fixture doesn't create the counsellors by itself, and the counsellor screen needs them
  // before it opens.
  createCounsellors();
  // The two extra keys supply the sender, as the request from the counsellor screen brings none of
  // its own.
  makeScreen<MunjaneLink>(5, QStringLiteral("OKTele=Y\r\nUserTele=02-555-0101\r\n"));
  QJsonObject script = replies();
  script[QStringLiteral("/csmember/SendGroupMsg_Proc.asp")] = QStringLiteral("1|2|0");
  peer.setReplies(script);
  // Declared before the counsellor screen, which holds a pointer to it, so it is destroyed after
  // that screen.
  SmsRouter router;
  router.registerScreen(QStringLiteral("5"), screen.get());
  TFormIKDriver counsellors;
  counsellors.setSmsHandover(&router);
  counsellors.show();

  QTest::mouseClick(counsellors.smsToAllButton(), Qt::LeftButton);
  ASSERT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->toEdit()->text(), u"단체발송(2)");
  EXPECT_EQ(screen->fromEdit()->text(), u"02-555-0101");
  screen->messagePane()->setText(QStringLiteral("회의는 3시입니다"));
  // Showing the screen has already logged in and read the balance; from here on the record holds
  // the send alone.
  peer.forget();
  ASSERT_TRUE(screen->Send());
  const auto batches = requestsTo(QStringLiteral("/csmember/SendGroupMsg_Proc.asp"));
  ASSERT_EQ(batches.size(), 1);
  // The group goes as a single post with both numbers in one value, joined by an encoded bar, and
  // the provider's reply of 2 is what the summary counts.
  EXPECT_EQ(batches[0].value("sRecv"), QByteArray("010-1111-2222%7c011-555-6666"));
  EXPECT_EQ(batches[0].value("sSend"), QByteArray("02-555-0101"));
  EXPECT_EQ(batches[0].value("cid"), QByteArray("cid-7"));
  // The landline of 104 is no mobile number: left out and counted.
  EXPECT_EQ(lastShown(), QStringLiteral("단체발송을 완료하였습니다 ( 2 )\r\r2개의 자료가 전송되었습니다\r"
                                        "1개의 자료는 휴대폰번호가 아니어서 발송에서 제외되었습니다\r"
                                        "성공여부는 [전송결과조회]에서 확인이 가능합니다"));
  counsellors.setSmsHandover(nullptr);
}

}  // namespace
