/*
 * Drives an `LgConsole` without a telephone service by handing it line controls that only write
 * down what they are asked. The fixture's factory makes those controls, and all of them append to
 * one shared list. Tests play both sides: they press the console's buttons, feed it the service's
 * answers as `KEY:value|KEY:value` text, then compare its views and the recorded calls. A line has
 * to be given to `login` and then receive a `loginResult` before its other actions are tried,
 * which `logIn` does for most tests.
 */
#include "platform/carrier/lg_open_api.h"
#include "callmark/carriers/lg_console.h"
#include "foundation/routines/format_routines.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A line's control that records what it is asked and accepts forwarding
// unless told otherwise.
class ScriptedLine : public LgOpenApi {
 public:
  explicit ScriptedLine(QStringList& calls, int line) : m_calls(calls), m_line(line) {}
  // Returning 1 tells nothing of the outcome; a line counts as logged in only once the test passes
  // a `loginResult` to the console.
  int login(const QString& number, const QString& password, int) override {
    record({"login", number, password});
    return 1;
  }
  void logout() override { record({"logout"}); }
  void dial(const QString& number, const QString&, int) override { record({"dial", number}); }
  void reject() override { record({"reject"}); }
  void pickUp(const QString& extension) override { record({"pickUp", extension}); }
  void hold() override { record({"hold"}); }
  void releaseHold() override { record({"release"}); }
  void startRecording() override { record({"record"}); }
  void stopRecording() override { record({"stop"}); }
  // The request is recorded before it is answered, so a refused one still shows in the list. The
  // two trailing integers are not recorded.
  bool setForwarding(const QString& on, const QString& kind, const QString& target, const QString& start, int,
                     int) override {
    record({"forward", on, kind, target, start});
    return !refused.contains(m_line);
  }
  // Static because the console owns the controls and a test has no handle on them; it therefore
  // outlives a test and must be cleared between tests.
  static inline QList<int> refused;

 private:
  void record(const QStringList& call) { m_calls << QString::number(m_line) + u' ' + call.join(u','); }
  QStringList& m_calls;
  int m_line;
};

class LgConsoleTest : public ::testing::Test {
 protected:
  // Controls are numbered from 1 in the order the console asks for them, so a record names the
  // right line only while the console makes them in line order.
  LgConsoleTest()
      : m_console([this](const QString&) { return std::make_unique<ScriptedLine>(m_calls, ++m_made); }, QString()) {
    ScriptedLine::refused.clear();
  }
  void logIn(std::initializer_list<int> lines) {
    std::array<LgConsole::LineInput, kLgLineCount> inputs;
    for (int line : lines)
      inputs[line - 1] = {true, QStringLiteral("070-1234-000%1").arg(line), QString(), QStringLiteral("p w")};
    m_console.login(inputs);
    for (int line : lines)
      m_console.loginResult(line, QStringLiteral("STATUS:1|AGENTEXTEN:10%1|CALLERID:0701234000%1").arg(line));
    // Drops the login records, so a test's expected list starts with its own first action.
    m_calls.clear();
  }

  QStringList m_calls;
  int m_made = 0;
  // Declared last, so it is destroyed first, while the list its controls refer to still exists.
  LgConsole m_console;
};

TEST_F(LgConsoleTest, LoginResultsBecomeTheLinesCaptionsAndHints) {
  std::array<LgConsole::LineInput, kLgLineCount> inputs;
  inputs[0] = {true, QStringLiteral("070-1234-0001"), QString(), QStringLiteral(" p w ")};
  inputs[1] = {true, QStringLiteral("070 1234 0002"), QString(), QStringLiteral("x")};
  EXPECT_EQ(m_console.login(inputs), 2);
  EXPECT_EQ(m_calls, (QStringList{"1 login,07012340001,pw", "2 login,07012340002,x"}));

  struct Case {
    QString text;
    bool loggedIn;
    QString hint;
  };
  const QList<Case> cases{
      {QStringLiteral("STATUS:1|AGENTEXTEN:101|CALLERID:07012340001|MSG:OK"), true,
       QStringLiteral("로그인 성공함 전화번호(07012340001)  내선번호(101)")},
      {QStringLiteral("STATUS:-1"), false, QStringLiteral("로그인 실패함 ( 계정없음 )")},
      {QStringLiteral("STATUS:-2|MSG:bad"), false, QStringLiteral("로그인 실패함 ( 패스워드 오류 )")},
      {QStringLiteral("STATUS:0|DOMAIN:x MSG:no|MSG:서버점검"), false, QStringLiteral("로그인 실패함 ( 서버점검 )")},
      {QStringLiteral("CALLERID:07012340001"), false, QStringLiteral("로그인 실패함 (  )")},
  };
  for (const Case& c : cases) {
    m_console.loginResult(1, c.text);
    EXPECT_EQ(m_console.state(1).loggedIn, c.loggedIn) << c.text.toStdString();
    EXPECT_EQ(m_console.view(1).hint, c.hint) << c.text.toStdString();
    EXPECT_EQ(m_console.view(1).caption, c.loggedIn ? QStringLiteral("성공01") : QStringLiteral("실패01"));
  }
  EXPECT_EQ(m_console.view(3).caption, QStringLiteral("회선03"));
  // The extension from the first, successful result outlasts the failures after it.
  EXPECT_EQ(m_console.view(1).extension, QStringLiteral("101"));
}

TEST_F(LgConsoleTest, RingsAndCallsDriveTheLinesButtons) {
  logIn({1, 2});
  EXPECT_FALSE(m_console.view(1).rejectEnabled);
  // An outgoing call shows "발신", which does nothing.
  m_console.ring(1, QStringLiteral("CHANNEL:SIP/1|ISDIAL:1|CALLERID:0215550000"));
  EXPECT_EQ(m_console.view(1).rejectCaption, QStringLiteral("발신"));
  EXPECT_EQ(m_console.view(1).otherParty, std::optional<QString>(xFormatPhone(u"0215550000")));
  m_console.reject(1);
  // A call coming in can be rejected.
  m_console.ring(2, QStringLiteral("ISDIAL:0|CALLERID:0315550001|UNIQUEID:CALLERID:9"));
  EXPECT_EQ(m_console.view(2).rejectCaption, QStringLiteral("거부"));
  m_console.reject(2);
  EXPECT_EQ(m_calls, QStringList{"2 reject"});

  // Connected: hold and record switch on lines 1, 4 and 7; elsewhere they
  // are enabled and do nothing.
  m_console.channelList(1, QStringLiteral("CHANNELLIST|CHANNEL1:a|CALLER1ID:0215550009"));
  EXPECT_FALSE(m_console.view(1).rejectEnabled);
  EXPECT_TRUE(m_console.view(1).holdEnabled);
  m_console.toggleHold(1);
  EXPECT_EQ(m_console.view(1).holdCaption, QStringLiteral("해지"));
  m_console.toggleHold(1);
  m_console.toggleRecording(1);
  EXPECT_EQ(m_console.view(1).recordCaption, QStringLiteral("종료"));
  m_console.channelList(2, QStringLiteral("CALLER1ID:0315550001"));
  EXPECT_TRUE(m_console.view(2).holdEnabled);
  m_console.toggleHold(2);
  EXPECT_EQ(m_calls, (QStringList{"2 reject", "1 hold", "1 release", "1 record"}));
  m_console.channelOut(1);
  EXPECT_FALSE(m_console.view(1).holdEnabled || m_console.view(1).rejectEnabled);
  EXPECT_TRUE(m_console.anyLoggedIn());

  m_console.logout();
  EXPECT_FALSE(m_console.anyLoggedIn());
}

TEST_F(LgConsoleTest, ForwardingNamesEveryLoggedInLineNotDone) {
  logIn({1, 2, 3, 4});
  ScriptedLine::refused = {4};
  std::array<LgConsole::Forwarding, kLgLineCount> lines;
  lines[0] = {QString(), QStringLiteral("해제"), QString()};
  lines[1] = {QStringLiteral("010-1111-2222"), QStringLiteral("무응답"), QStringLiteral("2024030409")};
  lines[2] = {QString(), QStringLiteral("무조건"), QString()};  // nothing to forward to
  lines[3] = {QStringLiteral("0212345678"), QStringLiteral("동시링"), QString()};
  lines[4] = {QStringLiteral("0212345678"), QStringLiteral("무조건"), QString()};  // not logged in
  const QList<int> notDone = m_console.forward(lines, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
  EXPECT_EQ(notDone, (QList<int>{3, 4}));
  EXPECT_EQ(m_calls, (QStringList{"1 forward,0,,,", "2 forward,1,1,01011112222,2024030409",
                                  "4 forward,1,3,0212345678,2024030514"}));
  EXPECT_EQ(lines[2].start, QStringLiteral("2024030514"));
  EXPECT_TRUE(lines[4].start.isEmpty());
}

TEST_F(LgConsoleTest, DialAndPickUpUseTheOwnLine) {
  logIn({1, 2});
  m_console.dial(2, QStringLiteral("02-555 6666"));
  m_console.pickUp(2, 1);
  m_console.pickUp(2, 0);
  EXPECT_EQ(m_calls, (QStringList{"2 dial,025556666", "2 pickUp,101", "2 pickUp,"}));
}

}  // namespace
