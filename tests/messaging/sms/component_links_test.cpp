// The links of the component providers (Surem for providers 1 and 2,
// Namoonet for 3) on the sender screen, offscreen, over a scripted
// component that records every call: the phone parts, long SMS in paced
// pieces, the reservation forms, provider 2's keys and pages, the balance
// and its test before a group, the result messages, Namoonet's counted
// text and its refusal above 80 bytes, the per-key group message, and both
// screens on this build, where no component exists.
#include "tests/messaging/sms/scripted_components.h"
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/components/namoonet_link.h"
#include "messaging/sms/components/sms_phone_split.h"
#include "messaging/sms/components/surem_link.h"
#include "messaging/sms/components/surem_results.h"
#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/spreadsheet_list.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/text_routines.h"
#include "platform/secret/secret_store.h"
#include "foundation/settings/settings.h"
#include "tests/support/url_catcher.h"
#include "foundation/widgets/message_boxes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// SuremTest stores this text under both of its program ids; no expectation here reads it back.
const QString kRegistered = QStringLiteral("registered server class");

// Shared base for both providers. A derived fixture fills in registrations and passwords,
// makeScreen builds the screen over the chosen link, and showFor or showGroup fills it, which is
// also when the login runs. Scripted results therefore have to be set before the showing if the
// first login is to meet them.
class ComponentLinkTest : public SmsFolderTest {
 protected:
  // The settings are written first, so the link and screen are built with them in place. A null
  // used picks the link's default constructor, which gets no scripted component. On a second call
  // the new screen is built before the old one is destroyed.
  template <typename Link>
  void makeScreen(const QString& settings, vendor::SmsComponents* used) {
    writeSettings(settings);
    screen = std::make_unique<SmsSenderScreen>(used ? std::make_unique<Link>(*used) : std::make_unique<Link>());
  }

  // A failed ASSERT leaves just this helper, and the calling test runs on. Fill is expected to
  // succeed even where the login fails, so tests of failed logins can use it too.
  void showFor(const QString& phone, const QString& message, const char* providerNo) {
    TxSMS request;
    request.Mode = QStringLiteral("P");
    request.Name1 = QStringLiteral("홍길동");
    request.Phone1 = phone;
    request.Message = message;
    request.Sender = QStringLiteral("02-555-0101");
    ASSERT_TRUE(screen->Fill(request, QString(), QLatin1String(providerNo)));
  }

  // A group of count numbers, 010-0000-0000 upwards.
  void showGroup(int count, const QString& message, const char* providerNo) {
    // The request carries no phone, so the recipients come from the rows taken afterwards.
    showFor(QString(), message, providerNo);
    QList<ExcelRow> rows;
    // The index is padded to eight digits, so i = 119 gives 010-00000119. No two rows share a
    // number.
    for (int i = 0; i < count; ++i) rows.append({QStringLiteral("010-%1").arg(i, 8, 10, QLatin1Char('0')), QString()});
    screen->TakeSpreadsheetRows(rows);
  }

  // The date lies far ahead of the clock. Surem is expected to receive it as 20990507 and 090500,
  // Namoonet as 209905070905 without seconds. The choice stays on the screen for later sends until
  // another button is checked.
  void reserve() {
    screen->reservedButton()->setChecked(true);
    screen->dateEdit()->setText(QStringLiteral("2099.05.07"));
    screen->timeEdit()->setText(QStringLiteral("09:05"));
  }

  // The boxes pile up over the whole test and are not cleared between steps, so later steps look
  // at the last message or compare counts.
  QStringList shown() const {
    QStringList messages;
    for (const auto& box : boxes.shown()) messages << box.message;
    return messages;
  }
  // With no box shown this gives an empty string, so a missing message fails the comparison
  // instead of calling last() on an empty list.
  QString lastShown() const { return shown().isEmpty() ? QString() : shown().last(); }
  // In order: the balance, the price of one message, and how many messages the balance pays for.
  QStringList labels() const {
    return {screen->balanceLabel(0)->text(), screen->balanceLabel(1)->text(), screen->balanceLabel(2)->text()};
  }
  bool enabled(SmsCommand command) const { return screen->commandButton(command)->isEnabled(); }

  // The link is handed a reference to this member. Members are destroyed in reverse order, so
  // screen has to stay declared after the components, and is gone before them.
  ScriptedComponents components;
  ScriptedMessageBoxes boxes{true};
  UrlCatcher urls;
  std::unique_ptr<SmsSenderScreen> screen;
};

// --- Surem ------------------------------------------------------------------------------

class SuremTest : public ComponentLinkTest {
 protected:
  // The registrations and passwords are in place before the screen is built. The logins are
  // expected to pass pw1 and pw2 although the settings text written by makeScreen names neither.
  void SetUp() override {
    ComponentLinkTest::SetUp();
    components.registrations = {{QStringLiteral("SMSCALL.SMSCALLMSG"), kRegistered},
                                {QStringLiteral("MMSCALL.MMSCALLMSG"), kRegistered}};
    SmsSettings().setPassword(1, QStringLiteral("pw1"));
    SmsSettings().setPassword(2, QStringLiteral("pw2"));
    // UserSID is the account of provider 1 and UserMID that of provider 2. SuremHome ends in a
    // slash on purpose of the checks below: the window title shows it without one, and the manage
    // page has a single slash before main.asp.
    makeScreen<SuremLink>(QStringLiteral("[SMS]\r\nSMS=1\r\nUserSID=office1\r\nUserMID=office2\r\n"
                                         "SuremSite=https://surem.test\r\nSuremHome=https://home.surem.test/\r\n"),
                          &components);
  }
};

// The parts of each case join back to the whole input, so no digit is lost. Numbers without a rule
// of their own fall into three, three and the rest: twelve digits end in a part of six, seven
// leave a single digit, and empty input gives three empty parts.
TEST(SplitPhoneTest, SplitsByTheDigitsTable) {
  const struct {
    const char* digits;
    SmsPhoneParts parts;
  } cases[] = {
      {"01312345678", {"0131", "234", "5678"}},  // "013" wins over the 11-digit rule
      {"0131234", {"0131", "234", ""}},
      {"01012345678", {"010", "1234", "5678"}},
      {"0311234567", {"031", "123", "4567"}},
      {"025550101", {"02", "555", "0101"}},
      {"1588123", {"158", "812", "3"}},
      {"123456789012", {"123", "456", "789012"}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPhone(QLatin1String(c.digits)), c.parts) << c.digits;
}

// SMS code 5 gets the general failure text without its number, while MMS code 12 gets one that
// includes it. Login code 0 counts as a failure as well. The texts are compared character for
// character.
TEST(SuremResultsTest, CodesGiveTheirMessages) {
  const struct {
    // A function pointer lets one table cover the SMS, MMS and login texts, which share the same
    // signature.
    QString (*message)(int);
    int code;
    const char* text;
  } cases[] = {
      {suremSmsResultMessage, 1, "SMS 전송을 완료하였습니다."},
      {suremSmsResultMessage, 11, "******** 전송실패: 전화번호이상 ****************"},
      {suremSmsResultMessage, 82, "******** 전송실패: 700, 800 금지업체 ****************"},
      {suremSmsResultMessage, 5, "SMS 전송이 실패하였습니다."},
      {suremMmsResultMessage, 1, "MMS 전송을 완료하였습니다."},
      {suremMmsResultMessage, 67, "******** 전송실패: 잔액에러 ****************"},
      {suremMmsResultMessage, 12, "MMS 전송이 실패하였습니다 (12)"},
      {suremLoginFailure, 21, "***** 로그인: Connent 실패 ***********"},
      {suremLoginFailure, 99, "***** 로그인: 패스워드가 틀립니다 **********"},
      {suremLoginFailure, 0, "***** 로그인: 로그인을 실패하였습니다 **********"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.message(c.code), QString::fromUtf8(c.text)) << c.code;
}

TEST_F(SuremTest, ShowingLogsInAndShowsTheBalance) {
  showFor(QStringLiteral("010-1234-5678"), QString(), "1");
  EXPECT_EQ(components.methods(), (QStringList{QStringLiteral("login"), QStringLiteral("balance")}));
  EXPECT_EQ(components.calls[0].args, (QStringList{"office1", "pw1", "0", "0"}));
  // LC-77 is in neither the settings nor the login arguments: it comes from the scripted
  // component, and the link has to pass it on in later calls.
  EXPECT_EQ(components.calls[1].args, (QStringList{"office1", "pw1", "LC-77", "s"}));
  // 23,456 / 20 is 1,172.8, and the count is rounded down to whole messages.
  EXPECT_EQ(labels(), (QStringList{"23,456", "20", "1,172"}));
  EXPECT_EQ(screen->accountBox()->title(), QStringLiteral(" 전송정보 / office1"));
  EXPECT_EQ(screen->windowTitle(), QStringLiteral(" 문자메시지-슈어엠 (https://home.surem.test)"));
  EXPECT_TRUE(enabled(SmsCommand::Send));
  EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

  // "###,###" prints nothing for 0.
  components.suremState = {0, 20};
  // ShowBalance asks again without a new login. A balance of 0 also pays for 0 messages, so both
  // of those labels go blank while the price stays.
  screen->ShowBalance();
  EXPECT_EQ(labels(), (QStringList{"", "20", ""}));
}

TEST_F(SuremTest, AFailedLoginSaysWhyAndKeepsTheCommandsOff) {
  // Set before the showing, because filling the screen is what logs in.
  components.suremLoginCode = 99;
  showFor(QStringLiteral("010-1234-5678"), QString(), "1");
  // After a refused login the balance must not be asked for.
  EXPECT_EQ(components.methods(), QStringList{QStringLiteral("login")});
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("***** 로그인: 패스워드가 틀립니다 **********\r\r")));
  EXPECT_FALSE(enabled(SmsCommand::Send));
  EXPECT_FALSE(enabled(SmsCommand::Balance));
}

TEST_F(SuremTest, AServerThatCannotBeReachedEndsTheLoginButNotTheShowing) {
  // Both the UserSave flag and the file have to exist before the showing, which brings the saved
  // text back. The pane gets the first entry without its leading slash and nothing of the KTJ
  // entry. Finding the text there proves that the showing went on after the failed login.
  xIniWrite(QStringLiteral("SureM"), QStringLiteral("UserSave"), QStringLiteral("Y"));
  writeFile(home() + QStringLiteral("LOG/SLSMSMSG.INI"),
            QStringLiteral("[SMS]\r\nSENDMESS000=/지난 글\r\nSENDMESS001=KTJ\r\n"));
  components.unreachable = true;
  showFor(QStringLiteral("010-1234-5678"), QString(), "1");
  EXPECT_EQ(shown(), QStringList{QStringLiteral("서버에 연결할 수 없습니다.")});
  EXPECT_EQ(screen->messagePane()->text(), QStringLiteral("지난 글"));
  EXPECT_FALSE(enabled(SmsCommand::Send));
}

TEST_F(SuremTest, ALongSmsGoesIn88BytePiecesEachAfterItsPause) {
  // Each of these characters counts as two bytes, so a piece of 88 bytes holds 44 of them, and 200
  // bytes split into 88, 88 and 24.
  showFor(QStringLiteral("010-1234-5678"), QString(100, u'가'), "1");  // 200 bytes
  screen->kindButton(SmsKind::Sms)->setChecked(true);  // the counter chose MMS
  // Drops the login and balance calls of the showing, so that what is recorded from here on comes
  // from the send.
  components.calls.clear();
  EXPECT_TRUE(screen->Send());
  const QList<ComponentCall> pieces = components.callsOf(QStringLiteral("sms"));
  ASSERT_EQ(pieces.size(), 3);
  // Recipient and sender both go out split into three parts, the text is argument 12, and the
  // zeros in the last two fields mean no reservation.
  EXPECT_EQ(pieces[0].args, (QStringList{"0", "office1", "pw1", "LC-77", "025550101", "010", "1234", "5678", "홍길동",
                                         "02", "555", "0101", QString(44, u'가'), "00000000", "000000"}));
  EXPECT_EQ(xByteLen(pieces[1].args[12]), 88);
  EXPECT_EQ(xByteLen(pieces[2].args[12]), 24);
  // Each piece is cut right after the call before it.
  EXPECT_GT(pieces[0].at.msecsTo(pieces[1].at), 1000);
  // The pauses are real time, so this test takes more than two seconds.
  EXPECT_GT(pieces[1].at.msecsTo(pieces[2].at), 1000);
  EXPECT_EQ(lastShown(), QStringLiteral("SMS 전송을 완료하였습니다."));
  // The balance is read again once the pieces are out, so the labels do not keep the amount from
  // before the send.
  EXPECT_EQ(components.methods().last(), QStringLiteral("balance"));
}

TEST_F(SuremTest, ImmediateAndReservedSendsOfSmsAndMms) {
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"), "1");
  reserve();
  ASSERT_TRUE(screen->Send());
  const QStringList sms = components.callsOf(QStringLiteral("sms")).last().args;
  // Arguments 13 and 14 are the reserved date and time; the time gets 00 as its seconds.
  EXPECT_EQ(sms.mid(13), (QStringList{"20990507", "090500"}));

  screen->titleEdit()->setText(QStringLiteral("제목"));
  screen->kindButton(SmsKind::Mms)->setChecked(true);
  ASSERT_TRUE(screen->Send());
  // The immediate button is found by its caption. Checking it ends the reservation that still
  // applied to the first MMS.
  for (QRadioButton* button : screen->findChildren<QRadioButton*>())
    if (button->text() == QStringLiteral("즉시전송")) button->setChecked(true);
  ASSERT_TRUE(screen->Send());
  const QList<ComponentCall> mms = components.callsOf(QStringLiteral("mms"));
  ASSERT_EQ(mms.size(), 2);
  // Unlike an SMS, an MMS takes both phones as whole numbers and the reservation as one field of
  // 14 digits. A single message has 0 as its first argument, where a group has a running number.
  EXPECT_EQ(mms[0].args, (QStringList{"0", "D", "office1", "LC-77", "01012345678", "025550101", "제목", "안내",
                                      "20990507090500", "", "0", "0"}));
  EXPECT_EQ(mms[1].args[8], QStringLiteral("00000000000000"));

  // The component's result code decides what Send returns, and the same code picks the failure
  // text.
  components.mmsCode = 85;
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("******** 전송실패: 미지원 파일존재 ****************"));
}

TEST_F(SuremTest, ProviderTwoHasItsOwnAccountCaptionAndPages) {
  showFor(QStringLiteral("010-1234-5678"), QString(), "2");
  EXPECT_EQ(components.calls[0].args.mid(0, 2), (QStringList{"office2", "pw2"}));
  EXPECT_EQ(screen->windowTitle(), QStringLiteral(" 문자메시지-슈어엠2 (https://home.surem.test)"));
  // Payment and result pages are built from SuremSite with the account of provider 2, the manage
  // page from SuremHome without an account.
  screen->RunCommand(SmsCommand::Payment);
  screen->RunCommand(SmsCommand::Result);
  screen->RunCommand(SmsCommand::Manage);
  EXPECT_EQ(urls.opened, (QStringList{"https://surem.test/client/tarvisco1/cash.asp?usercode=office2",
                                      "https://surem.test/client/tarvisco1/result.asp?usercode=office2",
                                      "https://home.surem.test/main.asp"}));
}

TEST_F(SuremTest, AGroupTheBalanceDoesNotPayForIsRefusedWholeAndAPriceOfZeroPaysForNone) {
  // The balance has to be set before the showing: Send makes no call here, so it judges by the
  // amount already read. 2000 / 20 pays for 100 messages, fewer than the 120 recipients, and none
  // of them is sent.
  components.suremState = {2000, 20};  // 100 messages
  showGroup(120, QStringLiteral("안내"), "1");
  components.calls.clear();
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("단체발송 120건을 보내기에 잔액이 부족합니다\r"
                                        "잔액충전후 다시 보내거나 보낼 인원을 줄이셔야 합니다"));
  EXPECT_TRUE(components.calls.isEmpty());

  components.suremState = {5000, 0};
  // A new login makes the screen take in the changed state. With a price of 0 there is nothing to
  // divide by, so the count stays blank and even one recipient is refused.
  screen->Login();
  EXPECT_EQ(labels(), (QStringList{"5,000", "", ""}));
  // These rows replace the earlier 120, which is why the refusal below speaks of 1.
  screen->TakeSpreadsheetRows({{QStringLiteral("010-1111-2222"), QString()}});
  components.calls.clear();
  EXPECT_FALSE(screen->Send());
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("단체발송 1건을")));
  EXPECT_TRUE(components.calls.isEmpty());
}

TEST_F(SuremTest, AGroupMmsNumbersItsRecipients) {
  showGroup(3, QStringLiteral("안내"), "1");
  screen->kindButton(SmsKind::Mms)->setChecked(true);
  components.calls.clear();
  EXPECT_TRUE(screen->Send());
  QStringList sequences;
  for (const ComponentCall& call : components.callsOf(QStringLiteral("mms"))) sequences << call.args[0];
  // The numbers start at 1 and are padded with spaces on the left to a width of five.
  EXPECT_EQ(sequences, (QStringList{"    1", "    2", "    3"}));
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("MMS 전송을 완료하였습니다 ( 3 )\r")));
}

// --- Namoonet --------------------------------------------------------------------------

class NamoonetTest : public ComponentLinkTest {
 protected:
  // No screen is built here, since each test picks its own UserCash through makeNamoonet. An empty
  // library file is enough, as the calls themselves go to the scripted component.
  void SetUp() override {
    ComponentLinkTest::SetUp();
    components.registrations = {{QStringLiteral("NamooSMSCOM.sms"), QStringLiteral(" sms Class ")}};
    writeFile(home() + QStringLiteral("NamooSMSCOM.dll"), QString());
    SmsSettings().setPassword(3, QStringLiteral("npw"));
  }
  void makeNamoonet(const char* cash = "N") {
    makeScreen<NamoonetLink>(QStringLiteral("[SMS]\r\nSMS=3\r\nUserNID=namoo1\r\nUserCash=%1\r\n"
                                            "NamooSite=https://namoo.test\r\n")
                                 .arg(QLatin1String(cash)),
                             &components);
  }
  // Argument 4 of a send is the text; the list keeps the order of sending.
  QStringList sentTexts() const {
    QStringList texts;
    for (const ComponentCall& call : components.callsOf(QStringLiteral("send"))) texts << call.args[4];
    return texts;
  }
};

TEST_F(NamoonetTest, ShowingLogsInWithThePartnerOfTheSecretStore) {
  makeNamoonet();
  showFor(QStringLiteral("010-1234-5678"), QString(), "3");
  ASSERT_FALSE(components.calls.isEmpty());
  EXPECT_EQ(components.calls[0].args,
            (QStringList{"0", "0", "463", "3C71A0F2-5E8D-4B69-A1D7-2F04C8E9B356", "namoo1", "npw"}));
  EXPECT_EQ(labels(), (QStringList{"1,007", "20", "57"}));  // 1000 + 7; 1000 / 20 + 7
  EXPECT_EQ(screen->windowTitle(), QStringLiteral(" 문자메시지-나무넷 (https://namoo.test)"));
  EXPECT_TRUE(enabled(SmsCommand::Balance));
  EXPECT_FALSE(enabled(SmsCommand::Payment));  // UserCash "N"

  // Saved after the screen was first shown, yet the next login is expected to pass it, so the
  // partner code has to be read at each login and not kept from the first.
  SecretStore(perPcSettingsFolder()).setValue(QStringLiteral("SmsNamooAgentCode"), QStringLiteral("777"));
  components.namoonetPrice = 0;
  EXPECT_TRUE(screen->Login());
  EXPECT_EQ(components.callsOf(QStringLiteral("login")).last().args[2], QStringLiteral("777"));
  EXPECT_EQ(labels(), (QStringList{"1,007", "", "7"}));  // no price: only the second number counts
}

TEST_F(NamoonetTest, RechargeFollowsUserCashAndPagesGoThroughTheServer) {
  makeNamoonet("Y");
  showFor(QStringLiteral("010-1234-5678"), QString(), "3");
  EXPECT_TRUE(enabled(SmsCommand::Payment));
  components.calls.clear();
  // Payment and result pages are asked of the component, while Home opens the site address itself
  // and leaves no component call.
  screen->RunCommand(SmsCommand::Payment);
  screen->RunCommand(SmsCommand::Result);
  screen->RunCommand(SmsCommand::Home);
  EXPECT_EQ(components.methods(), (QStringList{"rechargePage", "resultPage"}));
  EXPECT_EQ(components.calls[0].args, QStringList{"0000"});
  EXPECT_EQ(urls.opened, QStringList{"https://namoo.test"});
}

TEST_F(NamoonetTest, SendsTheCountedTextAndRefusesMoreThan80Bytes) {
  makeNamoonet();
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("가나다\r\n\r\n라마바\r\n사아자"), "3");
  // The blank line is dropped, and each line but the last is padded with spaces to 16 bytes. That
  // makes 16 + 1 + 16 + 1 + 6 = 40, with one byte for each line break. The counter shows this
  // counted length, not that of the typed text.
  EXPECT_EQ(screen->counterLabel()->text(), QStringLiteral("40 / 80"));
  components.calls.clear();
  EXPECT_TRUE(screen->Send());
  const QList<ComponentCall> sent = components.callsOf(QStringLiteral("send"));
  ASSERT_EQ(sent.size(), 1);
  // The first argument is the reservation time, empty for an immediate send. The text goes out in
  // the same padded form the counter measured.
  EXPECT_EQ(sent[0].args, (QStringList{"", "01012345678", "025550101", "0",
                                       "가나다          \n라마바          \n사아자", "0"}));
  EXPECT_EQ(lastShown(), QStringLiteral("문자메시지 전송을 완료하였습니다.\r\r"
                                        "전송내역은 홈페이지(https://namoo.test)에서 확인이 가능합니다"));

  reserve();
  ASSERT_TRUE(screen->Send());
  EXPECT_EQ(components.callsOf(QStringLiteral("send")).last().args[0], QStringLiteral("209905070905"));

  // 81 counted bytes: refused, never cut and reported sent.
  screen->messagePane()->setText(QString(81, u'A'));
  components.calls.clear();
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(shown().at(shown().size() - 1), QStringLiteral("SMS 문자전송 글자수(80)를 초과하였습니다"));
  EXPECT_TRUE(components.callsOf(QStringLiteral("send")).isEmpty());

  // The text has to be short again, or the length check would refuse it before the component could
  // report its own error. The message then joins that error's number and text as 31-잔액부족.
  screen->messagePane()->setText(QStringLiteral("안내"));
  components.namoonetSendOk = false;
  components.sendError = vendor::NamoonetError{31, QStringLiteral("잔액부족")};
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("******** 전송실패: 31-잔액부족 ****************"));
}

TEST_F(NamoonetTest, AGroupEntryGetsItsKeysMessageThenItsName) {
  // The contacts are written before the table is opened on them below.
  addContacts({{"K1", "홍길동", "010-1111-2222"}, {"K2", "김철수", "010-3333-4444"}});
  makeNamoonet();
  dbf::Table table;
  table.setTableName(contactsPath());
  table.open();
  TxSMS request = groupRequest(table);
  request.Message = QStringLiteral(".NAME님");
  request.Sender = QStringLiteral("02-555-0101");
  // The key is trimmed because a dbf text field can come padded to its full width. The prefix
  // shows in the sent text which key the callback was given.
  request.OnMessage = [](const QString& key, const QString& message) { return key.trimmed() + u'>' + message; };
  ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("3")));
  components.calls.clear();
  EXPECT_TRUE(screen->Send());
  EXPECT_EQ(sentTexts(), (QStringList{"K1>홍길동님", "K2>김철수님"}));
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("문자메시지 전송을 완료하였습니다 ( 2 )\r")));

  // A message too long for every entry stops the group before its first.
  screen->messagePane()->setText(QString(81, u'A'));
  components.calls.clear();
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(lastShown(), QStringLiteral("SMS 문자전송 글자수(80)를 초과하였습니다"));
  EXPECT_TRUE(sentTexts().isEmpty());
}

// --- This build: no component -------------------------------------------------------------

TEST_F(ComponentLinkTest, WithoutTheComponentsBothScreensStayForEditingAndSaySo) {
  makeScreen<SuremLink>(QStringLiteral("[SMS]\r\nSMS=1\r\nUserSID=office1\r\n"), nullptr);
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"), "1");
  // One plain box, not one per library and registration.
  const QStringList surem = shown();
  ASSERT_EQ(surem.size(), 1) << surem.join(u'|').toStdString();
  EXPECT_TRUE(surem[0].startsWith(QStringLiteral("이 문자서비스 업체의 전송 모듈(SMSCall.DLL, MMSCall.DLL)은 Windows에서만 동작합니다.")));
  EXPECT_FALSE(enabled(SmsCommand::Send));
  EXPECT_FALSE(enabled(SmsCommand::Balance));
  // Login stays enabled so that it can be tried again; the attempt then names the module that was
  // not found.
  EXPECT_TRUE(enabled(SmsCommand::Login));
  EXPECT_FALSE(screen->Login());
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("문자전송 모듈(SMSCall.DLL)을 찾을 수 없습니다.")));
  EXPECT_EQ(screen->messagePane()->text(), QStringLiteral("안내"));
  // Boxes from the earlier steps are still in the list, so the count is taken first to show that
  // the registration command adds exactly one.
  const qsizetype beforeRegistering = shown().size();
  screen->RunCommand(SmsCommand::System);
  ASSERT_EQ(shown().size(), beforeRegistering + 1);
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("레지스터등록은 이 컴퓨터에서 지원되지 않습니다.")));

  // This replaces the Surem screen, while the boxes keep its messages; that is why only the last
  // one is checked from here on.
  makeScreen<NamoonetLink>(QStringLiteral("[SMS]\r\nSMS=3\r\nUserNID=namoo1\r\n"), nullptr);
  showFor(QStringLiteral("010-1234-5678"), QStringLiteral("안내"), "3");
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("이 문자서비스 업체의 전송 모듈(NamooSMSCOM.DLL)은 Windows에서만 동작합니다.")));
  for (SmsCommand command : {SmsCommand::Balance, SmsCommand::Send, SmsCommand::Result})
    EXPECT_FALSE(enabled(command));
  // Calling Send directly bypasses the disabled button, so the refusal and its message have to
  // come from the code behind it.
  EXPECT_FALSE(screen->Send());
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("나무넷 문자전송 모듈(NamooSMSCOM.DLL)이 준비되지 않아")));
  screen->RunCommand(SmsCommand::Result);
  EXPECT_TRUE(lastShown().startsWith(QStringLiteral("나무넷 문자전송 모듈")));
}

}  // namespace
