// Run under a window manager (with_window_manager.sh): callmark at a busy
// front desk, beside the program the user works in.
#include "tests/support/program_start.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/messaging/sms/scripted_link.h"
#include "tests/support/window_manager_state.h"
#include "callmark/calls/call_intake.h"
#include "callmark/window/call_balloon.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "foundation/widgets/dialog_owner.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/peer_wait_window.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_provider_choice.h"
#include "messaging/sms/sms_router.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/next_dialog.h"
#include "placement/seekers/seeker_screen.h"
#include "foundation/audit/audit_log.h"
#include "office/agency/shell_table_layouts.h"
#include "foundation/edit/masked_edit.h"
#include "office/backup/backup_dialog.h"
#include "office/backup/backup_restore_dialog.h"
#include "office/backup/restore_question.h"
#include "tests/callmark/callmark_pc_process.h"
#include "office/backup/swap_journal.h"
#include "platform/secret/secret_store.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The program the user works in, another process (peers/typing_window.cpp).
class TypingWindow {
 public:
  explicit TypingWindow(const QStringList& options = {}) {
    m_process.start(QStringLiteral(TYPING_WINDOW), options);
    const QString line = readLine();
    if (line.startsWith(u"ready ")) m_id = line.mid(6).toULongLong(nullptr, 16);
  }
  ~TypingWindow() {
    m_process.write("quit\n");
    m_process.waitForFinished(5000);
  }
  WId id() const { return m_id; }
  QString text() {
    m_process.write("text\n");
    return readLine().mid(5);
  }

 private:
  QString readLine() {
    while (!m_process.canReadLine())
      if (!m_process.waitForReadyRead(kProgramStartMs)) {
        ADD_FAILURE() << "waited " << kProgramStartMs / 1000 << " s for the typing window, in vain";
        return QString();
      }
    return QString::fromUtf8(m_process.readLine()).trimmed();
  }
  QProcess m_process;
  WId m_id = 0;
};

// Keys the user types into the other program while calls arrive, a key
// every delayMs. afterCall notes a call after which the keyboard was
// elsewhere; finish waits for the last key, ends the line with Enter and
// expects the keyboard never to have left and every key to have arrived,
// returning what arrived.
class KeysTypedElsewhere {
 public:
  KeysTypedElsewhere(TypingWindow& typing, QString text, int delayMs) : m_typing(typing), m_text(std::move(text)) {
    m_keys.start(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), m_text});
  }
  void afterCall(int call) {
    if (keyboardWindowId() != m_typing.id())
      m_tookIt << QStringLiteral("call %1: 0x%2").arg(call).arg(keyboardWindowId(), 0, 16);
  }
  QString finish() {
    m_keys.waitForFinished(20000);
    EXPECT_EQ(m_keys.exitCode(), 0) << m_keys.readAllStandardError().toStdString();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QTest::qWait(300);
    EXPECT_TRUE(m_tookIt.isEmpty()) << m_tookIt.join(u'\n').toStdString();
    const QString arrived = m_typing.text();
    EXPECT_EQ(arrived, m_text + u'|');
    return arrived;
  }

 private:
  TypingWindow& m_typing;
  QString m_text;
  QProcess m_keys;
  QStringList m_tookIt;
};

// Shows dialog modally from the user's window, runs whileOpen once it is
// up, then closes it.
void runWhileOpen(QDialog& dialog, const std::function<void()>& whileOpen) {
  QTimer::singleShot(0, &dialog, [&] {
    whileOpen();
    dialog.reject();
  });
  dialog.exec();
}

// The restore's question (or any box) asked from window, the user working
// there: whileOpen runs while it is up, then it is answered "no".
void askWhileOpen(QWidget& window, const std::function<void()>& whileOpen) {
  window.show();
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == window.winId(); }, 5000));
  bool answered = false;
  onNextDialog([&](QDialog& question) {
    whileOpen();
    question.reject();
    answered = true;
  });
  QTimer::singleShot(0, &window, [] {
    xAsk(restoreQuestion(QStringLiteral("/backup/office.zip"), QDateTime::currentDateTime(), QStringLiteral("/data")));
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
}

std::string shownRect(const QRect& rect) {
  return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// The strip shown with its call window closed, the away notifier's SMS
// sender screen on a scripted provider registered as the router's screen
// for as long as the desk lives.
struct AwayDesk {
  AwayDesk() {
    strip.show();
    if (QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000)) calls = strip.callWindow();
    if (calls) calls->close();
    auto scripted = std::make_unique<ScriptedLink>(munjaneScreenProfile());
    provider = scripted.get();
    sender = std::make_unique<SmsSenderScreen>(std::move(scripted));
    strip.smsRouter().registerScreen(SmsProviderNo(), sender.get());
  }
  ~AwayDesk() { strip.smsRouter().registerScreen(SmsProviderNo(), nullptr); }

  TFormMainCallmark strip;
  TFormSLCallerMain* calls = nullptr;  // null when the call window never showed
  ScriptedLink* provider = nullptr;
  std::unique_ptr<SmsSenderScreen> sender;
};

class FrontDeskTest : public CallmarkTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through with_window_manager.sh";
    CallmarkTest::SetUp();
    installDialogOwnership(qApp);
    createCallerTables();
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                       {"SLM55", QStringLiteral("김구직0317770000")}});
  }
  void writeSettings(const QString& flags) {
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n") + flags);
  }
  static void appendByAnotherPc(const QString& number, const QString& time) {
    QProcess writer;
    writer.start(QStringLiteral(CALL_LOG_WRITER),
                 {dataPath(QStringLiteral("SLCIDT.DBF")), QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.04"),
                  QStringLiteral("CIDTIME=") + time, QStringLiteral("CIDTELE=") + number,
                  QStringLiteral("CIDDATA=") + number, QStringLiteral("CIDSTAT=T"), QStringLiteral("CIDMODE=P"),
                  QStringLiteral("CIDSNUM=c") + time});
    writer.waitForFinished(10000);
  }
};

// Calls of this PC and of another, known callers and unknown ones, with the
// big window and the auto-close question: the call window, hidden, comes
// back with every pop-up, and not a key typed meanwhile in the other
// program goes astray, nor does its Enter start a record here (ENTON).
TEST_F(FrontDeskTest, AWindowOfAnotherProgramKeepsTheKeyboardWhileTenCallsArrive) {
  writeSettings(QStringLiteral("BIGON=Y\r\nAUTGO=Y\r\n"));
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  QStringList started;
  CallerHooks hooks = calls->hooks();
  hooks.newOffer = [&](const QString& number, const QString&, const QString&) { started << number; };
  hooks.newSeeker = hooks.newOffer;
  hooks.openRecord = [&](const QString&, const QString& number, const QString&, const QString&, const QString&,
                         const QString&) { started << number; };
  calls->setHooks(hooks);
  calls->close();

  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));

  KeysTypedElsewhere keys(typing, QStringLiteral("abcdefghijklmnopqrst"), 150);
  for (int call = 0; call < 10; ++call) {
    const QString number = call % 3 == 0 ? QStringLiteral("0317770000") : QStringLiteral("02999988%1").arg(call, 2, 10, QChar(u'0'));
    if (call % 2 == 0) {
      IncomingCall incoming;
      incoming.lineLabel = QStringLiteral("대표");
      incoming.dateTimeText = QStringLiteral("2024.03.04 09:%1").arg(call, 2, 10, QChar(u'0'));
      incoming.number = number;
      calls->RecordIncomingCall(incoming);
    } else {
      appendByAnotherPc(number, QStringLiteral("10:%1").arg(call, 2, 10, QChar(u'0')));
      calls->TimerNetworkTimer();
    }
    QTest::qWait(300);
    keys.afterCall(call);
  }
  keys.finish();
  EXPECT_TRUE(started.isEmpty()) << started.join(u' ').toStdString();
  EXPECT_TRUE(calls->isVisible());
  EXPECT_TRUE(strip.screens().screen(QStringLiteral("TFormSLCallerBig"))->isVisible());
  EXPECT_TRUE(strip.screens().screen(QStringLiteral("TFormSLCallerYN"))->isVisible());
}

// With the away notifier on, each call is sent on to the office's mobile
// through the SMS sender screen, whose provider asks before every send:
// nobody is at the desk to answer, so the notice goes out unasked, no box
// opens, and the sender screen comes up without taking the keyboard from
// the program the user types in, and goes once the notice is sent.
TEST_F(FrontDeskTest, ACallWhileTheOfficeIsAwaySendsItsNoticeWithoutABoxOrTheKeyboard) {
  writeSettings(QStringLiteral("OKCALL=Y\r\nMYCALL=010-9999-0000\r\n"));
  ScriptedMessageBoxes boxes;
  AwayDesk desk;
  ASSERT_NE(desk.calls, nullptr);
  TFormSLCallerMain* calls = desk.calls;
  ScriptedLink* provider = desk.provider;
  SmsSenderScreen& sender = *desk.sender;
  provider->question = QStringLiteral("확실히 전송하겠습니까 ?");

  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));
  KeysTypedElsewhere keys(typing, QStringLiteral("awaynoticekeystrokes"), 100);
  for (int call = 0; call < 3; ++call) {
    IncomingCall incoming;
    incoming.dateTimeText = QStringLiteral("2024.03.04 13:%1").arg(call, 2, 10, QChar(u'0'));
    incoming.number = call == 0 ? QStringLiteral("0317770000") : QStringLiteral("02999966%1").arg(call, 2, 10, QChar(u'0'));
    calls->RecordIncomingCall(incoming);
    QTest::qWait(400);
    keys.afterCall(call);
  }
  keys.finish();
  QStringList asked;
  for (const auto& box : boxes.shown()) asked << box.message;
  EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
  ASSERT_EQ(provider->addressees.size(), 3);
  for (const SmsAddressee& to : provider->addressees) EXPECT_EQ(to.phone, QStringLiteral("010-9999-0000"));
  // The sender screen came up to send each notice and went once it was sent.
  EXPECT_FALSE(sender.isVisible());
  EXPECT_FALSE(calls->statusLine()->text().contains(u"알림이")) << calls->statusLine()->text().toStdString();

  // A notice the provider refuses is told in the status line, still unasked.
  provider->failingPhones = {QStringLiteral("010-9999-0000")};
  IncomingCall refused;
  refused.dateTimeText = QStringLiteral("2024.03.04 13:10");
  refused.number = QStringLiteral("0299996610");
  calls->RecordIncomingCall(refused);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return calls->statusLine()->text().endsWith(QStringLiteral("알림이 문자를 보내지 못했습니다: 전송실패 010-9999-0000")); },
      5000))
      << calls->statusLine()->text().toStdString();
  EXPECT_TRUE(boxes.shown().isEmpty());

  // A call that reaches the pop-up more than the limit (10 minutes) after
  // it came, as after a data folder that held the program, is named, not
  // sent.
  provider->failingPhones.clear();
  const qsizetype sentBefore = provider->addressees.size();
  calls->recorder()->setClock([] { return QDateTime::currentDateTime().addSecs(-11 * 60); });
  IncomingCall waited;
  waited.dateTimeText = QStringLiteral("2024.03.04 13:11");
  waited.number = QStringLiteral("0299996611");
  waited.kept = std::make_shared<const KeptCall>(calls->recorder()->intake().keep(waited));
  calls->recorder()->setClock([] { return QDateTime::currentDateTime(); });
  calls->RecordIncomingCall(waited);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return calls->statusLine()->text().contains(QStringLiteral("10분이 넘게 지난 전화라 알림이 문자를 보내지 않았습니다")); },
      5000))
      << calls->statusLine()->text().toStdString();
  EXPECT_EQ(provider->addressees.size(), sentBefore);

  // Closed and opened again by the user, the screen takes the keyboard.
  sender.close();
  ASSERT_TRUE(desk.strip.smsRouter().SmsShowProvider());
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == sender.winId(); }, 3000));
}

// The provider slow to answer (600 ms a send, over the moment after which a
// wait shows its window) and a second call coming while the first call's
// notice waits for it: both notices go, once each and in order, with no
// failure told, and the program the user types in keeps the keyboard and
// every key typed meanwhile.
TEST_F(FrontDeskTest, NoticesToASlowProviderLeaveTheKeyboardAndEveryKeyWithTheOtherProgram) {
  writeSettings(QStringLiteral("OKCALL=Y\r\nMYCALL=010-9999-0000\r\n"));
  // The program's own way of waiting, as its application installs it.
  struct Installed {
    PeerWaiter before = installPeerWaiter(&waitForPeerWithWindow);
    ~Installed() { installPeerWaiter(std::move(before)); }
  } waiter;
  ScriptedMessageBoxes boxes;
  AwayDesk desk;
  ASSERT_NE(desk.calls, nullptr);
  TFormSLCallerMain* calls = desk.calls;
  ScriptedLink* provider = desk.provider;
  const QStringList numbers{QStringLiteral("0299996601"), QStringLiteral("0299996602")};
  auto call = [&](int n) {
    IncomingCall incoming;
    incoming.dateTimeText = QStringLiteral("2024.03.04 14:0%1").arg(n);
    incoming.number = numbers[n];
    calls->RecordIncomingCall(incoming);
  };
  int answered = 0;
  provider->duringSend = [&] {
    if (provider->addressees.size() == 1) QTimer::singleShot(150, calls, [&] { call(1); });
    awaitPeer(QStringLiteral("문자를 보냅니다"), [](const net::StopFlag&) { QThread::msleep(600); });
    ++answered;
  };

  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));
  KeysTypedElsewhere keys(typing, QStringLiteral("typedwhilenoticeswaitfortheirprovider"), 40);
  int sample = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] { keys.afterCall(sample++); });
  watch.start(50);
  call(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 2; }, 10000));
  QTest::qWait(300);
  watch.stop();
  keys.finish();

  ASSERT_EQ(provider->messages.size(), 2);
  for (int n = 0; n < 2; ++n)
    EXPECT_EQ(QString(provider->messages[n].sender).remove(QRegularExpression(QStringLiteral("[^0-9]"))), numbers[n]) << n;
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_FALSE(calls->statusLine()->text().contains(QStringLiteral("보내지 못했습니다"))) << calls->statusLine()->text().toStdString();
}

// The user answering the auto-close question keeps it while further calls
// come in.
TEST_F(FrontDeskTest, TheAutoCloseQuestionKeepsTheKeyboardTheUserGaveIt) {
  writeSettings(QStringLiteral("AUTGO=Y\r\n"));
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  TypingWindow typing;
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));
  IncomingCall known;
  known.dateTimeText = QStringLiteral("2024.03.04 09:15");
  known.number = QStringLiteral("0317770000");
  calls->RecordIncomingCall(known);
  auto* question = qobject_cast<TFormSLCallerYN*>(strip.screens().screen(QStringLiteral("TFormSLCallerYN")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return question->isVisible(); }, 3000));
  QTest::qWait(300);
  EXPECT_EQ(keyboardWindowId(), typing.id());

  question->activateWindow();  // the user's click
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == question->winId(); }, 3000));
  for (const char* time : {"09:16", "09:17"}) {
    known.dateTimeText = QStringLiteral("2024.03.04 ") + QLatin1String(time);
    calls->RecordIncomingCall(known);
    QTest::qWait(300);
    EXPECT_EQ(keyboardWindowId(), question->winId()) << time;
  }
}

// "크게보기" is the user's command: the big window comes up above the call
// window (which stays on top of everything else), with the keyboard, its
// frame inside the screen's work area whatever size it was stored at, and
// comes to the front whenever the user activates it.
TEST_F(FrontDeskTest, TheBigWindowAskedForOpensAboveTheCallWindowInsideTheWorkArea) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  IncomingCall known;
  known.dateTimeText = QStringLiteral("2024.03.04 09:15");
  known.number = QStringLiteral("0317770000");
  calls->RecordIncomingCall(known);
  calls->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == calls->winId(); }, 3000));
  auto* big = qobject_cast<TFormSLCallerBig*>(strip.screens().screen(QStringLiteral("TFormSLCallerBig")));

  calls->gridMenu()->popup(calls->grid()->mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls->gridMenu()->isVisible(); }, 3000));
  QTest::qWait(200);
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("8")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return big->isVisible(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == big->winId(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(big->winId(), calls->winId()); }, 3000));
  QTest::qWait(300);  // the frame the window manager gives it
  const QRect workArea = big->screen()->availableGeometry();
  EXPECT_TRUE(workArea.contains(big->frameGeometry())) << shownRect(big->frameGeometry()) << " in " << shownRect(workArea);

  calls->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == calls->winId(); }, 3000));
  big->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == big->winId(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(big->winId(), calls->winId()); }, 3000));

  // Esc closes it and gives the keyboard back to the call window, not to
  // the strip the user was in before.
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(strip.winId())});
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == strip.winId(); }, 3000));
  big->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == big->winId(); }, 3000));
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !big->isVisible(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == calls->winId(); }, 3000))
      << std::hex << keyboardWindowId() << " strip " << strip.winId();
}

// Every window of callmark left at the bottom right of a big screen, at a
// big screen's size, opens inside the work area of the screen at hand
// (800x600 too): the call window with its buttons and status line on it,
// and each window its commands open.
TEST_F(FrontDeskTest, EveryWindowStoredOffTheScreenOpensInsideTheWorkArea) {
  writeSettings(QString());
  const ScriptedMessageBoxes boxes;  // the export form's count, told first
  createArchiveLog();
  QString positions;
  for (const char* key : {"SLCaller7", "SLCallerAll", "SLCallerSet2", "SLCallerPortSet", "SLCallerSum", "SLCallerComp",
                          "DBF2Excel"})
    positions += QStringLiteral("[%1]\r\nTOP=900\r\nLEFT=1100\r\nWIDTH=1200\r\nHEIGHT=1000\r\n").arg(QLatin1String(key));
  writeFile(home() + QStringLiteral("LOG/SLPOSITION.INI"), positions);
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  IncomingCall call;
  call.dateTimeText = QStringLiteral("2024.03.04 09:15");
  call.number = QStringLiteral("0317770000");
  calls->RecordIncomingCall(call);
  QTest::qWait(500);  // the frame the window manager gives it
  const QRect workArea = calls->screen()->availableGeometry();
  EXPECT_TRUE(workArea.contains(calls->frameGeometry())) << shownRect(calls->frameGeometry()) << " in " << shownRect(workArea);
  for (QWidget* part : {static_cast<QWidget*>(calls->statusLine()), static_cast<QWidget*>(calls->button(TFormSLCallerMain::Command::Close))}) {
    const QRect shown(part->mapToGlobal(QPoint(0, 0)), part->size());
    EXPECT_TRUE(workArea.contains(shown)) << shownRect(shown) << " in " << shownRect(workArea);
  }

  // The frame of the dialog open() opens, once the window manager framed it.
  const auto frameOf = [](const std::function<void()>& open, QWidget* skip = nullptr) {
    QRect frame;
    onNextDialog(
        [&frame](QDialog& dialog) {
          QTest::qWait(500);
          frame = dialog.frameGeometry();
          dialog.reject();
        },
        skip);
    open();
    return frame;
  };
  const auto menuItem = [calls](const char* prefix) {
    for (QAction* action : calls->gridMenu()->actions())
      if (action->text().startsWith(QLatin1String(prefix))) return action;
    return static_cast<QAction*>(nullptr);
  };
  const QList<std::pair<const char*, std::function<QRect()>>> windows{
      {"call-log browser", [&] { return frameOf([&] { calls->ShowCallLogBrowser(); }); }},
      {"call statistics", [&] { return frameOf([&] { menuItem("&5.")->trigger(); }); }},
      {"bulk delete", [&] { return frameOf([&] { calls->BulkDeleteCalls(); }); }},
      {"export form", [&] { return frameOf([&] { calls->ExportGrid(); }); }},
      {"settings", [&] { return frameOf([&] { calls->ShowSettings(); }); }},
      {"line names, from the settings",
       [&] {
         QRect names;
         onNextDialog([&](QDialog& settings) {
           names = frameOf([&] { settings.findChild<QPushButton*>(QStringLiteral("SpeedButtonPortSet"))->click(); },
                           &settings);
           settings.reject();
         });
         calls->ShowSettings();
         return names;
       }},
  };
  for (const auto& [what, frameOfWindow] : windows) {
    SCOPED_TRACE(what);
    const QRect frame = frameOfWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(workArea.contains(frame)) << shownRect(frame) << " in " << shownRect(workArea);
  }

  // The settings open at their start, and on every page each box and its
  // name stand whole inside the window: none cut, none scrolled to (a
  // table of its own that scrolls in its page aside).
  QStringList cut;
  onNextDialog([&](QDialog& settings) {
    QTest::qWait(500);
    const auto* pages = settings.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (const QScrollBar* bar : settings.findChildren<QScrollBar*>())
      if (bar->orientation() == Qt::Horizontal && bar->isVisible() && bar->value() != 0)
        cut << QStringLiteral("scrolled sideways by %1 px at opening").arg(bar->value());
    const QRect inside(settings.mapToGlobal(QPoint(0, 0)), settings.size());
    for (int page = 0; page < pages->count(); ++page) {
      const_cast<QTabWidget*>(pages)->setCurrentIndex(page);
      QTest::qWait(50);
      for (const QAbstractButton* box : pages->widget(page)->findChildren<QAbstractButton*>()) {
        const auto* table = qobject_cast<const QAbstractScrollArea*>(box->parentWidget()->parentWidget()->parentWidget());
        if (!box->isVisible() || (table && pages->widget(page)->isAncestorOf(table))) continue;
        const QRect shown(box->mapToGlobal(QPoint(0, 0)), box->size());
        if (shown.right() > inside.right() || shown.left() < inside.left())
          cut << pages->tabText(page).trimmed() + QStringLiteral(": ") + box->text() + u' ' +
                     QString::fromStdString(shownRect(shown) + " in " + shownRect(inside));
      }
    }
    settings.reject();
  });
  calls->ShowSettings();
  EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The office's backup and restore dialogs open above a window of another
// program that stays on top (callmark's call window set to do so), not
// under it with the keyboard hidden.
TEST_F(FrontDeskTest, TheBackupAndRestoreDialogsOpenAboveAnotherProgramsWindowOnTop) {
  const ScriptedMessageBoxes boxes;  // a data folder without the backup history
  TypingWindow onTop({QStringLiteral("--on-top")});
  ASSERT_NE(onTop.id(), WId(0));
  QTest::qWait(300);
  TFormSLBackDisk backup;
  TFormSLBackHard restore;
  for (QDialog* dialog : {static_cast<QDialog*>(&backup), static_cast<QDialog*>(&restore)}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackedAbove(dialog->winId(), onTop.id()); }, 3000));
    dialog->hide();
  }
}

// callmark runs beside placeon (another process, its call window up and
// staying on top): a call that arrives while the user is in one of
// placeon's dialogs (the backup's, the restore's question, a box of a window
// that does not stay on top) pops up under the dialog, which keeps the
// keyboard; also when the call window was closed before and comes back
// with the call.
TEST_F(FrontDeskTest, ACallBesideNeverCoversTheDialogPlaceonsUserIsIn) {
  const QString besideHome = root() + QStringLiteral("/beside/");
  writeFile(besideHome + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  CallmarkPc callmark(besideHome, false, {}, {}, true);
  ASSERT_TRUE(callmark.answer().isEmpty());
  const WId callWindow = callmark.ask("window").toULongLong(nullptr, 16);
  ASSERT_NE(callWindow, WId(0));
  QWidget placeon;  // placeon's main window, which does not stay on top
  placeon.setWindowTitle(QStringLiteral("구인구직관리"));
  placeon.setGeometry(100, 100, 900, 600);
  placeon.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&placeon));
  const struct {
    const char* what;
    std::function<void(const std::function<void()>& whileOpen)> open;
    bool callWindowClosedBefore;
  } cases[] = {
      {"the backup dialog",
       [&](const auto& whileOpen) {
         const ScriptedMessageBoxes notices;  // of a data folder without the backup history
         TFormSLBackDisk backup(&placeon);
         runWhileOpen(backup, whileOpen);
       },
       false},
      {"the restore's question",
       [&](const auto& whileOpen) {
         TFormSLBackHard restore(&placeon);
         askWhileOpen(restore, whileOpen);
         restore.close();
       },
       false},
      {"a box of a window that does not stay on top", [&](const auto& whileOpen) { askWhileOpen(placeon, whileOpen); },
       false},
      {"a box, the call window closed before", [&](const auto& whileOpen) { askWhileOpen(placeon, whileOpen); }, true},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    if (c.callWindowClosedBefore) callmark.run("close");
    QString seen = QStringLiteral("no dialog opened");
    c.open([&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || !QTest::qWaitFor([&] { return keyboardWindowId() == dialog->winId(); }, 5000)) return;
      callmark.run(QStringLiteral("call 0319%1000 10:00").arg(kind).toLatin1());
      // Shown under the dialog, or (closed before) left closed: the strip
      // tells of the call.
      const auto covered = [&] {
        return rootWindowIds("_NET_CLIENT_LIST_STACKING").contains(callWindow) &&
               !stackedAbove(dialog->winId(), callWindow);
      };
      if (QTest::qWaitFor([&] { return covered() || keyboardWindowId() != dialog->winId(); }, 1500))
        seen = covered() ? QStringLiteral("the call window stands above the dialog")
                         : QStringLiteral("the dialog lost the keyboard");
      else
        seen.clear();
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.toStdString();
  }
}

// The user clicks the call window from another program (placeon), having
// been in the strip before that: Esc closes the call window and the
// keyboard goes back to the other program, where the user came from, not
// to the strip that opened the call window.
TEST_F(FrontDeskTest, EscOnTheCallWindowGivesTheKeyboardBackToTheProgramTheUserCameFrom) {
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  const auto activate = [](WId window) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
    const bool active = QTest::qWaitFor([&] { return keyboardWindowId() == window; }, 3000);
    QTest::qWait(200);  // a user's pace: the program hears of each move before the next
    return active;
  };
  ASSERT_TRUE(activate(strip.winId()));
  TypingWindow typing;
  ASSERT_TRUE(activate(typing.id()));
  ASSERT_TRUE(activate(calls->winId()));
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !calls->isVisible(); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 3000))
      << std::hex << keyboardWindowId() << " strip " << strip.winId();
}

// A minimised call window stays minimised while calls of this PC and of
// another come in (the caller button tells of them): not a key typed
// meanwhile in another program goes astray.
TEST_F(FrontDeskTest, AMinimisedCallWindowStaysMinimisedAndNoKeyTypedElsewhereIsLost) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  TFormSLCallerMain* calls = strip.callWindow();
  QTest::qWait(300);
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(calls->winId())});
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls->isMinimized(); }, 3000));

  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));
  const QString typed = QStringLiteral("thequickbrownfoxjumpsoverthelazydog0123456789");
  KeysTypedElsewhere keys(typing, typed, 60);
  for (int call = 0; call < 10; ++call) {
    const QString number = QStringLiteral("02999977%1").arg(call, 2, 10, QChar(u'0'));
    if (call % 2 == 0) {
      IncomingCall incoming;
      incoming.dateTimeText = QStringLiteral("2024.03.04 11:%1").arg(call, 2, 10, QChar(u'0'));
      incoming.number = number;
      calls->RecordIncomingCall(incoming);
    } else {
      appendByAnotherPc(number, QStringLiteral("12:%1").arg(call, 2, 10, QChar(u'0')));
      calls->TimerNetworkTimer();
    }
    QTest::qWait(200);
    keys.afterCall(call);
  }
  const QString arrived = keys.finish();
  std::printf("minimised call window, 10 calls: %lld keys typed, %lld arrived\n", qint64(typed.size()) + 1,
              qint64(arrived.size()));
  // The last poll's rows come from its lane, on a loaded machine after the
  // typing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls->isSettled(); }, 10'000));
  EXPECT_TRUE(calls->isMinimized());
  // The strip went with the minimised call window; without a notification
  // area the balloon names the last call, inside the screen.
  const CallBalloon* balloon = strip.callBalloon();
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(balloon->frameGeometry()))
      << shownRect(balloon->frameGeometry());
  EXPECT_TRUE(balloon->text().remove(u'-').remove(u' ').startsWith(QStringLiteral("0299997709")))
      << balloon->text().toStdString();
  // The user's click on it brings the call window back, with the keyboard.
  QTest::mouseClick(const_cast<CallBalloon*>(balloon), Qt::LeftButton);
  EXPECT_FALSE(balloon->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !calls->isMinimized() && keyboardWindowId() == calls->winId(); }, 5000));
  EXPECT_EQ(calls->callGrid()->rowCount(), 10);
  EXPECT_TRUE(strip.callerButton()->text().remove(u'-').remove(u' ').startsWith(QStringLiteral("0299997709")))
      << strip.callerButton()->text().toStdString();
}

// The program started while the user types in another one and its data
// folder fails: the restore's work record cannot be read there (its name
// taken by a folder) and the call log is not there. No box comes up and
// the keyboard stays where it was; the strip's title says the folder is
// away.
TEST_F(FrontDeskTest, AStartWhileTheDataFolderIsAwayTakesNeitherTheKeyboardNorABox) {
  const QString pc = root() + QStringLiteral("/away-pc/");
  const QString failing = root() + QStringLiteral("/failing");
  ASSERT_TRUE(QDir().mkpath(failing + u'/' + swapJournalName()));
  writeFile(pc + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=") + failing + QStringLiteral("\r\n"));
  writeFile(pc + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  SecretStore(pc + QStringLiteral("LOG")).setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));

  KeysTypedElsewhere keys(typing, QStringLiteral("startedwhilethedatafolderisaway"), 120);
  QProcess program;
  program.setProcessEnvironment(environmentApartFromTheUser(pc));
  program.start(QStringLiteral(CALLMARK_PROGRAM));
  const auto windowNamed = [](const QString& name) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), name});
    search.waitForFinished(5000);
    const QByteArray id = search.readAllStandardOutput().trimmed().split('\n').value(0);
    if (id.isEmpty()) return QString();
    QProcess title;
    title.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)});
    title.waitForFinished(5000);
    return QString::fromUtf8(title.readAllStandardOutput()).trimmed();
  };
  int looks = 0;
  const bool up = QTest::qWaitFor(
      [&] {
        keys.afterCall(looks++);
        return windowNamed(QStringLiteral("CID 수신내역")).contains(u"CID 수신내역") &&
               windowNamed(QStringLiteral("구인구직")).contains(u"[폴더 연결안됨]");
      },
      15000);
  keys.finish();
  EXPECT_TRUE(up) << windowNamed(QStringLiteral("구인구직")).toStdString();
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished(5000);
}

// The same user starts callmark again on another display (logged in twice,
// as on a terminal server) from another program folder: the later start
// says where the running one is and ends, and the running one's strip and
// call window stay as they are, the keyboard with the program the user
// types in on its display.
TEST_F(FrontDeskTest, ASecondStartOnAnotherDisplaySaysSoAndLeavesTheFirstsKeyboardAlone) {
  writeSettings(QString());
  QProcess first;
  first.setProcessEnvironment(environmentApartFromTheUser(home()));
  first.start(QStringLiteral(CALLMARK_PROGRAM));
  const auto windowsNamed = [](const QString& name) {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), name});
    search.waitForFinished(5000);
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  };
  ASSERT_TRUE(waitForStart([&] { return !windowsNamed(QStringLiteral("CID 수신내역")).isEmpty(); }, "the first callmark"));
  TypingWindow typing;
  ASSERT_NE(typing.id(), WId(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == typing.id(); }, 5000));

  const QString otherPc = root() + QStringLiteral("/other-display/");
  writeFile(otherPc + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  QProcess second;
  QProcessEnvironment environment = environmentApartFromTheUser(home());  // the same user's runtime folder
  environment.insert(QStringLiteral("PLACEON_HOME"), otherPc);
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));  // its box shows there
  second.setProcessEnvironment(environment);
  second.start(QStringLiteral(CALLMARK_PROGRAM));
  QByteArray told;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    second.waitForReadyRead(50);
    told += second.readAllStandardError();
    return told.contains("this start says so and ends");
  }, 15'000)) << told.toStdString();
  EXPECT_TRUE(told.contains(QDir::cleanPath(home()).toUtf8())) << told.toStdString();
  QTest::qWait(500);
  EXPECT_EQ(keyboardWindowId(), typing.id());
  EXPECT_EQ(first.state(), QProcess::Running);
  for (QProcess* program : {&second, &first}) {
    program->kill();
    program->waitForFinished(5000);
  }
}

// The duplicate-code question of the seeker screen, answered "아니오" at
// once with its key, gives the keyboard back to the seeker screen, not to
// the strip the window manager falls back to.
TEST_F(FrontDeskTest, NoToTheDuplicateCodeQuestionLeavesTheKeyboardWithTheSeekerScreen) {
  writeSettings(QString());
  // The tables the seeker screen opens beside its own.
  for (const char* file : {"ILH.DBF", "ILS.DBF"})
    dbf::Table::create(dataPath(QString::fromLatin1(file)), findTableLayout(QString::fromLatin1(file))->fields);
  dbf::Table::create(dataPath(QStringLiteral("SLDOC.DBF")), fieldList({"SLDOC01 C11"}));
  for (const TableLayout& layout : shellTableLayouts())
    if (layout.name.startsWith(u"ILTABLE")) dbf::Table::create(dataPath(layout.name), layout.fields);
  dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.callWindow()->isVisible(); }, 5000));
  auto* seekers = qobject_cast<TFormIKSupMain*>(strip.screens().screen(QStringLiteral("TFormIKSupMain")));
  ASSERT_NE(seekers, nullptr);
  strip.callWindow()->hooks().newSeeker(QStringLiteral("02  -111-2222"), QString(), QStringLiteral("c1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == seekers->winId(); }, 3000));
  seekers->edit(QStringLiteral("ILM01"))->setText(QStringLiteral("         7"));
  seekers->edit(QStringLiteral("ILM03"))->setText(QStringLiteral("박구직"));
  seekers->edit(QStringLiteral("ILM03"))->setFocus();

  // F12 saves; the question is answered with its key, "N".
  bool asked = false;
  onNextDialog([&](QDialog& question) {
    asked = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboardWindowId() == question.winId(); }, 3000))
        << "the question did not take the keyboard";
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("n")});
  });
  QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F12")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !QApplication::activeModalWidget(); }, 5000));
  QTest::qWait(500);
  EXPECT_EQ(keyboardWindowId(), seekers->winId());
  EXPECT_EQ(QApplication::activeWindow(), seekers);
}

}  // namespace
