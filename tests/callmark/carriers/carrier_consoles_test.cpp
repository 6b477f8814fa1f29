// The KT and LG U+ consoles of the settings window over bridges played by
// the test.
#include "tests/callmark/carriers/fake_carrier_bridge.h"
#include "foundation/edit/masked_edit.h"
#include "tests/support/program_folder_fixture.h"
#include "foundation/routines/format_routines.h"
#include "platform/secret/secret_store.h"
#include "tests/support/serial_line_pair.h"
#include "callmark/carriers/kt_results.h"
#include "callmark/settings/caller_settings_window.h"
#include "callmark/settings/raised_text.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>

namespace {

// Drives the settings window's carrier buttons and checks both ends: what the bridge received and
// what the labels, edits and buttons then show. SetUp puts the key, one stored password and the
// bridges' addresses in place before a test makes its window. A test scripts the bridge's answers
// first, then presses buttons; the answer to a press is checked as soon as click() returns. Events
// the bridge sends on its own arrive later, so each is awaited with waitUntil before the checks
// that depend on it.
class CarrierConsolesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    SecretStore secrets(perPcSettingsFolder());
    secrets.setValue(QStringLiteral("CallerKtAuthKey"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    secrets.setValue(QStringLiteral("CallerLgPassword02"), QStringLiteral("stored2"));
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[KT]\r\nBridge=%1\r\n[LGCEN]\r\nUS01=Y\r\nID01=%2\r\nUS02=Y\r\nID02=%3\r\n"
                             "FW01=0\r\nFW02=1\r\nFT02=%4\r\nBridge=%5\r\n")
                  .arg(m_kt.address(), raisedText(QStringLiteral("070-1234-0001")),
                       raisedText(QStringLiteral("070-1234-0002")), QStringLiteral("010-2222-3333"), m_lg.address()));
  }

  template <typename T>
  static T* child(const QWidget& window, const QString& name) {
    // ASSERT_NE cannot be used in a function that returns a value, so a name that matches no
    // widget of type T is reported here and null goes back to the caller.
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  static QPushButton* button(const QWidget& window, const char* name) {
    return child<QPushButton>(window, QLatin1String(name));
  }

  // Made with the fixture object, so both have addresses before SetUp writes them to the INI, and
  // both outlive the windows local to a test body.
  FakeCarrierBridge m_kt;
  FakeCarrierBridge m_lg;
};

TEST_F(CarrierConsolesTest, TheKtConsoleLogsInAndOutAndShowsTheCarriersAnswers) {
  // The answers are used in order: the first login that reaches the bridge gets 405, the next 200.
  // The press with empty edits must not reach it, or it would use up the 405.
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("405")}, {QStringLiteral("200")}});
  // Declared outside the block so that a box shown while the window closes is still counted at the
  // end.
  ScriptedMessageBoxes boxes;
  {
    TFormSLCallerSet window;
    window.show();
    QLabel* status = child<QLabel>(window, QStringLiteral("LabelConnectQook"));
    button(window, "SpeedButtonQookLogin")->click();
    EXPECT_EQ(status->text(), QStringLiteral("로그인에 필요한 정보가 충분치 않습니다."));
    EXPECT_TRUE(m_kt.received(QStringLiteral("LOGIN")).isEmpty());

    child<TxEdit>(window, QStringLiteral("xEditKTID"))->setText(QStringLiteral("office1"));
    // The blanks at both ends are dropped before sending: the bridge gets "typed".
    child<TxEdit>(window, QStringLiteral("xEditKTPW"))->setText(QStringLiteral(" typed "));
    button(window, "SpeedButtonQookLogin")->click();
    EXPECT_EQ(status->text(), QStringLiteral("비밀번호 오류"));
    button(window, "SpeedButtonQookLogin")->click();
    EXPECT_EQ(status->text(), QStringLiteral("서버로 요청성공함"));
    EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).last(),
              (QStringList{"LOGIN", "1", "0123456789abcdef0123456789abcdef01234567", "office1", "typed"}));

    // The carrier's events: connected, logged in elsewhere, logged in.
    EXPECT_FALSE(button(window, "SpeedButtonQookLogOut")->isEnabled());
    m_kt.event({"CONNECT", "1"});
    ASSERT_TRUE(waitUntil([&] { return status->text() == u"서버 접속 성공"; }));
    m_kt.event({"LOGIN", "400"});
    ASSERT_TRUE(waitUntil([&] { return status->text() == u"다른곳에서 로그인함"; }));
    // Event 400 offers the kick-out, but log-out stays off because this window holds no session
    // yet.
    EXPECT_TRUE(button(window, "SpeedButtonQookLoginKickOut")->isEnabled());
    EXPECT_FALSE(button(window, "SpeedButtonQookLogOut")->isEnabled());
    // The earlier answer 200 only said that the request was taken. The session starts with this
    // event, which turns log-out on and login off.
    m_kt.event({"LOGIN", "200"});
    ASSERT_TRUE(waitUntil([&] { return button(window, "SpeedButtonQookLogOut")->isEnabled(); }));
    EXPECT_FALSE(button(window, "SpeedButtonQookLogin")->isEnabled());
    EXPECT_TRUE(button(window, "SpeedButtonQookSetMyInfo")->isEnabled());
    window.reject();
  }
  // Closing logs out what this window logged in; nothing was saved.
  EXPECT_EQ(m_kt.received(QStringLiteral("LOGOUT")).size(), 1);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A bridge that takes the connection and never answers: the window keeps
// running its events while the login waits for its time-out, and a second
// press meanwhile starts nothing.
TEST_F(CarrierConsolesTest, ASilentBridgeKeepsTheWindowLiveWhileTheLoginWaits) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  // Replaces the INI of SetUp before the window is made; the key in the secret store stays, so the
  // login has all it needs to go out.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[KT]\r\nBridge=127.0.0.1:%1\r\n").arg(silent.serverPort()));
  ScriptedMessageBoxes boxes;
  TFormSLCallerSet window;
  window.show();
  child<TxEdit>(window, QStringLiteral("xEditKTID"))->setText(QStringLiteral("office1"));
  child<TxEdit>(window, QStringLiteral("xEditKTPW"))->setText(QStringLiteral("typed"));
  QPushButton* login = button(window, "SpeedButtonQookLogin");
  QElapsedTimer clock;
  // Stays -1 if the timer never ran during the login, which the ASSERT_GE below tells apart from a
  // late tick.
  qint64 ticked = -1;
  // Set before the press, it can fire only if the waiting login runs the event loop. At about 300
  // ms it notes the time and presses again, inside the first press's own wait.
  QTimer::singleShot(300, &window, [&] {
    ticked = clock.elapsed();
    login->click();
  });
  clock.start();
  login->click();
  EXPECT_GE(clock.elapsed(), 4000);  // the login waited for its time-out
  ASSERT_GE(ticked, 0);
  EXPECT_LT(ticked, 1000);
  // A login that timed out shows the text of result 500.
  EXPECT_EQ(child<QLabel>(window, QStringLiteral("LabelConnectQook"))->text(), ktConsoleResult(500));
  EXPECT_LT(clock.elapsed(), 9000);  // one wait, not two
  window.reject();
}

TEST_F(CarrierConsolesTest, TheLgConsoleShowsEachLinesStateAndTellsWhichForwardingFailed) {
  m_lg.script(QStringLiteral("LOGIN"), {{QStringLiteral("1")}});
  m_lg.script(QStringLiteral("FORWARD"), {{QStringLiteral("1")}, {QStringLiteral("0")}});
  ScriptedMessageBoxes boxes;
  TFormSLCallerSet window;
  window.show();
  QCheckBox* line1 = child<QCheckBox>(window, QStringLiteral("CheckBoxLGCenU01"));
  QCheckBox* line2 = child<QCheckBox>(window, QStringLiteral("CheckBoxLGCenU02"));
  EXPECT_EQ(line1->text(), QStringLiteral("회선01"));
  EXPECT_FALSE(button(window, "SpeedButtonLGCenFW")->isEnabled());
  child<TxEdit>(window, QStringLiteral("xEditLGCenPW01"))->setText(QStringLiteral("typed 1"));
  button(window, "SpeedButtonLGCenLogin")->click();
  // A password edit left empty stands for the stored password.
  EXPECT_EQ(m_lg.received(QStringLiteral("LOGIN")),
            (QList<QStringList>{{"LOGIN", "07012340001", "typed1", "0"}, {"LOGIN", "07012340002", "stored2", "0"}}));
  EXPECT_FALSE(button(window, "SpeedButtonLGCenLogin")->isEnabled());
  EXPECT_TRUE(button(window, "SpeedButtonLGCenLogout")->isEnabled());

  // The second argument names the line the event belongs to; the extension 101 ends up in that
  // line's tool tip.
  m_lg.event({"LOGINRESULT", "STATUS:1|AGENTEXTEN:101|CALLERID:07012340001"}, QStringLiteral("07012340001"));
  m_lg.event({"LOGINRESULT", "STATUS:1|AGENTEXTEN:102|CALLERID:07012340002"}, QStringLiteral("07012340002"));
  ASSERT_TRUE(waitUntil([&] { return line1->text() == u"성공01" && line2->text() == u"성공02"; }));
  EXPECT_EQ(line1->toolTip(), QStringLiteral("로그인 성공함 전화번호(07012340001)  내선번호(101)"));
  EXPECT_EQ(child<TxEdit>(window, QStringLiteral("xEditLGCenNE02"))->text(), QStringLiteral("102"));
  EXPECT_TRUE(button(window, "SpeedButtonLGCenFW")->isEnabled());
  m_lg.event({"RING", "ISDIAL:0|CALLERID:0315550001"}, QStringLiteral("07012340002"));
  ASSERT_TRUE(waitUntil([&] { return button(window, "SpeedButtonLGCenTE02")->isEnabled(); }));
  EXPECT_EQ(child<TxEdit>(window, QStringLiteral("xEditLGCenTE02"))->text(), xFormatPhone(u"0315550001"));

  // Line 1 lifts its forwarding; line 2's is refused and named.
  button(window, "SpeedButtonLGCenFW")->click();
  const QList<QStringList> forwards = m_lg.received(QStringLiteral("FORWARD"));
  ASSERT_EQ(forwards.size(), 2);
  EXPECT_EQ(forwards[0], (QStringList{"FORWARD", "0", "", "", "", "0", "0"}));
  EXPECT_EQ(forwards[1].mid(1, 3), (QStringList{"1", "0", "01022223333"}));  // "무조건"
  // One box for two requests: the accepted line adds none. ASSERT, because the checks below index
  // the list.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("회선02")));
  EXPECT_FALSE(boxes.shown()[0].message.contains(QStringLiteral("회선01")));

  m_lg.event({"LOGINRESULT", "STATUS:-2"}, QStringLiteral("07012340002"));
  ASSERT_TRUE(waitUntil([&] { return line2->text() == u"실패02"; }));
  EXPECT_EQ(line2->toolTip(), QStringLiteral("로그인 실패함 ( 패스워드 오류 )"));

  button(window, "SpeedButtonLGCenLogout")->click();
  EXPECT_EQ(m_lg.received(QStringLiteral("LOGOUT")).size(), 2);
  EXPECT_TRUE(button(window, "SpeedButtonLGCenLogin")->isEnabled());
}

}  // namespace
