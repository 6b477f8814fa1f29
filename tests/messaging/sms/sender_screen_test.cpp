// The sender screen shared by the providers, offscreen, over a scripted
// link that records every call: the counter of each provider, exclusions
// and the planned count, personalised group messages, the two panes, the
// kept texts, the provider commands after a login, the spreadsheet list and
// the send-at-once.
#include "tests/messaging/sms/scripted_link.h"
#include "tests/messaging/sms/sms_fixture.h"

#include "messaging/sms/phrases/phrase_book.h"
#include "messaging/sms/sender/sms_message_pane.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/spreadsheet_list_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "platform/ini/ini_file.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Holds one sender screen at a time, together with the boxes it shows. A test makes the screen
// with makeScreen, hands it a request through Fill (fillGroup does this for the contact table),
// sends, then reads back what the link and the boxes recorded. The boxes are kept for the whole
// test, while the link's records start afresh with each screen.
class SenderScreenTest : public SmsFolderTest {
 protected:
  // Replaces the screen and its link together. The raw pointer is taken before the link is moved
  // into the screen, as the unique_ptr is empty afterwards. The script (failingPhones,
  // loginSucceeds and so on) returns to its defaults here, so a test has to set it after this
  // call, and widget pointers from the former screen no longer hold.
  SmsSenderScreen& makeScreen(SmsScreenProfile profile = munjaneScreenProfile()) {
    auto scripted = std::make_unique<ScriptedLink>(std::move(profile));
    link = scripted.get();
    screen = std::make_unique<SmsSenderScreen>(std::move(scripted));
    return *screen;
  }

  // A request for one person: with Mode "P" the name and phone fields hold the values themselves,
  // whereas groupRequest puts the names of table fields there. Left without a message, the request
  // lets a test see which text the screen brings back by itself.
  static TxSMS toOne(const QString& phone, const QString& message = QString()) {
    TxSMS request;
    request.Mode = QStringLiteral("P");
    request.Name1 = QStringLiteral("홍길동");
    request.Phone1 = phone;
    request.Message = message;
    request.Sender = QStringLiteral("02-555-0101");
    return request;
  }

  // Fills the screen with a group of the contact table.
  void fillGroup(const QString& message = QStringLiteral("안내")) {
    // The table lives only until this helper returns, although the request points to it. The sends
    // that follow therefore have to work from the list that Fill has read.
    dbf::Table table;
    table.setTableName(contactsPath());
    table.open();
    TxSMS request = groupRequest(table);
    request.Message = message;
    request.Sender = QStringLiteral("02-555-0101");
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with a screen that was not filled.
    ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("5")));
  }

  // Covers single sends only: sendBatch() records its numbers in link->batches, so this list stays
  // empty for a provider that sends in batches.
  QStringList sentPhones() const {
    QStringList phones;
    for (const SmsAddressee& to : link->addressees) phones << to.phone;
    return phones;
  }

  // The messages of the boxes since the test began, across all its screens. Tests that make
  // several screens or sends therefore look at last(), or skip the earlier ones by a count taken
  // beforehand.
  QStringList shown() const {
    QStringList messages;
    for (const auto& box : boxes.shown()) messages << box.message;
    return messages;
  }

  // A question for which no answer was queued is answered with yes; queueAnswers() gives another
  // answer. Declared before the screen, it is destroyed after it, so it is still there while the
  // screen goes.
  ScriptedMessageBoxes boxes{true};
  // Owned by the screen, and valid only as long as that screen; makeScreen sets both.
  ScriptedLink* link = nullptr;
  std::unique_ptr<SmsSenderScreen> screen;
};

// The counter counts bytes, a Korean syllable as two: 87 letters and one syllable make 89, one
// over Surem's 88. Trailing blanks are left out (88 letters and three blanks stay 88), but a line
// break counts as two: 44 + 2 + 45 = 91. Reaching the limit is still allowed; the first byte
// beyond it turns the counter red.
TEST_F(SenderScreenTest, CounterTurnsRedAndSwitchesToMmsAtEachProvidersLimit) {
  // Nine syllables and three line breaks, 18 + 6 = 24 plain bytes, yet Namoonet's counter shows
  // 40: its count depends on how the text falls into lines, not on the bytes alone.
  const QString threeLines = QStringLiteral("가나다\r\n\r\n라마바\r\n사아자");
  const struct {
    const char* provider;
    SmsScreenProfile profile;
    QString text;
    const char* counter;
    bool red;
  } cases[] = {
      {"Surem", suremScreenProfile(), QString(88, u'A'), "88", false},
      {"Surem", suremScreenProfile(), QString(87, u'A') + QStringLiteral("가"), "89", true},
      {"Surem", suremScreenProfile(), QString(88, u'A') + QStringLiteral("   "), "88", false},
      {"M-Soft", msoftScreenProfile(), QString(90, u'A'), "90", false},
      {"M-Soft", msoftScreenProfile(), QString(91, u'A'), "91", true},
      {"Munjane", munjaneScreenProfile(), QString(44, u'A') + QStringLiteral("\r\n") + QString(45, u'A'), "91", true},
      {"Namoonet", namoonetScreenProfile(), threeLines, "40 / 80", false},
      {"Namoonet", namoonetScreenProfile(), QString(80, u'A'), "80 / 80", false},
      {"Namoonet", namoonetScreenProfile(), QString(81, u'A'), "81 / 80", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.provider) + " " + c.counter);
    makeScreen(c.profile);
    screen->messagePane()->setText(c.text);
    EXPECT_EQ(screen->counterLabel()->text(), QLatin1String(c.counter));
    EXPECT_EQ(screen->counterLabel()->styleSheet().contains(u"red"), c.red);
    // Asked only of profiles that offer the choice of kind. There the MMS button follows the same
    // limit as the red colour, so one expected value serves both.
    if (c.profile.hasKindChoice) {
      EXPECT_EQ(screen->kindButton(SmsKind::Mms)->isChecked(), c.red);
    }
  }
  // Typed, as the user does.
  makeScreen(suremScreenProfile());
  // Sends real key events instead of calling setText, so the counter has to follow typing as well.
  // 89 letters are one more than Surem's 88.
  QTest::keyClicks(screen->messagePane(), QString(89, u'B'));
  EXPECT_EQ(screen->counterLabel()->text(), u"89");
  EXPECT_TRUE(screen->kindButton(SmsKind::Mms)->isChecked());
}

TEST_F(SenderScreenTest, AGroupSkipsRepeatsAndExclusionsAndPersonalisesEachMessage) {
  // Ten rows with two repeats: row 3 has the number of row 1, and row 6 that of row 2 written with
  // blanks, so numbers must be compared without regard to their punctuation. The blanks after the
  // first name check that names are trimmed before they go into a message.
  addContacts({{"1", "김민수  ", "010-1111-1111"}, {"2", "이영희", "010-2222-2222"}, {"3", "반복", "010-1111-1111"},
               {"4", "박지훈", "010-4444-4444"}, {"5", "최수진", "010-5555-5555"}, {"6", "또반복", "010 2222 2222"},
               {"7", "정우성", "010-7777-7777"}, {"8", "한가람", "010-8888-8888"}, {"9", "윤서연", "010-9999-9999"},
               {"10", "강하늘", "010-1010-1010"}});
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "repeats left out" : "repeats sent");
    makeScreen(suremScreenProfile());
    // Set before the list is filled and sent, since the screen asks the link whether repeats are
    // to be skipped. DupeCount is 2 either way: repeats are found in both cases, and the setting
    // decides only whether they are sent.
    link->repeatsSkipped = skip;
    fillGroup(QStringLiteral(".NAME님 안녕하세요. (.name)"));
    EXPECT_EQ(screen->toEdit()->text(), u"단체발송(10)");
    EXPECT_EQ(screen->Recipients().DupeCount(), 2);
    // Keyboard focus takes effect only in an active window, so the window must be active before
    // the list is given the focus and the key.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->recipientList()->setFocus();
    // Index 3 is the fourth row, 010-4444-4444. F4 excludes it, which the list shows by a leading
    // x, and the number is missing from both expected lists below.
    screen->recipientList()->setCurrentIndex(screen->recipientList()->model()->index(3, 0));
    QTest::keyClick(screen->recipientList(), Qt::Key_F4);
    EXPECT_TRUE(screen->recipientList()->currentIndex().data().toString().startsWith(u'x'));

    ASSERT_TRUE(screen->Send());
    // The planned count already takes off what will not go out: 10 rows less 1 excluded make 9,
    // and less the 2 repeats 7.
    EXPECT_TRUE(link->calls.contains(skip ? QStringLiteral("group 7") : QStringLiteral("group 9")));
    // The order of the table is kept. With repeats sent, row 6 goes out as 010-2222-2222 although
    // the table holds it with blanks, so the number is put into its dashed form first.
    const QStringList expected = skip ? QStringList{"010-1111-1111", "010-2222-2222", "010-5555-5555", "010-7777-7777",
                                                    "010-8888-8888", "010-9999-9999", "010-1010-1010"}
                                      : QStringList{"010-1111-1111", "010-2222-2222", "010-1111-1111", "010-5555-5555",
                                                    "010-2222-2222", "010-7777-7777", "010-8888-8888", "010-9999-9999",
                                                    "010-1010-1010"};
    EXPECT_EQ(sentPhones(), expected);
    // Both spellings of the token, .NAME and .name, are replaced, with the name trimmed.
    EXPECT_EQ(link->messages.first().text, u"김민수님 안녕하세요. (김민수)");
    // Sequence numbers start at 1, so the second person addressed has 2.
    EXPECT_EQ(link->addressees[1].sequence, 2);
    ASSERT_EQ(link->tallies.size(), 1);
    EXPECT_EQ(link->tallies[0].repeatsLeftOut, skip ? 2 : 0);
    // The link makes its summary from tally.sent, so this also checks that the count matches the
    // sends actually made, 7 or 9.
    EXPECT_EQ(shown().last(), QStringLiteral("단체발송 %1건").arg(expected.size()));
  }

  // A message without the tokens reaches everyone as it is.
  makeScreen(suremScreenProfile());
  fillGroup(QStringLiteral("모두에게 같은 글"));
  ASSERT_TRUE(screen->Send());
  for (const SmsOutgoing& message : link->messages) EXPECT_EQ(message.text, u"모두에게 같은 글");
}

TEST_F(SenderScreenTest, FailuresAreCountedAndTheSummaryTellsThem) {
  addContacts({{"1", "가", "010-1111-1111"}, {"2", "나", "010-2222-2222"}, {"3", "다", "010-3333-3333"}});
  makeScreen(msoftScreenProfile());
  fillGroup();
  // The middle one of three fails, which shows that a failure does not end the group: the third is
  // still sent.
  link->failingPhones = {QStringLiteral("010-2222-2222")};
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(link->tallies.last().failed, 1);
  // The tally's sent counts attempts, the failed one included: 3 sent, of which 1 failed.
  EXPECT_EQ(link->tallies.last().sent, 3);

  // A balance the provider finds short sends nothing.
  link->groupAllowed = false;
  // Without this the "send" lines of the first round would still be there and the check below
  // would find them.
  link->calls.clear();
  EXPECT_FALSE(screen->Send());
  EXPECT_FALSE(link->calls.join(u',').contains(u"send"));
  EXPECT_EQ(shown().last(), u"잔액이 부족합니다");
}

TEST_F(SenderScreenTest, BatchesCarryTheSameMessageToUpToTheirSize) {
  QList<QByteArray> numbers;
  QList<Contact> rows;
  // The numbers run from 2000 to 3202 in the middle part, so no two are alike and none can be
  // taken for a repeat. This list must outlive addContacts: a Contact holds only pointers into
  // these strings.
  for (int i = 0; i < 1203; ++i) numbers << QByteArray("010-") + QByteArray::number(2000 + i) + "-1234";
  for (const QByteArray& number : numbers) rows.append({"k", "n", number.constData()});
  addContacts(rows);
  makeScreen(munjaneScreenProfile());
  fillGroup(QStringLiteral(".NAME 고객님"));
  ASSERT_TRUE(screen->Send());
  // 1203 numbers at up to 500 a batch make 500, 500 and 203.
  ASSERT_EQ(link->batches.size(), 3);
  EXPECT_EQ(link->batches[0].size(), 500);
  EXPECT_EQ(link->batches[2].size(), 203);
  // One message serves the whole batch, so the token cannot be filled in and goes out as it was
  // written.
  EXPECT_EQ(link->messages[0].text, u".NAME 고객님");
  // The link accepts each batch in full, and the tally adds the batches up: 500 + 500 + 203.
  EXPECT_EQ(link->tallies.last().accepted, 1203);
}

// Each pane is checked and sent by itself, but Send() returns true only if both went well. The
// left sender of blanks alone makes the left pane fail before it reaches the link, so only the
// right pane's phone is recorded.
TEST_F(SenderScreenTest, TheRightPaneGoesOutEvenWhenTheLeftFailsAndOnlyForItsRequest) {
  makeScreen(suremScreenProfile());
  TxSMS request = toOne(QStringLiteral("010-1234-5678"), QStringLiteral("왼쪽 글"));
  request.Sender = QStringLiteral("   ");
  request.NameR = QStringLiteral("김철수");
  // The blanks around the number must be gone both in the edit box and in what is sent.
  request.PhoneR = QStringLiteral(" 010-3333-4444 ");
  request.MessageR = QStringLiteral("오른쪽 글");
  request.SenderR = QStringLiteral("031-777-1234");
  ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("1")));
  EXPECT_TRUE(screen->TwoPane());
  EXPECT_EQ(screen->toEdit(true)->text(), u"010-3333-4444");
  EXPECT_EQ(screen->recipientList()->model()->index(1, 0).data().toString(),
            QStringLiteral("     2)   010-3333-4444  김철수"));

  EXPECT_FALSE(screen->Send());  // the left sender is blank
  EXPECT_EQ(sentPhones(), QStringList{QStringLiteral("010-3333-4444")});
  EXPECT_EQ(link->messages[0].text, u"오른쪽 글");
  EXPECT_EQ(link->messages[0].sender, u"031-777-1234");
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("오류 : 보내는 사람 전화번호가 공백이면 안됩니다"),
                                  QStringLiteral("SMS 전송을 완료하였습니다.")}));

  // The left pane's failure is told; its success is not.
  screen->fromEdit()->setText(QStringLiteral("02-555-0101"));
  // The left sender is now filled in, so this time the left pane gets as far as the link and fails
  // there. Its failure is told before the right pane's outcome; mid(2) passes over the two boxes
  // of the first send.
  link->failingPhones = {QStringLiteral("010-1234-5678")};
  EXPECT_FALSE(screen->Send());
  EXPECT_EQ(shown().mid(2), (QStringList{QStringLiteral("전송실패 010-1234-5678"),
                                         QStringLiteral("SMS 전송을 완료하였습니다.")}));

  // The next request names one person: the right pane is not sent again.
  link->addressees.clear();
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-9999-0000"), QStringLiteral("혼자")), QString(),
                           QStringLiteral("1")));
  // The screen is the same one as before, so Fill itself has to drop the right pane left by the
  // earlier request.
  EXPECT_FALSE(screen->TwoPane());
  EXPECT_TRUE(screen->Send());
  EXPECT_EQ(sentPhones(), QStringList{QStringLiteral("010-9999-0000")});
}

TEST_F(SenderScreenTest, SingleSendChecksAndOutcomeFollowTheProfile) {
  // Senders first: a text without digits counts as blank for Surem and Namoonet, Munjane wants at
  // least four characters after trimming (" 123 " leaves three), and M-Soft takes "1". Recipients
  // are judged by their digits: "(010)12345" is ten characters long but has only eight digits, and
  // two numbers joined by a bar are not taken for one.
  const struct {
    const char* provider;
    SmsScreenProfile profile;
    const char* sender;
    const char* recipient;
    const char* refusal;  // nullptr: sent
  } cases[] = {
      {"Surem", suremScreenProfile(), "발신", "010-1234-5678", "오류 : 보내는 사람 전화번호가 공백이면 안됩니다"},
      {"Namoonet", namoonetScreenProfile(), "-", "010-1234-5678", "오류 : 보낼사람 전화번호가 공백이면 안됩니다"},
      {"Munjane", munjaneScreenProfile(), " 123 ", "010-1234-5678", "오류 : 보내는 사람 전화번호를 4자리 이상 입력하세요"},
      {"M-Soft", msoftScreenProfile(), "1", "010-1234-5678", nullptr},
      {"Surem", suremScreenProfile(), "1", "010-123-456", "오류 : 받을사람 전화번호가 올바르지 않습니다"},
      // Ten characters are not a number: one rule for every provider.
      {"M-Soft", msoftScreenProfile(), "1", "(010)12345", "오류 : 받을사람 전화번호가 올바르지 않습니다"},
      {"Munjane", munjaneScreenProfile(), "1234", "abcdefghijk", "오류 : 받을사람 전화번호가 올바르지 않습니다"},
      {"M-Soft", msoftScreenProfile(), "1", "010-1111-2222|010-3333-4444", "오류 : 받을사람 전화번호가 올바르지 않습니다"},
      {"Surem", suremScreenProfile(), "1", "(010)12345", "오류 : 받을사람 전화번호가 올바르지 않습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.provider) + " " + c.sender + " " + c.recipient);
    makeScreen(c.profile);
    TxSMS request = toOne(QString::fromUtf8(c.recipient), QStringLiteral("본문"));
    request.Sender = QString::fromUtf8(c.sender);
    ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("1")));
    // The boxes of the earlier cases are still in the list, so the refusal is looked for from here
    // on.
    const qsizetype before = boxes.shown().size();
    EXPECT_EQ(screen->Send(), c.refusal == nullptr);
    // A refusal must come before the link is asked to send; the link records an addressee even
    // when it then answers with a failure.
    EXPECT_EQ(link->addressees.isEmpty(), c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(boxes.shown().mid(before).first().message, QString::fromUtf8(c.refusal));
    }
  }

  // Closing after a success, when so ticked; a failure keeps the screen.
  makeScreen();
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678"), QStringLiteral("본문")), QString(),
                           QStringLiteral("5")));
  screen->closeAfterSendBox()->setChecked(true);
  link->failingPhones = {QStringLiteral("010-1234-5678")};
  EXPECT_FALSE(screen->Send());
  EXPECT_TRUE(screen->isVisible());
  link->failingPhones.clear();
  EXPECT_TRUE(screen->Send());
  EXPECT_FALSE(screen->isVisible());
}

TEST_F(SenderScreenTest, AnImpossibleOrPastReservationIsRefusedBeforeAnythingIsSent) {
  // Reckoned from today, so that the one acceptable case lies in the future on whatever day the
  // test runs.
  const QDate tomorrow = QDate::currentDate().addDays(1);
  // Three cases: a date and time that do not exist, a real one long past, and one that is still to
  // come.
  const struct {
    QString date, time;
    bool sent;
  } cases[] = {{QStringLiteral("2026.13.45"), QStringLiteral("25:99"), false},
               {QStringLiteral("2001.01.01"), QStringLiteral("10:00"), false},
               {tomorrow.toString(QStringLiteral("yyyy.MM.dd")), QStringLiteral("09:30"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE((c.date + u' ' + c.time).toStdString());
    makeScreen(msoftScreenProfile());
    ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678"), QStringLiteral("본문")), QString(),
                             QStringLiteral("4")));
    screen->findChild<QRadioButton*>(QStringLiteral("RadioButtonS1"))->setChecked(true);
    screen->findChild<TxEdit*>(QStringLiteral("xEditDate"))->setText(c.date);
    screen->findChild<TxEdit*>(QStringLiteral("xEditTime"))->setText(c.time);
    const qsizetype before = boxes.shown().size();
    EXPECT_EQ(screen->Send(), c.sent);
    EXPECT_EQ(link->addressees.isEmpty(), !c.sent);
    if (!c.sent) {
      // Stops here if no box was shown, since the next line would otherwise read past the end of
      // the list.
      ASSERT_GT(boxes.shown().size(), before);
      EXPECT_TRUE(boxes.shown()[before].message.startsWith(QStringLiteral("오류 : 예약일시(") + c.date));
    }
  }
}

// Closing the screen writes the text, and a new screen reads it back, each provider in its own
// file and form. The message is made awkward on purpose: blanks at both ends of its first line,
// mixed case, an empty line, and a line beginning with KTJ, letters that also begin a value in
// Surem's file.
TEST_F(SenderScreenTest, KeptTextsComeBackWholeWhereEachProviderKeepsThem) {
  const QString message = QStringLiteral("  첫 줄은 Mixed Case로 열여섯바이트를 넘깁니다  \r\n\r\nKTJ로 시작하는 줄\r\n끝");
  // Namoonet keeps one line to a key, counted from 0 and led by a slash: the third line is
  // SENDMESS2. Munjane's file is plain text in which the last line, too, ends with a line break.
  const struct {
    const char* provider;
    SmsScreenProfile profile;
    const char* file;     // where the message is kept
    const char* content;  // a piece of that file
  } cases[] = {
      {"Surem", suremScreenProfile(), "SLSMSMSG.INI", "SENDMESS004=KTJ"},
      {"M-Soft", msoftScreenProfile(), "SLSMSMSG.INI", "SENDMESS004=KIM"},
      {"Namoonet", namoonetScreenProfile(), "SLSTRING.INI", "SENDMESS2=/KTJ로 시작하는 줄"},
      {"Munjane", munjaneScreenProfile(), "SLSMSMSG.TXT", "KTJ로 시작하는 줄\r\n끝\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    // Surem and M-Soft keep their texts in the same file, so what the case before left there must
    // go. This takes SLUSER.INI along with it, as that lies in the same folder, and the settings
    // are therefore written anew before the screen is made.
    QDir(home() + QStringLiteral("LOG")).removeRecursively();
    writeSettings(QStringLiteral("[SMS]\r\nSMS=5\r\n"));
    makeScreen(c.profile);
    ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678"), message), QString(), QStringLiteral("1")));
    screen->keepMessageBox()->setChecked(true);
    screen->titleEdit()->setText(QStringLiteral("알림 Title"));
    screen->close();
    // The kept files are in CP949, so the bytes are decoded before the Korean text is looked for.
    EXPECT_TRUE(cp949::decode(bytesOf(home() + QStringLiteral("LOG/") + QLatin1String(c.file)))
                    .contains(QString::fromUtf8(c.content)));

    // A new screen, so the text can come only from the file; the request below brings no message
    // of its own.
    makeScreen(c.profile);
    ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678")), QString(), QStringLiteral("1")));
    EXPECT_TRUE(screen->keepMessageBox()->isChecked());
    EXPECT_EQ(screen->messagePane()->text(), message);
    // The title comes back only for profiles that keep it; for the others the box is empty.
    EXPECT_EQ(screen->titleEdit()->text(), c.profile.kept.keepsTitle ? u"알림 Title" : u"");

    // An empty pane is kept as empty.
    screen->messagePane()->setText(QString());
    screen->close();
    makeScreen(c.profile);
    ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678")), QString(), QStringLiteral("1")));
    EXPECT_EQ(screen->messagePane()->text(), u"");
  }
}

TEST_F(SenderScreenTest, AGroupRequestKeepsTheSendersAndMessageOfTheNamoonetScreen) {
  addContacts({{"1", "가", "010-1111-1111"}});
  // Written before the screen exists, as a sender and a message kept from an earlier single send.
  // The group request brings its own of both, which must be shown but must not replace these when
  // the screen closes.
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"),
            QStringLiteral("[Namoo]\r\nSENDFROM=02-111-2222\r\nSENDMESS0=/지난 글\r\n"));
  makeScreen(namoonetScreenProfile());
  fillGroup(QStringLiteral("단체 글"));
  EXPECT_EQ(screen->fromEdit()->text(), u"02-555-0101");
  screen->fromEdit()->setText(QStringLiteral("031-999-9999"));
  screen->close();
  const QString kept = cp949::decode(bytesOf(home() + QStringLiteral("LOG/SLSTRING.INI")));
  EXPECT_TRUE(kept.contains(u"SENDFROM=02-111-2222"));
  EXPECT_TRUE(kept.contains(u"SENDMESS0=/지난 글"));

  // A request without a sender gets the kept one.
  makeScreen(namoonetScreenProfile());
  TxSMS request = toOne(QStringLiteral("010-1234-5678"));
  // toOne() always fills in a sender, which would take the place of the kept one.
  request.Sender.clear();
  ASSERT_TRUE(screen->Fill(request, QString(), QStringLiteral("3")));
  EXPECT_EQ(screen->fromEdit()->text(), u"02-111-2222");
}

// Fill tells the link its provider, then prepares the showing, then logs in, in that order. The
// login is not announced, so a success would be silent, but the link tells a failure in any case.
// Until a login succeeds the commands that need an account stay disabled.
TEST_F(SenderScreenTest, ProviderCommandsWaitForALogin) {
  makeScreen();
  link->loginSucceeds = false;
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678")), QString(), QStringLiteral("5")));
  EXPECT_EQ(link->calls.mid(0, 3), (QStringList{QStringLiteral("provider 5"), QStringLiteral("show"),
                                                QStringLiteral("login")}));
  EXPECT_EQ(shown(), QStringList{QStringLiteral("로그인 실패")});
  for (SmsCommand command : {SmsCommand::Balance, SmsCommand::Payment, SmsCommand::Result, SmsCommand::Manage,
                             SmsCommand::Send})
    EXPECT_FALSE(screen->commandButton(command)->isEnabled()) << int(command);
  // Login stays available, or the user could not try again after a failure.
  EXPECT_TRUE(screen->commandButton(SmsCommand::Login)->isEnabled());
  // A command the profile does not offer has no button at all, so callers must be ready for a null
  // pointer.
  EXPECT_EQ(screen->commandButton(SmsCommand::System), nullptr);
  EXPECT_EQ(screen->windowTitle(), QStringLiteral(" 문자메시지 ( 문자네2012 )(test)"));
  EXPECT_EQ(screen->dateEdit()->text(), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));

  link->loginSucceeds = true;
  // A login by the button is announced, so its success is told in a box, unlike that of the login
  // made by Fill.
  QTest::mouseClick(screen->commandButton(SmsCommand::Login), Qt::LeftButton);
  EXPECT_EQ(shown().last(), u"로그인에 성공하였습니다.");
  EXPECT_TRUE(screen->commandButton(SmsCommand::Send)->isEnabled());
  EXPECT_EQ(screen->accountBox()->title(), u" 전송정보 / tester");
  QTest::mouseClick(screen->commandButton(SmsCommand::Balance), Qt::LeftButton);
  // The labels follow the order of the balance's fields: cost at 0 and the link's third value at
  // 2. The report told afterwards is built from the cost as well.
  EXPECT_EQ(screen->balanceLabel(0)->text(), u"23,456");
  EXPECT_EQ(screen->balanceLabel(2)->text(), u"1,234");
  EXPECT_EQ(shown().last(), u"사용 가능한 금액 : 23,456");
}

TEST_F(SenderScreenTest, EveryShowingStartsInTheMessagePane) {
  makeScreen();
  for (int showing = 0; showing < 2; ++showing) {
    ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678")), QString(), QStringLiteral("5")));
    EXPECT_EQ(screen->focusWidget(), screen->messagePane()) << showing;
    // Moves the keyboard away before closing, so that the second round shows the focus being set
    // anew and not merely left where it was.
    screen->findChild<QPushButton*>(QStringLiteral("SpeedButtonClose"))->setFocus();
    screen->close();
  }
}

// The screen is disabled while it sends, which takes the keyboard off its
// boxes: once the send has ended, sent or refused, the keyboard is back on
// the box it was on, not on no box at all.
TEST_F(SenderScreenTest, ASendGivesTheKeyboardBackToItsBox) {
  makeScreen();
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678"), QStringLiteral("본문")), QString(),
                           QStringLiteral("5")));
  // The boxes belong to the screen made above, so both cases must run on that one screen. The
  // second starts on the sender box, to show that the focus returns to where it was and not simply
  // to the message pane.
  const struct {
    const char* how;
    QWidget* box;
    QStringList failing;
  } cases[] = {{"sent", screen->messagePane(), {}},
               {"refused", screen->fromEdit(), {QStringLiteral("010-1234-5678")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    link->failingPhones = c.failing;
    c.box->setFocus();
    ASSERT_EQ(screen->focusWidget(), c.box);
    EXPECT_EQ(screen->Send(), c.failing.isEmpty());
    EXPECT_EQ(screen->focusWidget(), c.box);
  }
}

TEST_F(SenderScreenTest, PaneKeysPhrasesAndPictures) {
  makeScreen(suremScreenProfile());
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678"), QStringLiteral("안녕하세요  \r\n")), QString(),
                           QStringLiteral("1")));
  // The symbol goes directly behind the text: the two blanks and the line break at its end are
  // dropped first.
  QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("xEditS04")), Qt::LeftButton);
  EXPECT_EQ(screen->messagePane()->text(), u"안녕하세요★");
  screen->messagePane()->setText(QStringLiteral("가나다라마바사아자차\r\n카타파하"));
  // Packing joins the lines and breaks them anew at 16 bytes, that is eight syllables: lines of
  // ten and four syllables become lines of eight and six.
  QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("StaticTextPack")), Qt::LeftButton);
  EXPECT_EQ(screen->messagePane()->text(), QStringLiteral("가나다라마바사아\r\n자차카타파하"));

  // A blank pane keeps no phrase; a full one goes to the phrase book.
  screen->messagePane()->setText(QStringLiteral("  "));
  screen->KeepPhrase();
  EXPECT_EQ(shown().last(), u"메시지창에 내용이 비워있으므로 저장이 안됩니다.");
  screen->messagePane()->setText(QStringLiteral(" 첫째\r\n\r\n둘째  "));
  screen->KeepPhrase();
  // Read back by another program, so this checks the file itself. The leading blank is kept as a
  // dot, the trailing blanks are gone, the empty line inside stays, and the group is blank.
  EXPECT_EQ(peerRows(dataPath(QStringLiteral("SLSMS.DBF")), {QStringLiteral("SMSGRP"), QStringLiteral("SMSMSG")}),
            (QList<QStringList>{{QString(), QStringLiteral(".첫째\r\n\r\n둘째")}}));

  // A picture is attached by its key and sent with the message.
  const QString picture = root() + QStringLiteral("/사진.jpg");
  QImage(8, 8, QImage::Format_RGB32).save(picture, "JPG");
  // Has to be set up before ChoosePicture(), which does not return until its dialog is closed.
  onNextDialog([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.selectFile(picture);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast; being virtual,
    // the call still runs the file dialog's own version.
    static_cast<QDialog&>(files).accept();
  });
  screen->ChoosePicture();
  EXPECT_EQ(screen->pictureKey()->text(), u"사진첨부(1)");
  screen->messagePane()->setText(QStringLiteral("사진"));
  ASSERT_TRUE(screen->Send());
  EXPECT_EQ(link->messages.last().picture, picture);
  // An empty path takes the picture off again, and the key loses its count.
  screen->AttachPicture(QString());
  EXPECT_EQ(screen->pictureKey()->text(), u"사진첨부");
}

TEST_F(SenderScreenTest, ASpreadsheetListReplacesTheRecipients) {
  const QString path = root() + QStringLiteral("/list.xlsx");
  // The workbook is made by Python's openpyxl, so a real file from another program is read. With
  // -c, sys.argv[1] is the first argument after the script, here the path.
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook()\nsheet = book.active\n"
                      "for row in [['010-1111-0001',''],['010-1111-0002','b'],['010-1111-0003','c'],['010-1111-0004','d'],"
                      "['010-1111-0005','e'],['010-1111-0006','f'],['010-1111-0003','g']]: sheet.append(row)\n"
                      "book.save(sys.argv[1])\n"),
       path});
  ASSERT_EQ(code, 0) << output.toStdString();
  makeScreen(msoftScreenProfile());
  ASSERT_TRUE(screen->Fill(toOne(QStringLiteral("010-1234-5678")), QString(), QStringLiteral("4")));
  onNextDialog([&](QDialog& dialog) { static_cast<TFormSLSMSExcel&>(dialog).LoadFile(path); });
  QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("SpeedButtonExcel")), Qt::LeftButton);
  // The seven rows take the place of the one person named in the request; they are not added to
  // that person.
  EXPECT_EQ(screen->toEdit()->text(), u"단체발송(7)");
  EXPECT_EQ(screen->Recipients().entry(2).Mark, u'*');
  EXPECT_EQ(screen->Recipients().entry(6).Mark, u' ');
  EXPECT_EQ(screen->Recipients().DupeCount(), 1);

  // A file that cannot be read is refused with its real reason only, and
  // leaves the list and the window open.
  writeFile(root() + QStringLiteral("/bad.xls"), QStringLiteral("표 아님"));
  onNextDialog([&](QDialog& dialog) {
    auto& window = static_cast<TFormSLSMSExcel&>(dialog);
    EXPECT_FALSE(window.LoadFile(root() + QStringLiteral("/bad.xls")));
    EXPECT_FALSE(window.Loaded);
    // The failed load leaves the window open, so it must be closed here for LoadSpreadsheet() to
    // return.
    window.reject();
  });
  screen->LoadSpreadsheet();
  EXPECT_EQ(screen->Recipients().Count(), 7);
  EXPECT_EQ(shown().last(), u"엑셀 파일이 아니어서 읽을 수 없습니다: bad.xls");
}

// With SendNow, Fill itself sends and returns the outcome. Such a send shows no boxes for what it
// would tell, but the provider's question is still put to the user, and a no stops it before the
// link is asked to send.
TEST_F(SenderScreenTest, SendAtOnceIsQuietButAsksAndARequestDuringASendWaits) {
  makeScreen();
  link->loginSucceeds = false;
  link->question = QStringLiteral("확실히 전송하겠습니까 ?");
  TxSMS request = toOne(QStringLiteral("010-1234-5678"), QStringLiteral("바로"));
  request.SendNow = true;
  EXPECT_TRUE(screen->Fill(request, QString(), QStringLiteral("5")));
  // Not even the failed login is told; the provider's question is asked.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  // Answers the next question with no, so the count of sent phones stays at the one from the first
  // request.
  boxes.queueAnswers({false});
  EXPECT_FALSE(screen->SendAtOnce());
  EXPECT_EQ(sentPhones().size(), 1);
  link->question.clear();
  const qsizetype asked = boxes.shown().size();
  // The quiet lasts only for the send itself; a later send by the user has to tell its outcome
  // again.
  EXPECT_FALSE(screen->Quiet());
  link->failingPhones = {QStringLiteral("010-1234-5678")};
  // A failure is silent too, so the return value is the caller's only sign of it.
  EXPECT_FALSE(screen->Fill(request, QString(), QStringLiteral("5")));
  EXPECT_EQ(boxes.shown().size(), asked);

  // A second request while the first goes out does not touch its list.
  link->failingPhones.clear();
  // Starts as true, so only a Fill that was really called and refused can make it false.
  bool second = true;
  link->duringSend = [&] {
    link->duringSend = nullptr;
    second = screen->Fill(toOne(QStringLiteral("010-0000-0000")), QString(), QStringLiteral("5"));
  };
  screen->messagePane()->setText(QStringLiteral("본문"));
  EXPECT_TRUE(screen->Send());
  EXPECT_FALSE(second);
  // The refusal of the second request is told while the first is still going out, hence before the
  // first one's success.
  EXPECT_EQ(shown().mid(asked), (QStringList{QStringLiteral("문자메시지를 보내는 중입니다.\r\r전송이 끝난 뒤에 다시 하십시오."),
                                             QStringLiteral("SMS 전송을 완료하였습니다.")}));
  EXPECT_EQ(screen->toEdit()->text(), u"010-1234-5678");
}

// A send-at-once a background task makes (a call's notice while the office
// is away) finds nobody at the screen: it asks nothing and opens no box,
// reporting what it would have told. The user's own send-at-once still
// asks, and every send once the task's request is over. (That it
// leaves the keyboard where it is needs a window manager: the call
// window's front-desk test shows it.)
TEST_F(SenderScreenTest, AnUnattendedSendAtOnceAsksNothingAndOpensNoBox) {
  // The failed login does not stop the send in these cases. Attended, only the question appears
  // and nothing is reported; unattended, no box opens and the login failure and the outcome go to
  // the report, in that order.
  const struct {
    const char* name;
    bool unattended;
    bool fails;
    QList<MessageBoxKind> boxes;
    bool sent;
    QStringList reported;
  } cases[] = {
      {"attended", false, false, {MessageBoxKind::YesNo}, true, {}},
      {"unattended", true, false, {}, true, {QStringLiteral("로그인 실패"), QStringLiteral("SMS 전송을 완료하였습니다.")}},
      {"unattended, refused by the provider", true, true, {}, false,
       {QStringLiteral("로그인 실패"), QStringLiteral("전송실패 010-1234-5678")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeScreen();
    link->loginSucceeds = false;
    link->question = QStringLiteral("확실히 전송하겠습니까 ?");
    if (c.fails) link->failingPhones = {QStringLiteral("010-1234-5678")};
    TxSMS request = toOne(QStringLiteral("010-1234-5678"), QStringLiteral("부재중 전화"));
    request.SendNow = true;
    QStringList reported;
    // It is the presence of this callback that makes the request unattended. It writes into a
    // variable of this round, which is compared again below to show that nothing more arrives
    // after Fill has returned.
    if (c.unattended) request.UnattendedReport = [&reported](const QString& text) { reported << text; };
    const qsizetype boxesBefore = boxes.shown().size();

    EXPECT_EQ(screen->Fill(request, QString(), QStringLiteral("5")), c.sent);
    QList<MessageBoxKind> asked;
    for (const auto& box : boxes.shown().mid(boxesBefore)) asked << box.kind;
    EXPECT_EQ(asked, c.boxes);
    // The phone is recorded in the failing case as well, as the link notes each send before it
    // answers.
    EXPECT_EQ(sentPhones(), QStringList{QStringLiteral("010-1234-5678")});
    EXPECT_EQ(reported, c.reported);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->Quiet());

    // The user's own send afterwards asks and tells in boxes again.
    EXPECT_EQ(screen->Send(), !c.fails);
    // Two boxes more than Fill left behind: the provider's question and the outcome, told whether
    // the send succeeded or failed.
    ASSERT_EQ(boxes.shown().size(), boxesBefore + c.boxes.size() + 2);
    EXPECT_EQ(boxes.shown()[boxesBefore + c.boxes.size()].kind, MessageBoxKind::YesNo);
    EXPECT_EQ(reported, c.reported);
  }
}

}  // namespace
