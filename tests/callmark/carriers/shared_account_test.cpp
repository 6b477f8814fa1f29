// One KT account shared by the PCs of an office, over a carrier the test
// plays (fake_carrier_bridge.h, actAsAccount): one session per account, the
// newest; a call rings on it, or, while there is none, goes onto the
// account's missed list. This PC is the test's own process; the other PCs
// are callmark processes of their own on the same data folder, stopped and
// killed by signals. Calls ring throughout, each with a sequence of its own.
#include "tests/callmark/callmark_pc_process.h"
#include "tests/callmark/carriers/carrier_lines_fixture.h"
#include "tests/callmark/window/first_read.h"
#include "tests/support/next_dialog.h"
#include "callmark/carriers/kt_call_receiver.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// A call the test rang: where the carrier sent it, and whether the program
// there was stopped then (its calls are lost if it is killed before it
// goes on).
struct RungCall {
  QString sequence;
  int connection;  // 0: onto the missed list
  bool toAStoppedPc;
};

class SharedKtAccountTest : public CarrierLinesTest {
 protected:
  void SetUp() override {
    CarrierLinesTest::SetUp();
    m_kt.actAsAccount();
    m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
    writeAccounts(true, false);
    // No away notices: every call would send one.
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
    QObject::connect(&m_ringer, &QTimer::timeout, &m_ringer, [this] { ringOne(); });
  }

  // This PC's callmark, started, its log read: its call window.
  TFormSLCallerMain* startThisPc() {
    m_strip = std::make_unique<TFormMainCallmark>();
    m_strip->CallerStartUp();
    settle(*m_strip->callWindow());
    return m_strip->callWindow();
  }

  // The program folder of another PC on this data folder, set to the same
  // KT account, with no caller-ID box.
  QString otherPcHome(int pc) {
    const QString folder = root() + QStringLiteral("/pc%1/").arg(pc);
    writeFile(folder + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=%1\r\n[KT]\r\nUserOK=Y\r\nUserID=%2\r\nBridge=%3\r\n")
                  .arg(home(), raisedText(QStringLiteral("office1")), m_kt.address()));
    writeFile(folder + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=\r\n"));
    SecretStore secrets(folder + QStringLiteral("LOG"));
    secrets.setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
    secrets.setValue(QStringLiteral("CallerKtAuthKey"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    secrets.setValue(QStringLiteral("CallerKtPassword"), QStringLiteral("kt pw"));
    return folder;
  }

  void ringOne() {
    const QString sequence = QString::number(m_rung.size() + 1000);
    const int connection = m_kt.ring(QStringLiteral("031555") + sequence, sequence,
                                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const bool stopped = connection == m_stoppedConnection || (m_othersStopped && connection != m_ours);
    m_rung.append({sequence, connection, connection != 0 && stopped});
  }

  // Stops the process of the PC holding the session (as a hang would), once
  // every call rung so far is in the log, so that each call after is either
  // the stopped PC's or another's.
  void stopTheHolder(qint64 pid) {
    m_ringer.stop();
    ASSERT_TRUE(waitUntil([this] { return missingCalls().isEmpty(); }, 30'000))
        << missingCalls().join(u' ').toStdString();
    m_stoppedConnection = m_kt.session();
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    m_ringer.start(kRingEvery);
  }

  // Rings for ms while the event loop runs.
  void ringFor(int ms) {
    m_ringer.start(kRingEvery);
    waitUntil([] { return false; }, ms);
  }

  // The sequences of the calls the carrier did not send to a stopped PC
  // that the log does not hold exactly once.
  QStringList missingCalls() const {
    QMap<QString, int> logged;
    for (const QString& key : loggedKeys()) ++logged[key];
    QStringList missing;
    for (const RungCall& call : m_rung)
      if (!call.toAStoppedPc && logged.value(u'q' + call.sequence) != 1) missing << call.sequence;
    return missing;
  }

  // Once the ringing stopped: every call not sent to a stopped PC logged
  // once (those the carrier kept fetched by a login) and nothing left on
  // the missed list; the calls lost with a stopped PC counted.
  void expectNoCallLostButAStoppedPcs(const char* what) {
    m_ringer.stop();
    EXPECT_TRUE(waitUntil([this] { return missingCalls().isEmpty() && m_kt.missed().isEmpty(); }, 30'000))
        << "not logged once: " << missingCalls().join(u' ').toStdString()
        << "; on the missed list: " << m_kt.missed().join(u' ').toStdString();
    const qsizetype lost = std::count_if(m_rung.cbegin(), m_rung.cend(), [](const RungCall& call) { return call.toAStoppedPc; });
    std::printf("%s: %lld calls, %lld rang on a stopped PC before the take-back\n", what, qint64(m_rung.size()),
                qint64(lost));
  }

  static constexpr int kRingEvery = 250;
  ScriptedMessageBoxes m_boxes;
  std::unique_ptr<TFormMainCallmark> m_strip;
  QTimer m_ringer;
  QList<RungCall> m_rung;
  int m_stoppedConnection = -1;
  // Every PC but this one (its connection m_ours) is stopped from its login on.
  bool m_othersStopped = false;
  int m_ours = -1;
};

// The other PC takes the session and holds it while it runs (this PC
// watches and leaves it there); stopped (SIGSTOP) it answers no more: this
// PC takes the session back within seconds, logs every call that rings
// after, and the other PC, killed after a minute, takes none with it. A
// third PC takes the session next and is stopped too: this PC takes it
// back again.
TEST_F(SharedKtAccountTest, APcStoppedHoldingTheSessionIsTakenOverAsOftenAsItHappensAndNoCallIsLostAfter) {
  KtCallReceiver* kt = startThisPc()->ktReceiver();
  ASSERT_TRUE(kt->isLoggedIn());
  const int ours = m_kt.session();
  m_ringer.start(kRingEvery);

  for (int pc = 1; pc <= 2; ++pc) {
    SCOPED_TRACE(pc);
    CallmarkPc other(otherPcHome(pc), true);
    other.answer();  // started, logged in
    ASSERT_TRUE(waitUntil([&] { return kt->isWatching(); }, 10'000));
    const int theirs = m_kt.session();
    EXPECT_NE(theirs, ours);
    // While it runs, it keeps the session.
    ringFor(4000);
    EXPECT_TRUE(kt->isWatching());
    EXPECT_EQ(m_kt.session(), theirs);

    stopTheHolder(other.processId());
    QElapsedTimer stopped;
    stopped.start();
    ASSERT_TRUE(waitUntil([&] { return kt->isLoggedIn(); }, 30'000));
    std::printf("stopped PC %d's session taken back after %lld ms\n", pc, stopped.elapsed());
    EXPECT_LT(stopped.elapsed(), 15'000);
    EXPECT_EQ(m_kt.session(), ours);
    ringFor(pc == 1 ? int(std::max<qint64>(0, 60'000 - stopped.elapsed())) : 3000);
    other.kill();
    ringFor(2000);
  }
  expectNoCallLostButAStoppedPcs("two PCs stopped in turn");
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// The other PC logs in and is stopped before it could mark the session as
// its own: this PC takes the session back as soon as no mark comes, and
// every call after is logged.
TEST_F(SharedKtAccountTest, APcStoppedAtItsLoginIsTakenOverAndNoCallIsLostAfter) {
  KtCallReceiver* kt = startThisPc()->ktReceiver();
  ASSERT_TRUE(kt->isLoggedIn());
  m_ringer.start(kRingEvery);

  m_ours = m_kt.session();
  m_othersStopped = true;
  std::atomic<qint64> otherPid{0};
  std::atomic<bool> stoppedAtLogin{false};
  m_kt.onOperation([&](const QStringList& fields) {
    // Before its login is answered: it never reads the answer.
    if (fields.first() != u"LOGIN" || stoppedAtLogin || otherPid == 0) return;
    stoppedAtLogin = ::kill(pid_t(qint64(otherPid)), SIGSTOP) == 0;
  });
  CallmarkPc other(otherPcHome(1), true);
  otherPid = other.processId();
  ASSERT_TRUE(waitUntil([&] { return bool(stoppedAtLogin); }, kProgramStartMs));
  ASSERT_TRUE(waitUntil([&] { return kt->isWatching(); }, 10'000));
  QElapsedTimer stopped;
  stopped.start();
  ASSERT_TRUE(waitUntil([&] { return kt->isLoggedIn(); }, 30'000));
  std::printf("session of the PC stopped at its login taken back after %lld ms\n", stopped.elapsed());
  EXPECT_LT(stopped.elapsed(), 10'000);
  ringFor(3000);
  other.kill();
  m_kt.onOperation({});
  expectNoCallLostButAStoppedPcs("a PC stopped at its login");
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// A settings save while calls ring: one that changes nothing of the KT line
// keeps the session (no logout, no login); one that changes its password
// logs out and in, and the call that rings between, which the carrier keeps
// on its missed list, is fetched at the login: none is left there, and
// every call is logged once.
TEST_F(SharedKtAccountTest, ASettingsSaveDuringKtCallsLeavesNoneOnTheMissedList) {
  const struct {
    const char* what;
    QString password;  // typed; empty: none
    int logins;
  } cases[] = {{"a save changing nothing of the KT line", {}, 0}, {"a save changing its password", QStringLiteral("new pw"), 1}};
  TFormSLCallerMain* calls = startThisPc();
  ASSERT_TRUE(calls->ktReceiver()->isLoggedIn());
  m_ringer.start(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    waitUntil([] { return false; }, 300);
    m_kt.forget();
    QMutex mutex;
    QString rungBetween;
    m_kt.onOperation([&](const QStringList& fields) {
      if (fields.first() != u"LOGOUT") return;
      const QString sequence = QStringLiteral("77");
      m_kt.ringNext(QStringLiteral("0315550077"), sequence, QStringLiteral("2024-03-04 09:15:00"));
      const QMutexLocker lock(&mutex);
      rungBetween = sequence;
    });
    onNextDialog([&](QDialog& dialog) {
      if (!c.password.isEmpty()) dialog.findChild<TxEdit*>(QStringLiteral("xEditKTPW"))->setText(c.password);
      QTest::keyClick(&dialog, Qt::Key_F12);
    });
    calls->ShowSettings();
    waitUntil([] { return false; }, 500);
    m_kt.onOperation({});
    EXPECT_EQ(m_kt.received(QStringLiteral("LOGOUT")).size(), c.logins);
    EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), c.logins);
    EXPECT_TRUE(calls->ktReceiver()->isLoggedIn());
    const QMutexLocker lock(&mutex);
    if (!rungBetween.isEmpty()) m_rung.append({rungBetween, 0, false});
  }
  expectNoCallLostButAStoppedPcs("settings saved twice");
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

}  // namespace
