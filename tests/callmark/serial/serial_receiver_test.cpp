#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_intake.h"
#include "callmark/serial/serial_call_receiver.h"
#include "tests/support/serial_line_pair.h"
#include "callmark/settings/caller_settings.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/strip_window.h"
#include "callmark/window/caller_window.h"
#include "tests/support/next_dialog.h"
#include "tests/callmark/window/first_read.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <QThread>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {

const QByteArray kKey = QByteArray::fromHex("1A2B3C4D5E");
const QDateTime kNow(QDate(2025, 1, 2), QTime(10, 20, 30));
const QString kNowText = QStringLiteral("2025.01.02 10:20");

QByteArray callKeeperFrame(QByteArray plain) {
  const char length = char(plain.size());
  for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(plain[i] ^ kKey[i % 5]);
  return QByteArray("\x80\x81") + length + plain;
}

// Port n of the test's PC is the port end of line n - 1; unused ports name
// a device that does not exist.
class SerialReceiverTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    openLines();
    m_settings.callKeeperKey = QStringLiteral("1A2B3C4D5E");
  }

  // New lines for COM1 and COM2, named in the per-PC SLUSER.INI; the other
  // ports name devices that do not exist.
  void openLines() {
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString ports = QStringLiteral("[PORTS]\r\n");
    for (int port = 1; port <= 2; ++port) {
      m_lines[port - 1].reset();
      m_lines[port - 1] = std::make_unique<SerialLinePair>(root(), QStringLiteral("cid%1-%2").arg(tag).arg(port));
      ASSERT_TRUE(m_lines[port - 1]->ready());
      ports += QStringLiteral("COM%1=%2\r\n").arg(port).arg(m_lines[port - 1]->portPath());
    }
    for (int port = 3; port <= 5; ++port) ports += QStringLiteral("COM%1=%2/absent%1\r\n").arg(port).arg(root());
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), ports);
  }

  static void pause(int ms) {
    waitUntil([] { return false; }, ms);
  }

  // A receiver over the settings, its calls and notes kept by the test.
  std::unique_ptr<SerialCallReceiver> receiver() {
    auto made = std::make_unique<SerialCallReceiver>(
        m_settings,
        SerialCallReceiver::Hooks{[this](const IncomingCall& call) { m_calls.append(call); },
                                  [this](const QStringList& lines) { m_notes += lines; }, [this] { m_notes.clear(); },
                                  [this](const QString& text) { m_status.append(text); }});
    made->setClock([] { return kNow; });
    return made;
  }

  void use(const QString& device, std::initializer_list<int> ports) {
    m_settings.deviceCode = device;
    m_settings.portsUsed = {};
    for (int port : ports) m_settings.portsUsed[port - 1] = true;
  }

  SerialLinePair& line(int port) { return *m_lines[port - 1]; }

  CallerSettings m_settings;
  std::array<std::unique_ptr<SerialLinePair>, 2> m_lines;
  QList<IncomingCall> m_calls;
  QStringList m_notes;
  QStringList m_status;
};

struct Expected {
  int port;
  int line;
  QString number;
  QString dateTimeText;
  QString bufferMark;
};

TEST_F(SerialReceiverTest, BytesFromTheBoxesArriveAsCalls) {
  struct Write {
    int port;
    QByteArray bytes;
  };
  struct Case {
    const char* what;
    QString device;
    QList<Write> writes;
    QList<Expected> calls;
  };
  const QByteArray lineOne("\x10" "0211112222" "\x1F");
  QByteArray twoLines;  // lines 1 and 2 of the two- and four-line box, byte by byte in turn
  for (char byte : lineOne) twoLines += QByteArray(1, byte) + char(byte + 0x40);
  const QByteArray stx("\x02"), etx("\x03");
  const QList<Case> cases{
      {"two- and four-line box, two lines interleaved and a line on COM2", QStringLiteral("4"),
       {{1, twoLines.left(7)}, {1, twoLines.mid(7)}, {2, QByteArray("\x90\xB5\x9F")}},
       {{1, 1, QStringLiteral("0211112222"), kNowText, {}},
        {1, 2, QStringLiteral("0211112222"), kNowText, {}},
        {2, 3, QStringLiteral("5"), kNowText, {}}}},
      {"one-line box: 0x80 0x80 0x81 starts nothing; a payload without 0x02 is none; NUL bytes kept",
       QStringLiteral("5"),
       {{1, QByteArray("\x80") + callKeeperFrame(QByteArray("\x01\x02\x03", 3) + "031")},
        {1, callKeeperFrame(QByteArray("\x01\x07\x00\x05", 4))},
        // The first byte goes out scrambled as NUL.
        {1, callKeeperFrame(QByteArray("\x1A\x02\x0A", 3) + "0317770000")}},
       {{1, 1, QStringLiteral("0317770000"), kNowText, {}}}},
      {"memory box: a frame split over two writes, a kept call of last year", QStringLiteral("7"),
       {{1, "SI103041"}, {1, "5300317770000E"}, {2, "SM4123123590212345678E"}},
       {{1, 1, QStringLiteral("0317770000"), QStringLiteral("2025.03.04 15:30"), {}},
        {2, 4, QStringLiteral("0212345678"), QStringLiteral("2024.12.31 23:59"), QStringLiteral("B")}}},
      {"USB box: a frame on line 5 is dropped", QStringLiteral("8"),
       {{1, stx + "5I0317770000        " + etx + stx + "2I0101234567        " + etx}},
       {{1, 2, QStringLiteral("0101234567"), kNowText, {}}}},
      {"key phone on COM2, NUL bytes dropped", QStringLiteral("9"),
       {{2, QByteArray("\a00\x00" "3   031777\x00" "0000\r\n", 21)}},
       {{2, 3, QStringLiteral("0317770000"), kNowText, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLines();
    use(c.device, {1, 2});
    m_calls.clear();
    const auto serial = receiver();
    serial->start();
    ASSERT_TRUE(serial->isOpen(1) && serial->isOpen(2)) << m_notes.join(u'\n').toStdString();
    for (const Write& write : c.writes) {
      line(write.port).write(write.bytes);
      pause(50);  // the next write comes as a read of its own
    }
    EXPECT_TRUE(waitUntil([&] { return m_calls.size() >= c.calls.size(); }));
    ASSERT_EQ(m_calls.size(), c.calls.size());
    for (qsizetype i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(m_calls[i].port, c.calls[i].port) << i;
      EXPECT_EQ(m_calls[i].line, c.calls[i].line) << i;
      EXPECT_EQ(m_calls[i].number.trimmed(), c.calls[i].number) << i;
      EXPECT_EQ(m_calls[i].dateTimeText, c.calls[i].dateTimeText) << i;
      EXPECT_EQ(m_calls[i].bufferMark, c.calls[i].bufferMark) << i;
      EXPECT_TRUE(m_calls[i].lineLabel.isEmpty() && m_calls[i].callKey.isEmpty());
    }
    serial->stop();
  }
}

TEST_F(SerialReceiverTest, TheMemoryBoxIsAskedAtOpeningAndEveryFrameIsAnsweredOnEveryPort) {
  use(QStringLiteral("7"), {1, 2});
  const auto serial = receiver();
  serial->start();
  EXPECT_EQ(line(1).readAtBox(3), QByteArray("SME"));
  EXPECT_EQ(line(2).readAtBox(3), QByteArray("SME"));
  line(1).write("SI1010210200317770000E");
  EXPECT_EQ(line(1).readAtBox(3), QByteArray("SIE"));
  EXPECT_EQ(line(2).readAtBox(3), QByteArray("SIE"));
  EXPECT_TRUE(waitUntil([&] { return m_calls.size() == 1; }));
}

// A port set without a box chosen (the settings' default code names no
// box): the pane says that no call is taken there and how to choose one,
// never that the port is ready, and the status line counts what it drops.
TEST_F(SerialReceiverTest, WithoutADeviceThePaneSaysSoAndEverythingReadIsDroppedAndCounted) {
  use(QStringLiteral("3"), {1});
  const auto serial = receiver();
  serial->start();
  ASSERT_TRUE(serial->isOpen(1));
  EXPECT_EQ(m_notes.mid(0, 4),
            (QStringList{QString(), QStringLiteral(" 통신포트 COM1"),
                         QStringLiteral(" 단말기 종류가 설정되지 않아 이 포트로 오는 전화를 받지 않습니다."),
                         QStringLiteral(" 환경설정에서 단말기 종류를 설정하십시오")}));
  const QByteArray frame("SI1010210200317770000E\x02" "1I0317770000\x03\a001   0317770000\n");
  line(1).write(frame);
  EXPECT_TRUE(waitUntil([&] { return !m_status.isEmpty() && m_status.last().contains(QString::number(frame.size())); }))
      << qPrintable(m_status.join(u'|'));
  EXPECT_TRUE(m_status.last().startsWith(QStringLiteral("COM1: 단말기 종류가 설정되지 않아")));
  EXPECT_TRUE(m_calls.isEmpty());
  EXPECT_TRUE(line(1).readAtBox(0).isEmpty());  // nothing answered either
}

TEST_F(SerialReceiverTest, APortThatCannotOpenIsReportedAndTheOthersOpen) {
  use(QStringLiteral("7"), {1, 3});
  const auto serial = receiver();
  serial->start();
  EXPECT_TRUE(serial->isOpen(1));
  EXPECT_FALSE(serial->isOpen(3));
  // A pseudo-terminal has no modem lines: noted, and the port stays open.
  EXPECT_EQ(m_notes, (QStringList{QString(), QStringLiteral(" 통신포트 COM1"),
                                  QStringLiteral(" 콜스타 버퍼기능 단말기가 정상적으로 준비되었습니다."),
                                  QStringLiteral(" 모뎀 신호(DTR, RTS)를 설정할 수 없는 포트입니다."), QString(),
                                  QStringLiteral(" 통신포트 COM3"),
                                  QStringLiteral(" 콜스타 버퍼기능 단말기가 초기화에 문제가 발생하였습니다."),
                                  QStringLiteral(" 장치: ") + root() + QStringLiteral("/absent3"),
                                  QStringLiteral(" 원인: 장치가 없습니다"),
                                  QStringLiteral(" 장치가 준비되면 다시 엽니다.")}));
  line(1).write("SI1010210200317770000E");
  EXPECT_TRUE(waitUntil([&] { return m_calls.size() == 1; }));
}

// What stands at a port's path is told; a file or a FIFO is never opened
// (a FIFO would wait for a writer for ever).
TEST_F(SerialReceiverTest, APortThatIsNoDeviceIsRefusedWithItsReason) {
  const QString file = root() + QStringLiteral("/plain"), fifo = root() + QStringLiteral("/fifo");
  writeFile(file, QStringLiteral("x"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[PORTS]\r\nCOM1=") + file + QStringLiteral("\r\nCOM2=") + fifo + QStringLiteral("\r\n"));
  use(QStringLiteral("8"), {1, 2});
  const auto serial = receiver();
  serial->start();
  EXPECT_FALSE(serial->isOpen(1));
  EXPECT_FALSE(serial->isOpen(2));
  for (const QString& path : {file, fifo}) {
    const qsizetype at = m_notes.indexOf(QStringLiteral(" 장치: ") + path);
    ASSERT_GE(at, 0) << path.toStdString();
    EXPECT_EQ(m_notes.value(at + 1), QStringLiteral(" 원인: 통신 장치가 아닙니다"));
  }
}

// A box that is not there at the start, and one pulled out, are opened
// again once their device is back, and said so in the status line: the
// call pane keeps the start's notes and the calls.
TEST_F(SerialReceiverTest, APortWhoseDeviceReturnsIsOpenedAgain) {
  const QString path = root() + QStringLiteral("/back-port");
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PORTS]\r\nCOM3=") + path + QStringLiteral("\r\n"));
  use(QStringLiteral("7"), {3});
  const auto serial = receiver();
  serial->start();
  EXPECT_FALSE(serial->isOpen(3));
  const QStringList startNotes = m_notes;
  const QString again = QStringLiteral("COM3: 콜스타 버퍼기능 단말기가 다시 연결되어 정상적으로 준비되었습니다.");
  const QString lost = QStringLiteral("COM3: 콜스타 버퍼기능 단말기가 연결이 끊어졌습니다. 장치가 다시 연결되면 다시 엽니다.");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    for (const char* end : {"/back-port", "/back-box"}) QFile::remove(root() + QLatin1String(end));
    auto box = std::make_unique<SerialLinePair>(root(), QStringLiteral("back"));
    ASSERT_TRUE(box->ready());
    EXPECT_TRUE(waitUntil([&] { return serial->isOpen(3) && m_status.count(again) == round; },
                          3 * SerialCallReceiver::kRetryInterval));
    box->write("SI1010210200317770000E");
    EXPECT_TRUE(waitUntil([&] { return m_calls.size() == round; }));
    box.reset();  // pulled out
    EXPECT_TRUE(waitUntil([&] { return !serial->isOpen(3) && m_status.count(lost) == round; }));
  }
  EXPECT_EQ(m_notes, startNotes);
}

TEST_F(SerialReceiverTest, TheCheckAsksEachDeviceItsOwnWay) {
  struct Case {
    QString device;
    QByteArray sentAfterOpening;  // what the check sends
    QByteArray answer;            // the box's answer
    QString statusLine;
  };
  const QList<Case> cases{
      {QStringLiteral("4"), "?", "?V1.0", QStringLiteral(" 부르미 단말기가 시리얼포트 COM1")},
      {QStringLiteral("5"), {}, QByteArray("\x80\x81\x02\x41\x20"),
       QStringLiteral(" 콜키퍼(Call Keeper) 단말기가 시리얼포트 COM1")},
      {QStringLiteral("7"), "SME", "SB1E", QStringLiteral(" 콜스타 CID 단말기가 시리얼포트 COM1")},
      {QStringLiteral("8"), '\x02' + QByteArray(" P") + QByteArray(18, ' ') + '\x03',
       '\x02' + QByteArray(" P") + QByteArray(18, ' ') + '\x03',
       QStringLiteral(" USB 전용 콜스타 CID 단말기가 시리얼포트 COM1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.toStdString());
    openLines();
    use(c.device, {1});
    const auto serial = receiver();
    serial->start();
    line(1).readAtBox(c.device == u"7" ? 3 : 0);  // what the box is asked at opening
    serial->checkDevice();
    EXPECT_EQ(line(1).readAtBox(c.sentAfterOpening.size()), c.sentAfterOpening);
    m_notes.clear();
    line(1).write(c.answer);
    EXPECT_TRUE(waitUntil([&] { return m_notes.size() >= 4; }));
    EXPECT_EQ(m_notes.value(1), QStringLiteral(" 현재시간: 10:20:30"));
    EXPECT_EQ(m_notes.value(2), c.statusLine);
    EXPECT_TRUE(m_calls.isEmpty());
    serial->stop();
  }

  use(QStringLiteral("3"), {1});
  const auto none = receiver();
  none->start();
  m_notes.clear();
  none->checkDevice();
  EXPECT_EQ(m_notes, (QStringList{QString(), QStringLiteral(" 환경설정에서 단말기 종류를 설정하십시오"),
                                  QStringLiteral(" 현재 지정된 단말기가 없습니다.")}));
}

// A window held (here: its thread asleep, as a data folder that does not
// answer holds it) neither leaves a call unkept nor delays its time: the
// port's own thread keeps each call as it comes, and the window hears of it
// once it is free.
TEST_F(SerialReceiverTest, EachCallIsKeptOnThePortsThreadWhileTheWindowIsHeld) {
  use(QStringLiteral("8"), {1});
  const auto serial = receiver();
  std::atomic<int> kept{0};
  serial->setArrivalKeeper({[&kept](IncomingCall& call) {
                              EXPECT_NE(QThread::currentThread(), qApp->thread());
                              call.kept = std::make_shared<const KeptCall>();
                              ++kept;
                            },
                            {}});
  serial->start();
  line(1).write("\x02" "1I0317770000\x03");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(m_calls.isEmpty());
  ASSERT_TRUE(waitUntil([&] { return m_calls.size() == 1; }));
  EXPECT_TRUE(m_calls[0].kept);
  EXPECT_EQ(m_calls[0].number.trimmed(), QStringLiteral("0317770000"));
}

// A failure shown while a call is recorded runs an event loop, in which
// the settings may restart the receiver while the port is still telling
// its read.
TEST_F(SerialReceiverTest, ARestartWhileACallIsRecordedKeepsTheReceiverWorking) {
  use(QStringLiteral("8"), {1});
  SerialCallReceiver* restarted = nullptr;
  auto serial = std::make_unique<SerialCallReceiver>(
      m_settings, SerialCallReceiver::Hooks{[&](const IncomingCall& call) {
                                              m_calls.append(call);
                                              if (m_calls.size() == 1) restarted->start();
                                            },
                                            {}, {}, {}});
  restarted = serial.get();
  serial->start();
  line(1).write("\x02" "1I0317770000\x03");
  ASSERT_TRUE(waitUntil([&] { return m_calls.size() == 1; }));
  pause(50);
  line(1).write("\x02" "2I0101234567\x03");
  ASSERT_TRUE(waitUntil([&] { return m_calls.size() == 2; }));
  EXPECT_EQ(m_calls[1].line, 2);
}

// The road of a call: the box, the call window's receiver, the call log.
// Bytes the line damaged are left out of the number and told in the
// status line; the call is logged.
TEST_F(SerialReceiverTest, ACallFromABoxLandsInTheCallLog) {
  createCallerTables();
  ScriptedMessageBoxes boxes;
  writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=8\r\nCIDP1=N\r\nCIDP2=Y\r\n"));
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  ASSERT_TRUE(strip.callWindow()->serialReceiver()->isOpen(2));
  line(2).write("\x02" "1I031\xff\xfe" "7770000      \x03");
  ASSERT_TRUE(waitUntil([&] { return callLogRows() == 1; }));
  dbf::Table log;
  log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
  log.open();
  log.goTop();
  EXPECT_EQ(log.text(u"CIDDATA").trimmed(), QStringLiteral("0317770000"));
  EXPECT_EQ(log.text(u"CIDLINE").trimmed(), QStringLiteral("회선2x1"));
  EXPECT_EQ(log.text(u"CIDDATE"), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
  EXPECT_TRUE(strip.callWindow()->statusLine()->text().contains(QStringLiteral("COM2: 번호에서 숫자가 아닌 \"\\xff\\xfe\"")))
      << strip.callWindow()->statusLine()->text().toStdString();
}

// "설정": a cancelled settings window changes nothing; a saved one restarts
// the receiver on the new device and ports.
TEST_F(SerialReceiverTest, SavedSettingsRestartTheReceiverAndCancelledOnesDoNot) {
  ScriptedMessageBoxes boxes;
  TFormSLCallerMain calls;
  calls.InitReceivers(false);  // a PC never set up: no device, COM1
  SerialCallReceiver* serial = calls.serialReceiver();
  ASSERT_TRUE(serial->isOpen(1));

  onNextDialog([](QDialog& settings) {
    settings.findChild<QAbstractButton*>(QStringLiteral("CheckBoxCIDP2"))->click();
    QTest::keyClick(&settings, Qt::Key_Escape);
  });
  calls.button(TFormSLCallerMain::Command::Settings)->click();
  EXPECT_TRUE(serial->isOpen(1));
  EXPECT_FALSE(serial->isOpen(2));

  onNextDialog([](QDialog& settings) {
    for (const char* box : {"RadioButtonF7", "CheckBoxCIDP1", "CheckBoxCIDP2"})
      settings.findChild<QAbstractButton*>(QLatin1String(box))->click();
    QTest::keyClick(&settings, Qt::Key_F12);
  });
  calls.button(TFormSLCallerMain::Command::Settings)->click();
  EXPECT_FALSE(serial->isOpen(1));
  EXPECT_TRUE(serial->isOpen(2));
  EXPECT_EQ(line(2).readAtBox(3), QByteArray("SME"));
  EXPECT_TRUE(boxes.shown().isEmpty());

  // Saved, but the file cannot be read again: said, and the receiver runs
  // on with the settings it had.
  onNextDialog([this](QDialog& settings) {
    QTest::keyClick(&settings, Qt::Key_F12);
    const QString file = home() + QStringLiteral("LOG/SLCALLER.INI");
    QFile::remove(file);
    QDir().mkpath(file);
  });
  calls.button(TFormSLCallerMain::Command::Settings)->click();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("설정 파일을 읽을 수 없습니다")))
      << boxes.shown()[0].message.toStdString();
  EXPECT_TRUE(serial->isOpen(2));
}

// "점검": a memo being edited is saved when the user agrees (and kept
// pending when not), then the call pane comes to the front and the device
// of the settings is asked how it is.
TEST_F(SerialReceiverTest, TheCheckButtonOffersToSaveTheMemoAndAsksTheDevice) {
  createCallerTables();
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                     {"SLM55", QStringLiteral("김구직0317770000")}});
  writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"),
            QStringLiteral("[SET]\r\nCIDIS=4\r\nCIDP1=Y\r\nMEMON=Y\r\n"));
  for (const bool agreed : {true, false}) {
    SCOPED_TRACE(agreed);
    ScriptedMessageBoxes boxes;
    boxes.queueAnswers({agreed});
    TFormMainCallmark strip;
    strip.CallerStartUp();
    settle(*strip.callWindow());
    TFormSLCallerMain* calls = strip.callWindow();
    QString saved;
    CallerHooks hooks = calls->hooks();
    hooks.loadMemo = [](const QString&, const QString&) { return QStringLiteral("메모"); };
    hooks.saveMemo = [&saved](const QString& text, const QString& no, const QString&) {
      saved = no + u':' + text;
      return true;
    };
    calls->setHooks(hooks);
    for (const char* number : {"0317770000", "0299998888"}) {
      IncomingCall call;
      call.dateTimeText = QStringLiteral("2024.03.04 09:15");
      call.number = QLatin1String(number);
      calls->RecordIncomingCall(call);
      settle(*calls);
    }
    settle(*calls);
    calls->grid()->selectRow(0);  // the known caller's memo
    settle(*calls);
    QTest::keyClicks(calls->memoPane(), QStringLiteral("x"));
    ASSERT_TRUE(calls->memoSaveButton()->isEnabled());

    calls->button(TFormSLCallerMain::Command::Check)->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("편집중이던 메모창을 저장하겠습니까 ? "));
    EXPECT_EQ(saved.isEmpty(), !agreed);
    if (agreed) { EXPECT_EQ(saved, QStringLiteral("         7:") + calls->memoPane()->toPlainText()); }
    EXPECT_EQ(calls->memoSaveButton()->isEnabled(), !agreed);
    EXPECT_EQ(calls->findChild<QTabWidget*>()->currentWidget(), calls->leftPane());
    EXPECT_EQ(line(1).readAtBox(1), QByteArray("?"));
    line(1).write("?V1.0");
    EXPECT_TRUE(waitUntil([&] { return calls->leftPane()->toPlainText().contains(u"부르미 단말기가 시리얼포트 COM1"); }))
        << calls->leftPane()->toPlainText().toStdString();
    // The device's answer takes the pane from the call that stood there.
    EXPECT_FALSE(calls->leftPane()->toPlainText().contains(u"수신번호")) << calls->leftPane()->toPlainText().toStdString();
  }
}

}  // namespace
