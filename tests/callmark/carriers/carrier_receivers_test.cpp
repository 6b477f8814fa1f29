// The KT and LG U+ lines of the call window over a carrier bridge played
// by the test, the usage notices on the loopback form host, and the SMS the
// call window hands over.
#include "office/callbacks/sms_handover.h"
#include "tests/callmark/carriers/carrier_lines_fixture.h"
#include "callmark/carriers/carrier_lines.h"
#include "callmark/carriers/kt_call_receiver.h"
#include "callmark/carriers/lg_call_receiver.h"
#include "callmark/carriers/session_mark.h"
#include "tests/support/loopback_form_host.h"
#include "tests/support/program_start.h"
#include "platform/net/http_client.h"
#include "platform/carrier/kt_pc_biz.h"
#include "platform/carrier/lg_open_api.h"
#include "foundation/routines/format_routines.h"
#include "tests/support/serial_line_pair.h"
#include "tests/callmark/window/first_read.h"
#include "callmark/settings/raised_text.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>

namespace {

// A hand-over that keeps every request.
class RecordingHandover : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return true;
  }
  bool SmsShowProvider() override { return false; }
  QList<TxSMS> requests;
};

TEST_F(CarrierLinesTest, KtLoginShowsItsResultAndSendsTheLinesAndTheStartNotice) {
  LoopbackFormHost host;
  secrets().setValue(kBackupReportSiteKey, host.site());
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}, {QStringLiteral("405")}});
  m_kt.script(QStringLiteral("LINES"), {{QStringLiteral("0212345678"), QStringLiteral("0298765432")}});
  writeAccounts(true, false);
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  EXPECT_EQ(calls->windowTitle(), QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 서버요청성공"));
  EXPECT_TRUE(calls->ktReceiver()->isLoggedIn());
  ASSERT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), 1);
  EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN"))[0],
            (QStringList{"LOGIN", "1", "0123456789abcdef0123456789abcdef01234567", "office1", "kt pw"}));

  // The line notice after the login, then the start notice, every value
  // encoded, with the forms' user agent.
  const QList<LoopbackFormHost::Request> posts = host.requests();
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[0].path, QStringLiteral("/call/csprogram/csMemCallQook.asp"));
  EXPECT_EQ(posts[0].body, QByteArray("MODE=GUEST&SERI=%c7%d1%b1%b9+1&KTOATL=0212345678%2c0298765432"));
  EXPECT_EQ(posts[1].path, QStringLiteral("/call/csprogram/csMemCall.asp"));
  EXPECT_EQ(posts[1].keys(), (QList<QByteArray>{"MODE", "SERI", "PCIDIS", "KTOAIS", "KTOALM", "KTOAID"}));
  EXPECT_EQ(posts[1].value("PCIDIS"), "5");
  EXPECT_EQ(posts[1].value("KTOAIS"), "H");
  EXPECT_EQ(posts[1].value("KTOALM"), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toLatin1());
  EXPECT_EQ(posts[1].value("KTOAID"), "office1");
  EXPECT_EQ(posts[1].headers.value(QStringLiteral("user-agent")), QLatin1String(net::kFormUserAgent));

  // A restart with the account as it was keeps the session; one with
  // another password logs out first, and a refused login says why and
  // sends no lines.
  host.forget();
  calls->InitReceivers(false);
  EXPECT_TRUE(m_kt.received(QStringLiteral("LOGOUT")).isEmpty());
  EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), 1);
  EXPECT_TRUE(calls->ktReceiver()->isLoggedIn());
  host.forget();
  secrets().setValue(QStringLiteral("CallerKtPassword"), QStringLiteral("new pw"));
  calls->InitReceivers(false);
  EXPECT_EQ(m_kt.received(QStringLiteral("LOGOUT")).size(), 1);
  EXPECT_EQ(calls->windowTitle(), QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 비밀번호오류"));
  EXPECT_FALSE(calls->ktReceiver()->isLoggedIn());
  // The start notice goes from a thread of its own: the window never waits for the server.
  EXPECT_TRUE(waitUntil([&] { return host.paths() == QStringList{QStringLiteral("/call/csprogram/csMemCall.asp")}; }))
      << host.paths().join(u' ').toStdString();

  // Without the carrier's key the control is not asked.
  secrets().setValue(QStringLiteral("CallerKtAuthKey"), QString());
  calls->InitReceivers(false);
  EXPECT_EQ(calls->windowTitle(), QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 인증키비활성"));
  EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), 2);

  // With the KT line switched off the caption tells no earlier result.
  writeAccounts(false, false);
  calls->InitReceivers(false);
  EXPECT_EQ(calls->windowTitle(), QStringLiteral(" CID 수신내역"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CarrierLinesTest, WithoutABridgeKtFailsAsUnreachableAndNoLgLineLogsIn) {
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  // Bridges where nothing listens.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[KT]\r\nUserOK=Y\r\nUserID=%1\r\nBridge=127.0.0.1:1\r\n[LGCEN]\r\nUserOK=Y\r\nUS01=Y\r\n"
                           "ID01=%1\r\nBridge=127.0.0.1:1\r\n")
                .arg(raisedText(QStringLiteral("office1"))));
  strip.CallerStartUp();
  settle(*strip.callWindow());
  EXPECT_EQ(strip.callWindow()->windowTitle(), QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 기타http실패"));
  EXPECT_FALSE(strip.callWindow()->lgReceiver()->isLoggedIn());
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CarrierLinesTest, KtEventsAndMissedCallsLandInTheCallLogOnce) {
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  writeAccounts(true, false);
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                     {"SLM55", QStringLiteral("김구직0317770000")}});
  ScriptedMessageBoxes boxes;
  RecordingHandover sms;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  calls->setSmsHandover(&sms);
  QList<CallPopup> popups;
  calls->setShowCallPopup([&popups](const CallPopup& call) { popups.append(call); });

  // A call answered (200), then a later event of the same call: one row,
  // then marked "B"; the away notifier forwards the call once.
  m_kt.event({"CID", "0317770000", "0212345678", "200", "77", "0"});
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 1; }));
  m_kt.event({"CID", "0317770000", "0212345678", "501", "77", "0"});
  ASSERT_TRUE(waitUntil([] { return logRows().value(0).buffer == u"B"; }));
  // A text message, with its sender's name in the memo.
  m_kt.event({"SMS", "0317770000", "0212345678", "안녕하세요\n내일 뵙겠습니다", "88"});
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 2; }));
  QList<LogRow> rows = logRows();
  EXPECT_EQ(rows[0].key, QStringLiteral("q77"));
  EXPECT_EQ(rows[0].line, QStringLiteral("0212345678"));
  EXPECT_EQ(rows[0].name, QStringLiteral("김구직"));
  EXPECT_EQ(rows[1].key, QStringLiteral("q88"));
  EXPECT_EQ(rows[1].status, QStringLiteral("S"));
  EXPECT_EQ(rows[1].memo.trimmed(), QStringLiteral("고 객 명: 김구직\r\n\r\n안녕하세요\r\n내일 뵙겠습니다"));
  // The call is forwarded; a text message is not announced, so not
  // forwarded either.
  ASSERT_EQ(sms.requests.size(), 1);
  EXPECT_EQ(sms.requests[0].Name1, QStringLiteral("알림이"));
  EXPECT_EQ(sms.requests[0].Phone1, QStringLiteral("010-9999-0000"));
  EXPECT_EQ(sms.requests[0].Message, QStringLiteral("김구직"));
  EXPECT_EQ(sms.requests[0].Sender, xFormatPhone(u"0317770000"));  // as displayed
  EXPECT_TRUE(sms.requests[0].SendNow);

  // A call that comes in marked "B" is logged and never forwarded.
  sms.requests.clear();
  m_kt.event({"CID", "029998888", "0212345678", "501", "79", "0"});
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 3; }));
  EXPECT_TRUE(sms.requests.isEmpty());

  // The missed calls and messages, fetched twice: rows added once, every
  // item confirmed each time; the last of the list comes first.
  m_kt.script(QStringLiteral("MISSEDCOUNT"), {{QStringLiteral("2")}});
  m_kt.script(QStringLiteral("MISSEDLIST"), {{"0317770000", "0212345678", "90", "2024-03-04 09:15:00", "021112222",
                                              "0212345678", "91", "2024-03-04 10:20:00"}});
  m_kt.script(QStringLiteral("SMSCOUNT"), {{QStringLiteral("1")}});
  m_kt.script(QStringLiteral("SMSLIST"), {{"0317770000", "0212345678", "부재중 문자", "92", "2024-03-05 11:30:00"}});
  calls->FetchMissedCalls();
  settle(*calls);
  calls->FetchMissedCalls();
  settle(*calls);
  rows = logRows();
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[3].key, QStringLiteral("q91"));
  EXPECT_EQ(rows[3].date + u' ' + rows[3].time, QStringLiteral("2024.03.04 10:20"));
  EXPECT_EQ(rows[4].key, QStringLiteral("q90"));
  EXPECT_EQ(rows[4].name, QStringLiteral("김구직"));
  EXPECT_EQ(rows[5].status, QStringLiteral("S"));
  EXPECT_EQ(rows[5].memo.trimmed(), QStringLiteral("고 객 명: 김구직\r\n\r\n부재중 문자"));
  for (const LogRow& fetched : rows.mid(3)) EXPECT_EQ(fetched.buffer, QStringLiteral("B"));
  // The start's own fetch found none.
  EXPECT_EQ(m_kt.received(QStringLiteral("MISSEDLIST")).last(), (QStringList{"MISSEDLIST", "1", "0", "2"}));
  EXPECT_EQ(m_kt.received(QStringLiteral("MISSEDCONFIRM")).size(), 4);
  EXPECT_EQ(m_kt.received(QStringLiteral("SMSCONFIRM")).size(), 2);
  EXPECT_EQ(calls->callGrid()->rowCount(), 6);
  EXPECT_TRUE(sms.requests.isEmpty());  // fetched rows are never announced
  EXPECT_EQ(popups.size(), 3);  // calls 77 and 79 and the message

  // Bytes that are no CP949 in a caller's number are left out of it: the
  // call is logged, the status line tells, no box holds the line.
  m_kt.rawLine("!\tCID\t031\xFF" "7770000\t0212345678\t200\t80\t0");
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 7; }));
  EXPECT_EQ(logRows()[6].number, QStringLiteral("0317770000"));
  EXPECT_TRUE(calls->statusLine()->text().contains(u"전화번호"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A KT call or message is dated by the carrier's time when its event gives
// one (a PC stopped meanwhile reads it minutes late), else by the PC clock;
// a time that is no time gives way to the clock's.
TEST_F(CarrierLinesTest, AKtCallIsDatedByTheCarriersTimeWhenItGivesOne) {
  const struct {
    const char* what;
    QStringList event;
    QString dated;  // empty: the PC clock's
  } cases[] = {
      {"a call with the carrier's time", {"CID", "0317770000", "0212345678", "200", "71", "0", "2024-03-04 09:15:00"},
       QStringLiteral("2024.03.04 09:15")},
      {"a call without", {"CID", "0317770000", "0212345678", "200", "72", "0"}, {}},
      {"a message with the carrier's time", {"SMS", "0317770000", "0212345678", "문자", "73", "2024-03-05 11:30:00"},
       QStringLiteral("2024.03.05 11:30")},
      {"a call with a time that is none", {"CID", "0317770000", "0212345678", "200", "74", "0", "2024-13-45 99:99:00"},
       {}},
  };
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  writeAccounts(true, false);
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  TFormSLCallerMain* calls = strip.callWindow();
  settle(*calls);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qsizetype before = logRows().size();
    m_kt.event(c.event);
    ASSERT_TRUE(waitUntil([before] { return logRows().size() == before + 1; }));
    const LogRow row = logRows().last();
    const QString dated = row.date + u' ' + row.time;
    if (!c.dated.isEmpty()) {
      EXPECT_EQ(dated, c.dated);
      continue;
    }
    const QDateTime at = QDateTime::fromString(dated, QStringLiteral("yyyy.MM.dd HH:mm"));
    EXPECT_LE(std::abs(at.secsTo(QDateTime::currentDateTime())), 120) << dated.toStdString();
  }
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A program killed and started again: the carrier hands its calls only to
// a line logged in, so the lines log in before the slower start (a call
// rings then), and the left pane tells how long a line was without a
// session, from the newest call the log holds from it; KT's calls missed
// meanwhile are fetched as "부재중확인" does, without a pop-up.
TEST_F(CarrierLinesTest, LinesLoggedInAtTheStartKeepItsCallsAndTellOfTheTimeWithoutASession) {
  struct Case {
    const char* name;
    bool kt;
    QString login;            // the bridge's answer
    QString lastLine;         // CIDLINE of the killed run's last call
    QString lastKey;          // its CIDSNUM
    QStringList ring;         // an event rung while the start goes on; empty: none
    QString ringNumber;       // the number the event goes to (LG U+ line)
    QStringList missed;       // KT's missed-call list
    QString caption;          // the call window's caption
    QString gapLine;          // the line the pane names; empty: no note
    QStringList keys;         // CIDSNUM of the log's rows ('c': a new key)
    bool heldElsewhere = false;  // another PC holds the KT account until the start
  };
  const QString lgLine = QStringLiteral("070-1234-0001");
  const QList<Case> cases{
      {"KT", true, QStringLiteral("200"), QStringLiteral("0212345678"), QStringLiteral("q5"),
       {"CID", "0317770000", "0212345678", "200", "7", "0"}, {},
       {"021112222", "0212345678", "6", "2024-03-04 09:15:00"},
       QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 서버요청성공"), QStringLiteral("KT OPEN API"), {"q5", "q7", "q6"}},
      {"LG U+", false, QStringLiteral("1"), lgLine, QStringLiteral("c1"),
       {"RING", "CHANNEL:SIP/1|ISDIAL:0|CALLERID:0315550001"}, QStringLiteral("07012340001"), {},
       QStringLiteral(" CID 수신내역"), QStringLiteral("LG U+ 전화번호(070-1234-0001)"), {"c1", "c"}},
      {"KT login failing", true, QStringLiteral("405"), QStringLiteral("0212345678"), QStringLiteral("q5"), {}, {},
       {"021112222", "0212345678", "6", "2024-03-04 09:15:00"},
       QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 비밀번호오류"), {}, {"q5"}},
      {"KT held by another PC until the start", true, QStringLiteral("200"), QStringLiteral("0212345678"),
       QStringLiteral("q5"), {}, {}, {"021112222", "0212345678", "6", "2024-03-04 09:15:00"},
       QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 서버요청성공"), {}, {"q5", "q6"}, true},
  };
  const QDateTime lastCall = QDateTime::currentDateTime().addSecs(-65 * 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& file : QDir(dataFolder()).entryList({QStringLiteral("SLCIDT.*")}))
      QFile::remove(dataPath(file));
    dbf::Table::create(dataPath(QStringLiteral("SLCIDT.DBF")), findTableLayout(u"SLCIDT.DBF")->fields);
    m_kt.forget();
    m_kt.script(QStringLiteral("LOGIN"), {{c.login}});
    m_kt.script(QStringLiteral("MISSEDCOUNT"), {{QString::number(c.missed.size() / 4)}});
    m_kt.script(QStringLiteral("MISSEDLIST"), {c.missed});
    m_lg.script(QStringLiteral("LOGIN"), {{c.login}}, QStringLiteral("07012340001"));
    m_lg.script(QStringLiteral("LOGIN"), {{QStringLiteral("0")}}, QStringLiteral("07012340002"));
    writeAccounts(c.kt, !c.kt);
    addRow("SLCIDT.DBF", {{"CIDDATE", lastCall.toString(QStringLiteral("yyyy.MM.dd"))},
                          {"CIDTIME", lastCall.toString(QStringLiteral("HH:mm"))},
                          {"CIDLINE", c.lastLine},
                          {"CIDSNUM", c.lastKey}});
    ScriptedMessageBoxes boxes;
    // Another program of the office, holding the account and marking it.
    std::unique_ptr<KtCallReceiver> holder;
    if (c.heldElsewhere) {
      holder = std::make_unique<KtCallReceiver>(&makeKtBridgeControl, KtCallReceiver::Hooks{});
      holder->start();
      const QString mark = sessionMarkPath(dataFolder(), QStringLiteral("office1"));
      ASSERT_TRUE(waitUntil([&] { return readSessionMark(mark).holderRuns; }));
    }
    auto lines = std::make_unique<CarrierLines>(&makeKtBridgeControl, &makeLgBridgeControl);
    lines->logInEarly();
    const QDateTime login = lines->loginTime();
    // Rung while the start checks the folder and builds its screens.
    if (!c.ring.isEmpty()) (c.kt ? m_kt : m_lg).event(c.ring, c.ringNumber);
    QElapsedTimer startUp;
    startUp.start();
    while (startUp.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    TFormMainCallmark strip;
    TFormSLCallerMain* calls = strip.callWindow();
    QList<CallPopup> popups;
    calls->setShowCallPopup([&popups](const CallPopup& call) { popups.append(call); });
    calls->adoptCarrierLines(std::move(lines));
    strip.CallerStartUp();
    settle(*strip.callWindow());

    QStringList keys;
    for (const LogRow& row : logRows()) keys << (row.key.startsWith(u'c') && row.key != c.lastKey ? "c" : row.key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(popups.size(), c.ring.isEmpty() ? 0 : 1);  // the call rung at the start; none fetched
    EXPECT_EQ(calls->windowTitle(), c.caption);
    const QString pane = calls->leftPane()->toPlainText();
    // The log keeps the minute, and a slow start may pass into the next one.
    const QDateTime loggedMinute(lastCall.date(), QTime(lastCall.time().hour(), lastCall.time().minute()));
    const qint64 minutesPastTheHour = loggedMinute.secsTo(login) / 60 - 60;
    const QString gap = u' ' + c.gapLine + QStringLiteral(": 마지막 수신(") +
                        lastCall.toString(QStringLiteral("yyyy.MM.dd HH:mm")) + QStringLiteral(")부터 로그인(") +
                        login.toString(QStringLiteral("yyyy.MM.dd HH:mm")) + QStringLiteral(")까지 1시간 %1분 동안").arg(minutesPastTheHour);
    if (c.gapLine.isEmpty())
      EXPECT_FALSE(pane.contains(u"마지막 수신")) << pane.toStdString();
    else
      EXPECT_TRUE(pane.contains(gap)) << pane.toStdString();
    EXPECT_EQ(m_kt.received(QStringLiteral("MISSEDCONFIRM")).size(), c.keys.contains(QStringLiteral("q6")) ? 1 : 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
  }
}

// The call keys the spool of programFolder keeps.
QStringList spooledKeys(const QString& programFolder) {
  QStringList keys;
  const QDir spool(programFolder + TFormSLCallerMain::kSpoolFolder);
  for (const QString& name : spool.entryList({QStringLiteral("*.call")}, QDir::Files)) {
    QFile entry(spool.filePath(name));
    if (entry.open(QIODevice::ReadOnly))
      keys << QJsonDocument::fromJson(entry.readAll()).object().value(u"key").toString();
  }
  return keys;
}

// KT's missed calls and messages fetched while (another PC holds the log's
// table lock / the log is gone from the data folder / the log is gone and
// this PC's disk refuses the spool's writes): the fetch holds the window no
// longer than a second; each is confirmed to the carrier only once this PC
// keeps it on its disk (none while the disk refuses: they are held in
// memory) and, once the log is there again, logged once, marked "B"; a
// call the log holds already is left as it is; fetched again (the carrier
// lists them anew), none is logged twice, and each is confirmed.
TEST_F(CarrierLinesTest, MissedCallsAreKeptBeforeTheyAreConfirmedAndLoggedOnceWhateverHoldsTheLog) {
  enum class Hold { TableLock, LogGone, LogGoneAndSpoolRefused };
  const struct {
    const char* what;
    Hold hold;
    int confirmedAtFirst;  // missed calls; messages: one if any
  } cases[] = {{"the table lock held by another PC", Hold::TableLock, 3},
               {"the log gone from the data folder", Hold::LogGone, 3},
               {"the log gone and the spool refused", Hold::LogGoneAndSpoolRefused, 0}};
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  writeAccounts(true, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& file : QDir(dataFolder()).entryList({QStringLiteral("SLCIDT.*")}))
      QFile::remove(dataPath(file));
    dbf::Table::create(dataPath(QStringLiteral("SLCIDT.DBF")), findTableLayout(u"SLCIDT.DBF")->fields);
    // A call answered on this PC, which the carrier also lists as missed.
    addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")}, {"CIDTIME", QStringLiteral("08:00")},
                          {"CIDDATA", QStringLiteral("0315550093")}, {"CIDSNUM", QStringLiteral("q93")}});
    m_kt.forget();
    for (const char* count : {"MISSEDCOUNT", "SMSCOUNT"}) m_kt.script(QLatin1String(count), {{QStringLiteral("0")}});
    for (const char* list : {"MISSEDLIST", "SMSLIST"}) m_kt.script(QLatin1String(list), {{}});
    ScriptedMessageBoxes boxes;
    TFormMainCallmark strip;
    strip.CallerStartUp();
    TFormSLCallerMain* calls = strip.callWindow();
    settle(*calls);

    QMutex mutex;
    QStringList confirmedUnkept;
    const QString programHome = home();
    m_kt.onOperation([&](const QStringList& fields) {
      if (fields.first() != u"MISSEDCONFIRM" && fields.first() != u"SMSCONFIRM") return;
      const QString key = u'q' + fields.value(1);
      if (key == u"q93" || spooledKeys(programHome).contains(key)) return;
      const QMutexLocker lock(&mutex);
      confirmedUnkept << key;
    });
    m_kt.script(QStringLiteral("MISSEDCOUNT"), {{QStringLiteral("3")}});
    m_kt.script(QStringLiteral("MISSEDLIST"), {{"0315550090", "0212345678", "90", "2024-03-04 09:15:00",
                                                "0315550091", "0212345678", "91", "2024-03-04 10:20:00",
                                                "0315550093", "0212345678", "93", "2024-03-04 08:00:00"}});
    m_kt.script(QStringLiteral("SMSCOUNT"), {{QStringLiteral("1")}});
    m_kt.script(QStringLiteral("SMSLIST"), {{"0315550092", "0212345678", "부재중 문자", "92", "2024-03-05 11:30:00"}});
    QProcess otherPc;
    const QString spool = programHome + TFormSLCallerMain::kSpoolFolder;
    if (c.hold == Hold::TableLock) {
      otherPc.start(QStringLiteral(CALL_LOG_WRITER),
                    {dataPath(QStringLiteral("SLCIDT.DBF")), QStringLiteral("lock"), QStringLiteral("600000")});
      ASSERT_EQ(readyLineOf(otherPc, "the other PC's lock on the call log"), "locked");
    } else {
      ASSERT_TRUE(QFile::rename(dataPath(QStringLiteral("SLCIDT.DBF")), dataPath(QStringLiteral("SLCIDT.away"))));
    }
    if (c.hold == Hold::LogGoneAndSpoolRefused) {
      // A file where the spool's folder was: no entry can be written.
      ASSERT_TRUE(QDir(spool).removeRecursively());
      writeFile(spool, QStringLiteral("a file in the spool's place"));
    }
    QElapsedTimer fetching;
    fetching.start();
    calls->FetchMissedCalls();
    EXPECT_LT(fetching.elapsed(), 1000);
    EXPECT_EQ(m_kt.received(QStringLiteral("MISSEDCONFIRM")).size(), c.confirmedAtFirst);
    EXPECT_EQ(m_kt.received(QStringLiteral("SMSCONFIRM")).size(), c.confirmedAtFirst > 0 ? 1 : 0);
    EXPECT_EQ(calls->recorder()->waitingCalls(), 4);

    if (c.hold == Hold::TableLock) {
      otherPc.kill();
      otherPc.waitForFinished();
    } else {
      ASSERT_TRUE(QFile::rename(dataPath(QStringLiteral("SLCIDT.away")), dataPath(QStringLiteral("SLCIDT.DBF"))));
    }
    if (c.hold == Hold::LogGoneAndSpoolRefused) {
      ASSERT_TRUE(QFile::remove(spool));
      ASSERT_TRUE(QDir().mkpath(spool));
    }
    EXPECT_TRUE(waitUntil([&] {
      calls->writeWaitingCalls();
      settle(*calls);
      return calls->recorder()->waitingCalls() == 0;
    }));
    // The carrier lists them again, as if the confirmations were lost.
    calls->FetchMissedCalls();
    EXPECT_TRUE(waitUntil([&] {
      calls->writeWaitingCalls();
      settle(*calls);
      return calls->recorder()->waitingCalls() == 0;
    }));
    QStringList keys;
    for (const LogRow& row : logRows()) {
      keys << row.key;
      EXPECT_EQ(row.buffer, row.key == u"q93" ? QString() : QStringLiteral("B")) << row.key.toStdString();
    }
    EXPECT_EQ(keys, (QStringList{"q93", "q91", "q90", "q92"}));
    QStringList confirmed;
    for (const QStringList& fields : m_kt.received())
      if (fields.first() == u"MISSEDCONFIRM" || fields.first() == u"SMSCONFIRM") confirmed << fields.value(1);
    confirmed.removeDuplicates();
    confirmed.sort();
    EXPECT_EQ(confirmed, (QStringList{"90", "91", "92", "93"}));
    const QMutexLocker lock(&mutex);
    EXPECT_TRUE(confirmedUnkept.isEmpty()) << confirmedUnkept.join(u' ').toStdString();
    m_kt.onOperation({});
    EXPECT_TRUE(boxes.shown().isEmpty());
  }
}

TEST_F(CarrierLinesTest, LgRingsComingInAreLoggedOnTheirLineAndDiallingUsesTheOwnLine) {
  m_lg.script(QStringLiteral("LOGIN"), {{QStringLiteral("1")}}, QStringLiteral("07012340001"));
  m_lg.script(QStringLiteral("LOGIN"), {{QStringLiteral("0")}}, QStringLiteral("07012340002"));
  writeAccounts(false, true);
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  EXPECT_TRUE(calls->lgReceiver()->isLoggedIn(1));
  EXPECT_FALSE(calls->lgReceiver()->isLoggedIn(2));
  const QList<QStringList> logins = m_lg.received(QStringLiteral("LOGIN"));
  ASSERT_EQ(logins.size(), 2);
  EXPECT_EQ(logins[0], (QStringList{"LOGIN", "07012340001", "lg1", "0"}));
  // Led by a blank, as every line of the pane.
  EXPECT_TRUE(calls->leftPane()->toPlainText().split(u'\n').contains(
      QStringLiteral(" LG U+ 로그인 성공함 전화번호(070-1234-0001)")))
      << calls->leftPane()->toPlainText().toStdString();

  const QString number = QStringLiteral("07012340001");
  m_lg.event({"RING", "CHANNEL:SIP/1|ISDIAL:1|CALLERID:0215550000"}, number);
  m_lg.event({"RING", "CHANNEL:SIP/1|ISDIAL:0|CALLERID:0315550001"}, number);
  // Every item of a long text is read: the caller comes after 24 others.
  QStringList items;
  for (int i = 1; i <= 23; ++i) items << QStringLiteral("X%1:%1").arg(i);
  m_lg.event({"RING", items.join(u'|') + QStringLiteral("|ISDIAL:0|CALLERID:0315550002")}, number);
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 2; }));
  const QList<LogRow> rows = logRows();
  EXPECT_EQ(rows[0].number, QStringLiteral("0315550001"));
  EXPECT_EQ(rows[0].line, QStringLiteral("070-1234-0001"));
  EXPECT_TRUE(rows[0].key.startsWith(u'c'));
  EXPECT_EQ(rows[1].number, QStringLiteral("0315550002"));

  // Dialling the selected row goes out on this PC's line (LINE 1: line 2).
  calls->grid()->setCurrentIndex(calls->callGrid()->index(0, CallGridModel::kNumber));
  calls->DialSelectedCaller();
  EXPECT_EQ(m_lg.received(QStringLiteral("DIAL")), (QList<QStringList>{{"DIAL", "0315550001", "", "0"}}));

  // A restart with the lines as they were keeps their sessions; one with a
  // line's password changed logs them out and in.
  calls->InitReceivers(false);
  EXPECT_TRUE(m_lg.received(QStringLiteral("LOGOUT")).isEmpty());
  EXPECT_TRUE(calls->lgReceiver()->isLoggedIn(1));
  secrets().setValue(QStringLiteral("CallerLgPassword02"), QStringLiteral("lg 2 new"));
  calls->InitReceivers(false);
  EXPECT_EQ(m_lg.received(QStringLiteral("LOGOUT")).size(), 1);  // line 1's, the one logged in
  EXPECT_TRUE(calls->lgReceiver()->isLoggedIn(1));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CarrierLinesTest, TheSmsButtonAndTheNotifierTestGoThroughTheHandOver) {
  writeAccounts(false, false);
  addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")}, {"CIDTIME", QStringLiteral("10:00")},
                        {"CIDTELE", QStringLiteral("집 010-1234-5678")}, {"CIDNAME", QStringLiteral("박고객")}});
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  // callmark carries the sender screens: the button is on.
  EXPECT_TRUE(calls->button(TFormSLCallerMain::Command::Sms)->isEnabled());
  RecordingHandover sms;
  calls->setSmsHandover(&sms);
  calls->button(TFormSLCallerMain::Command::Sms)->click();
  calls->PopUpMyCallClick();
  ASSERT_EQ(sms.requests.size(), 2);
  EXPECT_EQ(sms.requests[0].Mode, QStringLiteral("P"));
  EXPECT_EQ(sms.requests[0].Name1, QStringLiteral("박고객"));
  EXPECT_EQ(sms.requests[0].Phone1, QStringLiteral("010-1234-5678"));
  EXPECT_TRUE(sms.requests[0].Message.isEmpty() && sms.requests[0].Sender.isEmpty());
  EXPECT_FALSE(sms.requests[0].SendNow);
  EXPECT_EQ(sms.requests[1].Name1, QStringLiteral("외출중"));
  EXPECT_EQ(sms.requests[1].Message, QStringLiteral("알림이 테스트입니다"));
  EXPECT_EQ(sms.requests[1].Sender, QStringLiteral("010-9999-0000"));
  EXPECT_TRUE(sms.requests[1].SendNow);

  // With the away notifier off, neither its test nor a call sends.
  writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nOKCALL=N\r\n"));
  calls->LoadSettings();
  sms.requests.clear();
  calls->PopUpMyCallClick();
  calls->RecordIncomingCall({0, 0, QStringLiteral("070"), QStringLiteral("2024.03.06 12:00"), QStringLiteral("0317770000"),
                             {}, {}});
  EXPECT_TRUE(sms.requests.isEmpty());

  // Without a hand-over the button is off.
  calls->setSmsHandover(nullptr);
  EXPECT_FALSE(calls->button(TFormSLCallerMain::Command::Sms)->isEnabled());
}

// A bridge that goes away (restarted, or its connection timed out) is
// noticed at once, said in the caption, the status line and the strip, and
// logged in to again once it is back; its next call is logged.
TEST_F(CarrierLinesTest, AKtBridgeThatGoesAwayIsLoggedInAgainOnceItIsBack) {
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  writeAccounts(true, false);
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  ASSERT_TRUE(calls->ktReceiver()->isLoggedIn());

  m_kt.stop();
  ASSERT_TRUE(waitUntil([calls] { return calls->windowTitle().contains(u"연결끊김"); }, 2000));
  EXPECT_FALSE(calls->ktReceiver()->isLoggedIn());
  EXPECT_TRUE(calls->statusLine()->text().contains(u"KT OPEN API 연결이 끊어졌습니다"));
  EXPECT_TRUE(strip.windowTitle().contains(u"연결끊김"));
  // While it is away the attempts fail and are made again, later each time.
  ASSERT_TRUE(waitUntil([calls] { return calls->ktReceiver()->isReconnecting(); }, 2000));
  waitUntil([] { return false; }, 2500);
  EXPECT_FALSE(calls->ktReceiver()->isLoggedIn());
  EXPECT_TRUE(calls->windowTitle().contains(u"연결끊김"));

  ASSERT_TRUE(m_kt.resume());
  ASSERT_TRUE(waitUntil([calls] { return calls->ktReceiver()->isLoggedIn(); }, 10000));
  EXPECT_EQ(calls->windowTitle(), QStringLiteral(" CID 수신내역 : ☏ KT OPEN API: 서버요청성공"));
  EXPECT_EQ(strip.windowTitle(), kStripTitle);
  EXPECT_TRUE(calls->statusLine()->text().isEmpty()) << calls->statusLine()->text().toStdString();
  m_kt.event({"CID", "0317770000", "0212345678", "200", "78", "0"});
  ASSERT_TRUE(waitUntil([] { return logRows().size() == 1; }));
  EXPECT_EQ(logRows()[0].key, QStringLiteral("q78"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A carrier that keeps one session per account ends this PC's when another
// PC logs in with the account (the event LOGIN 301): the caption, the
// status line, the event log and the strip say so, and this PC watches the
// account's mark in the data folder. The other PC:
//  - runs on the same data folder: it marks and beats, and keeps the
//    session;
//  - stopped holding the session, never having marked it: this PC takes
//    the session back, logs its calls and says so;
//  - runs but marks nowhere this PC sees (another data folder, an earlier
//    version), and takes the session back once more: this PC leaves it
//    there and says so, until a save of the settings logs it in again.
TEST_F(CarrierLinesTest, ASessionAnotherPcTakesIsWatchedAndTakenBackOnlyFromAPcThatDoesNotAnswer) {
  enum class Other { Runs, Stopped, MarksNowhere };
  const struct {
    const char* what;
    Other other;
    int logins;  // at the bridge, when it has settled
  } cases[] = {{"the other PC runs", Other::Runs, 2},
               {"the other PC stopped holding the session", Other::Stopped, 3},
               {"the other PC marks nowhere here", Other::MarksNowhere, 4}};
  const SessionWatch::Timing quick{std::chrono::milliseconds(100), {std::chrono::milliseconds(500), std::chrono::milliseconds(300)}};
  m_kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  m_kt.endOlderSessions(3, QStringLiteral("301"));
  writeAccounts(true, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_kt.forget();
    ScriptedMessageBoxes boxes;
    TFormMainCallmark strip;
    strip.callWindow()->ktReceiver()->setWatchTiming(quick);
    strip.CallerStartUp();
    TFormSLCallerMain* calls = strip.callWindow();
    settle(*calls);
    KtCallReceiver* kt = calls->ktReceiver();
    ASSERT_TRUE(kt->isLoggedIn());

    // The other PC: a receiver of its own on the same data folder, or a
    // connection that logs in and marks nothing.
    std::unique_ptr<KtCallReceiver> other;
    QTcpSocket connection;
    const auto logInThere = [&] {
      connection.write(bridgeLine({"LOGIN", "1", "0123456789abcdef0123456789abcdef01234567", "office1", "kt pw"}) + '\n');
      connection.flush();
    };
    if (c.other == Other::Runs) {
      other = std::make_unique<KtCallReceiver>(&makeKtBridgeControl, KtCallReceiver::Hooks{});
      other->setWatchTiming(quick);
      other->start();
      ASSERT_TRUE(other->isLoggedIn());
    } else {
      connection.connectToHost(QHostAddress::LocalHost, quint16(m_kt.address().section(u':', 1).toUInt()));
      ASSERT_TRUE(connection.waitForConnected(2000));
      logInThere();
    }
    ASSERT_TRUE(waitUntil([calls] { return calls->windowTitle().contains(u"다른위치사용"); }, 3000))
        << calls->windowTitle().toStdString();
    EXPECT_TRUE(calls->statusLine()->text().contains(u"응답하지 않으면 다시 로그인합니다"))
        << calls->statusLine()->text().toStdString();
    EXPECT_TRUE(strip.windowTitle().contains(u"연결끊김"));
    if (c.other == Other::MarksNowhere) {
      ASSERT_TRUE(waitUntil([kt] { return kt->isLoggedIn(); }, 5000));
      logInThere();
    }
    ASSERT_TRUE(waitUntil([&] { return m_kt.received(QStringLiteral("LOGIN")).size() >= c.logins; }, 5000));
    // Ten times the patience with a stopped holder.
    waitUntil([] { return false; }, 5000);
    EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), c.logins);
    switch (c.other) {
      case Other::Runs:
        EXPECT_FALSE(kt->isLoggedIn());
        EXPECT_TRUE(kt->isWatching());
        EXPECT_TRUE(other->isLoggedIn());
        break;
      case Other::Stopped:
        ASSERT_TRUE(kt->isLoggedIn());
        EXPECT_EQ(strip.windowTitle(), kStripTitle);
        EXPECT_TRUE(calls->statusLine()->text().contains(u"응답하지 않아 이 PC가 다시 로그인했습니다"))
            << calls->statusLine()->text().toStdString();
        m_kt.event({"CID", "0317770000", "0212345678", "200", "81", "0"});
        EXPECT_TRUE(waitUntil([] { return loggedKeys().contains(QStringLiteral("q81")); }));
        break;
      case Other::MarksNowhere:
        EXPECT_FALSE(kt->isLoggedIn());
        EXPECT_TRUE(calls->statusLine()->text().contains(u"설정을 저장하면 다시 로그인합니다"))
            << calls->statusLine()->text().toStdString();
        calls->InitReceivers(false);
        EXPECT_TRUE(kt->isLoggedIn());
        EXPECT_EQ(m_kt.received(QStringLiteral("LOGIN")).size(), c.logins + 1);
        break;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    other.reset();
  }
}

// A bridge that takes the connection and never answers holds nothing: the
// window stays live and a box's call is logged while the login waits.
TEST_F(CarrierLinesTest, ASilentBridgeHoldsNeitherTheWindowNorTheBoxCalls) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  SerialLinePair box(root(), QStringLiteral("silent"));
  ASSERT_TRUE(box.ready());
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[KT]\r\nUserOK=Y\r\nUserID=%1\r\nBridge=127.0.0.1:%2\r\n[PORTS]\r\nCOM1=%3\r\n")
                .arg(raisedText(QStringLiteral("office1")))
                .arg(silent.serverPort())
                .arg(box.portPath()));
  writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=8\r\nCIDP1=Y\r\n"));
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  QElapsedTimer clock;
  qint64 written = -1, logged = -1;
  // Once the login waits: the box rings, and the window is painted.
  QTimer::singleShot(300, &strip, [&] {
    box.write(QByteArray("\x02") + "1I0317770000        " + QByteArray("\x03"));
    written = clock.elapsed();
  });
  strip.callWindow()->setShowCallPopup([&](const CallPopup&) { logged = clock.elapsed(); });
  clock.start();
  strip.CallerStartUp();
  settle(*strip.callWindow());
  EXPECT_GE(clock.elapsed(), 4000);  // the login waited for its time-out
  ASSERT_GE(written, 0);
  ASSERT_GE(logged, 0);
  EXPECT_LT(logged - written, 1000);
  EXPECT_EQ(logRows().size(), 1);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// A server that takes the connection and never answers holds the call
// window only for the notice's time-out, and nothing is said.
TEST_F(CarrierLinesTest, ASilentServerReleasesTheWindowAfterTheTimeOut) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  secrets().setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
  writeAccounts(false, false);
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  QElapsedTimer clock;
  clock.start();
  strip.CallerStartUp();
  settle(*strip.callWindow());
  EXPECT_LT(clock.elapsed(), 20'000);
  EXPECT_TRUE(strip.callWindow()->isVisible());
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
