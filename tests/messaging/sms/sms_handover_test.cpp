// The SMS hand-over as the ledgers reach it: the router picks the screen of
// the provider chosen in the settings, with the default sender; the
// counsellor screen and the public-IP notifier hand their requests through
// it to a screen over a scripted link.
#include "tests/messaging/sms/scripted_link.h"
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_router.h"

#include "office/counsellors/counsellor_screen.h"
#include "foundation/edit/masked_edit.h"
#include "office/public_ip/public_ip_notifier.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/ini/ini_file.h"

#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Sends requests through an SmsRouter and checks that they reach the screen registered for the
// provider number in the settings, or are refused in the right words. SetUp hands the scripted
// link to the screen, keeps a raw pointer to it, and registers the screen under 5. Tests then read
// the screen's boxes to see what was filled in, and the link to see what was sent. Settings must
// be written before the router is called. The router is declared after the screen, so it is
// destroyed first, while the screen it points to still exists.
class SmsHandoverTest : public SmsFolderTest {
 protected:
  void SetUp() override {
    SmsFolderTest::SetUp();
    auto scripted = std::make_unique<ScriptedLink>(msoftScreenProfile());
    link = scripted.get();
    screen = std::make_unique<SmsSenderScreen>(std::move(scripted));
    router.registerScreen(QStringLiteral("5"), screen.get());
  }

  static TxSMS toOne() {
    TxSMS request;
    request.Mode = QStringLiteral("P");
    request.Name1 = QStringLiteral("홍길동");
    request.Phone1 = QStringLiteral("010-1234-5678");
    return request;
  }

  ScriptedMessageBoxes boxes{true};
  ScriptedLink* link = nullptr;
  std::unique_ptr<SmsSenderScreen> screen;
  SmsRouter router;
};

TEST_F(SmsHandoverTest, TheChosenProvidersScreenIsFilledAndTheOthersAreRefusedClearly) {
  const QString noProvider = QStringLiteral(
      "문자메시지 업체가 선택되어 있지 않습니다.\r\r{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 업체를 선택하세요.");
  const struct {
    const char* name;
    const char* sms;  // section SMS of SLUSER.INI; nullptr: no settings folder
    bool shown;
    QString message;
  } cases[] = {
      {"no settings folder", nullptr, false, noProvider},
      {"no key: provider 5", "[SMS]\r\nOKTele=N\r\n", true, {}},
      {"provider 5", "[SMS]\r\nSMS=5\r\n", true, {}},
      {"a provider without a screen", "[SMS]\r\nSMS=3\r\n", false,
       QStringLiteral("선택한 문자메시지 업체(3번)의 전송화면을 이 프로그램에서 사용할 수 없습니다.\r\r"
                      "{ 부가서비스-문자메시지 회원가입 및 이용안내 }에서 다른 업체를 선택하세요.")},
      {"no such provider", "[SMS]\r\nSMS=9\r\n", false, noProvider},
  };
  // The cases share one screen and one list of boxes, so each pass hides the screen, empties the
  // settings folder and takes its own box count before it calls the router.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen->hide();
    // Removing the folder keeps one case's SLUSER.INI from deciding the next. The first case stops
    // here, with no folder at all; the others have theirs written again on the next line.
    QDir(home() + QStringLiteral("LOG")).removeRecursively();
    if (c.sms) writeSettings(QString::fromUtf8(c.sms));
    const qsizetype before = boxes.shown().size();
    EXPECT_EQ(router.SmsPrepare(toOne()), c.shown);
    EXPECT_EQ(screen->isVisible(), c.shown);
    EXPECT_EQ(router.SmsShowProvider(), c.shown);
    if (c.shown) {
      EXPECT_EQ(screen->toEdit()->text(), u"010-1234-5678");
      EXPECT_EQ(screen->ProviderNo(), u"5");
    } else {
      // The two refused calls above, SmsPrepare and SmsShowProvider, together add exactly one box.
      // The assertion also guards the call of last() below, which needs a list that isn't empty.
      ASSERT_EQ(boxes.shown().size(), before + 1);
      EXPECT_EQ(boxes.shown().last().message, c.message);
      // A request sent at once is refused without a word.
      TxSMS atOnce = toOne();
      atOnce.SendNow = true;
      EXPECT_FALSE(router.SmsPrepare(atOnce));
      EXPECT_EQ(boxes.shown().size(), before + 1);
      // A background task's request hears why, in its report.
      QStringList reported;
      atOnce.UnattendedReport = [&reported](const QString& text) { reported << text; };
      EXPECT_FALSE(router.SmsPrepare(atOnce));
      // The report arrives once and carries the same text the user would have read in the box,
      // while the box count stays where it was.
      EXPECT_EQ(reported, QStringList{c.message});
      EXPECT_EQ(boxes.shown().size(), before + 1);
    }
  }
}

// The stored number steps in when the request's sender is blank and OKTele is Y. Two spaces count
// as blank, a missing UserTele comes out as "0", and a sender given in the request wins under
// either setting.
TEST_F(SmsHandoverTest, ABlankSenderTakesTheStoredNumberOnlyWhenItIsToBeUsed) {
  const struct {
    const char* settings;
    const char* sender;
    const char* shown;
  } cases[] = {
      {"[SMS]\r\nOKTele=Y\r\nUserTele=02-555-0101\r\n", "", "02-555-0101"},
      {"[SMS]\r\nOKTele=Y\r\nUserTele=02-555-0101\r\n", "  ", "02-555-0101"},
      {"[SMS]\r\nOKTele=Y\r\n", "", "0"},
      {"[SMS]\r\nOKTele=N\r\nUserTele=02-555-0101\r\n", "", ""},
      {"[SMS]\r\nOKTele=Y\r\nUserTele=02-555-0101\r\n", "031-777-1234", "031-777-1234"},
      {"[SMS]\r\nOKTele=N\r\nUserTele=02-555-0101\r\n", "031-777-1234", "031-777-1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + "/" + c.sender);
    writeSettings(QString::fromUtf8(c.settings));
    TxSMS request = toOne();
    request.Sender = QString::fromUtf8(c.sender);
    ASSERT_TRUE(router.SmsPrepare(request));
    // The screen isn't cleared between cases. The fourth case follows one that left "0" in the box
    // and expects it empty, so a request replaces a standing sender even with a blank one.
    EXPECT_EQ(screen->fromEdit()->text(), QString::fromUtf8(c.shown));
  }
}

// Opened from the menu, without a request, the screen starts with the
// office's number where the settings say to use it; a sender standing in
// the box stays.
TEST_F(SmsHandoverTest, TheScreenOpenedWithoutARequestStartsWithTheOfficesNumber) {
  const struct {
    const char* settings;
    const char* standing;
    const char* shown;
  } cases[] = {
      {"[SMS]\r\nOKTele=Y\r\nUserTele=02-555-0101\r\n", "", "02-555-0101"},
      {"[SMS]\r\nOKTele=N\r\nUserTele=02-555-0101\r\n", "", ""},
      {"[SMS]\r\nOKTele=Y\r\nUserTele=02-555-0101\r\n", "031-777-1234", "031-777-1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + "/" + c.standing);
    writeSettings(QString::fromUtf8(c.settings));
    screen->hide();
    // Set in every case, blank ones too: the first case leaves 02-555-0101 in the box, and the
    // second could not expect an empty box if that number still stood there.
    screen->fromEdit()->setText(QString::fromUtf8(c.standing));
    ASSERT_TRUE(router.SmsShowProvider());
    EXPECT_EQ(screen->fromEdit()->text(), QString::fromUtf8(c.shown));
  }
}

// --- The counsellor screen --------------------------------------------------------

class CounsellorSmsTest : public SmsHandoverTest {
 protected:
  void SetUp() override {
    SmsHandoverTest::SetUp();
    createCounsellors();
  }
};

// The table behind the screen holds a counsellor who is left out of group messages, so the group
// counts 2 although the grid shows more rows. The second row, picked later, is that counsellor.
TEST_F(CounsellorSmsTest, TheCounsellorsReachTheSenderOneOrAllAndGetTheirMessages) {
  TFormIKDriver counsellors;
  counsellors.setSmsHandover(&router);
  counsellors.show();
  // Collecting the group must leave the user's place in the table alone; the record number is
  // compared again after the click.
  const qint64 shown = counsellors.table().recNo();

  QTest::mouseClick(counsellors.smsToAllButton(), Qt::LeftButton);
  ASSERT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->toEdit()->text(), u"단체발송(2)");
  EXPECT_EQ(screen->recipientList()->model()->index(1, 0).data().toString(),
            QStringLiteral("     2)  011-555-6666    이영희    "));
  EXPECT_EQ(counsellors.table().recNo(), shown);

  screen->messagePane()->setText(QStringLiteral(".NAME 상담원님, 회의는 3시입니다"));
  screen->fromEdit()->setText(QStringLiteral("02-555-0101"));
  ASSERT_TRUE(screen->Send());
  // Over this link a group goes out as one message per recipient, which is why .NAME can be
  // replaced by each one's own name.
  ASSERT_EQ(link->messages.size(), 2);
  EXPECT_EQ(link->messages[0].text, u"홍길동 상담원님, 회의는 3시입니다");
  EXPECT_EQ(link->addressees[1].phone, u"011-555-6666");

  // One counsellor, even one left out of group messages.
  counsellors.grid()->selectRow(1);
  QTest::mouseClick(counsellors.smsToOneButton(), Qt::LeftButton);
  EXPECT_EQ(screen->toEdit()->text(), u"010-3333-4444");
  EXPECT_EQ(screen->Recipients().entry(0).Name.trimmed(), u"김철수");
  counsellors.setSmsHandover(nullptr);
}

TEST_F(CounsellorSmsTest, FromAModalScreenTheSenderStandsAboveItUntilClosedButABackgroundNoticeDoesNot) {
  TFormIKDriver counsellors;
  counsellors.setSmsHandover(&router);
  bool senderOnTop = false;
  bool noticeSent = false;
  const QWidget* modalDuringNotice = nullptr;
  // Queued before exec() but run inside its event loop, when the counsellor screen is already
  // modal. The click has to happen there, because the sender's place above a modal screen is what
  // is tested.
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(counsellors.smsToOneButton(), Qt::LeftButton);
    senderOnTop = QApplication::activeModalWidget() == screen.get();
    // Closing the sender makes the counsellor screen the active modal widget again, the state in
    // which the notice has to find it.
    screen->close();
    // A background task's notice meanwhile shows the sender without
    // shutting the user out of the screen they work in.
    TxSMS notice = toOne();
    notice.Message = QStringLiteral("부재중 전화");
    notice.SendNow = true;
    notice.Sender = QStringLiteral("02-555-0101");
    // An empty function is enough: that a report is set, not what it does, marks the request as
    // one nobody is waiting at.
    notice.UnattendedReport = [](const QString&) {};
    noticeSent = router.SmsPrepare(notice);
    modalDuringNotice = QApplication::activeModalWidget();
    screen->close();
    // Ends the exec() below; without it the test would never return.
    counsellors.close();
  });
  counsellors.exec();
  EXPECT_TRUE(senderOnTop);
  EXPECT_TRUE(noticeSent);
  EXPECT_EQ(modalDuringNotice, &counsellors);
  // Shown from the menu, it is an ordinary window again.
  ASSERT_TRUE(router.SmsPrepare(toOne()));
  // The same screen object was modal a moment ago, so its modality has to be put back when it is
  // next shown with no modal screen around.
  EXPECT_EQ(screen->windowModality(), Qt::NonModal);
  counsellors.setSmsHandover(nullptr);
}

// --- The public-IP notifier --------------------------------------------------------

TEST_F(SmsHandoverTest, ThePublicIpNoticeIsSentAtOnceAndCountsOnlyWhenItWentOut) {
  // Both ticks use one settings object and one fixed date, so the second shows that a notice that
  // failed is tried again the same day.
  PublicIpSettings settings = loadPublicIpSettings();
  settings.PHONE = QStringLiteral("010-9876-5432");
  settings.MSG = QStringLiteral("사무실 주소");
  const QDate today(2024, 5, 7);

  link->failingPhones = {QStringLiteral("010-9876-5432")};
  EXPECT_EQ(publicIpTick(settings, QStringLiteral("203.0.113.5"), today, &router), IpTick::NotHandedOver);
  // The address is stored only after a successful send. Had the failed tick stored it, the next
  // tick would find nothing new and the notice would be lost. Neither the object nor SLIP.INI may
  // hold it yet.
  EXPECT_EQ(settings.IP, u"xxx.xxx.xxx");
  EXPECT_EQ(ini::readValue(home() + QStringLiteral("LOG/SLIP.INI"), QStringLiteral("SET"), QStringLiteral("IP"), {}),
            QString());

  link->failingPhones.clear();
  EXPECT_EQ(publicIpTick(settings, QStringLiteral("203.0.113.5"), today, &router), IpTick::Notified);
  EXPECT_EQ(settings.IP, u"203.0.113.5");
  // The link records the refused attempt too, so the notice that went out is the second entry,
  // index 1. The text is the address, a line break and MSG; PHONE serves as both sender and
  // recipient.
  ASSERT_EQ(link->messages.size(), 2);
  EXPECT_EQ(link->messages[1].text, u"203.0.113.5\r\n사무실 주소");
  EXPECT_EQ(link->messages[1].sender, u"010-9876-5432");
  EXPECT_EQ(link->addressees[1].phone, u"010-9876-5432");
  EXPECT_TRUE(boxes.shown().isEmpty());
  // Neither the failure nor the success raised a box, and the quiet state must not outlast the
  // sends, or later messages to the user could be swallowed.
  EXPECT_FALSE(screen->Quiet());
}

}  // namespace
