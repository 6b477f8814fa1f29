// The call pop-up in the call window with its companions, the big caller
// window and the auto-close question, over real tables; and the network
// poll with another process writing into the shared call log.
#include "companies/attachments/record_picture_file.h"
#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "tests/support/run_program.h"
#include "tests/callmark/window/first_read.h"
#include "tests/support/program_start.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString kSeekerNumber = QStringLiteral("0317770000");

class PopupWindowsTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                       {"SLM55", QStringLiteral("김구직") + kSeekerNumber}});
  }

  // SLCALLER.INI: no device, the flags given ("KEY=V" lines).
  void writeSettings(const QString& flags) {
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"),
              QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n") + flags);
  }

  static IncomingCall incoming(const QString& number, const char* time, const char* buffer = "") {
    IncomingCall call;
    call.lineLabel = QStringLiteral("대표");
    call.dateTimeText = QStringLiteral("2024.03.04 ") + QLatin1String(time);
    call.number = number;
    call.bufferMark = QLatin1String(buffer);
    return call;
  }

  static TFormSLCallerBig* bigWindow(TFormMainCallmark& strip) {
    return qobject_cast<TFormSLCallerBig*>(strip.screens().screen(QStringLiteral("TFormSLCallerBig")));
  }
  static TFormSLCallerYN* autoClose(TFormMainCallmark& strip) {
    return qobject_cast<TFormSLCallerYN*>(strip.screens().screen(QStringLiteral("TFormSLCallerYN")));
  }
  static QColor textColour(const QPlainTextEdit* pane) { return pane->palette().color(QPalette::Text); }

  ScriptedMessageBoxes m_boxes;
};

TEST_F(PopupWindowsTest, TheAnnouncementFollowsTheCallAndTheSettings) {
  struct Case {
    const char* what;
    const char* flags;
    QString number;
    const char* buffer;
    bool message;
    // Expected: the newest pane's first words, big window, strip caption,
    // auto-close question.
    const char* paneStart;
    bool big;
    bool onStrip;
    bool question;
  } cases[] = {
      {"a known caller", "BIGON=Y\r\nAUTGO=Y\r\n", kSeekerNumber, "", false, " 수신번호 : 031 -777-0000", true,
       true, true},
      {"a call marked B changes only the pane", "BIGON=Y\r\nAUTGO=Y\r\n", kSeekerNumber, "B", false,
       " 수신번호 : 031 -777-0000", false, false, false},
      {"a text message", "BIGON=Y\r\n", kSeekerNumber, "", true, " 문자수신 : 031 -777-0000", false, false,
       false},
      {"an unknown caller never gets the auto-close question", "AUTGO=Y\r\n", QStringLiteral("0299998888"), "",
       false, " 수신번호 : 02  -9999-8888", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSettings(QString::fromLatin1(c.flags));
    TFormMainCallmark strip;
    strip.CallerStartUp();
    settle(*strip.callWindow());
    TFormSLCallerMain* calls = strip.callWindow();
    QWidget work;  // counted shown or hidden, as every created window
    work.setObjectName(QStringLiteral("TFormIKSupMain"));
    if (c.message) {
      IncomingSms sms;
      sms.calledNumber = QStringLiteral("0212345678");
      sms.dateTimeText = QStringLiteral("2024.03.04 09:15");
      sms.callKey = QStringLiteral("s1");
      sms.messageText = QStringLiteral("내일 뵙겠습니다");
      sms.callerNumber = c.number;
      calls->RecordIncomingSms(sms);
      settle(*calls);
    } else {
      calls->RecordIncomingCall(incoming(c.number, "09:15", c.buffer));
      settle(*calls);
    }
    EXPECT_TRUE(calls->rightPane()->toPlainText().startsWith(QString::fromUtf8(c.paneStart)))
        << calls->rightPane()->toPlainText().toStdString();
    EXPECT_EQ(bigWindow(strip)->isVisible(), c.big);
    EXPECT_EQ(strip.callerButton()->text() != u"발신자표시", c.onStrip) << strip.callerButton()->text().toStdString();
    EXPECT_EQ(autoClose(strip)->isVisible(), c.question);
    EXPECT_EQ(textColour(calls->rightPane()) == QColor(Qt::blue), c.onStrip);
  }
}

TEST_F(PopupWindowsTest, ThePanesTakeTurnsAndTheBigWindowShowsTheCaller) {
  writeSettings(QStringLiteral("BIGON=Y\r\nCLPON=Y\r\n"));
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  calls->RecordIncomingCall(incoming(kSeekerNumber, "09:15"));
  settle(*calls);
  calls->RecordIncomingCall(incoming(QStringLiteral("0299998888"), "09:16"));
  settle(*calls);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0299998888"));
  EXPECT_TRUE(calls->leftPane()->toPlainText().startsWith(u" 수신번호 : 031 -777-0000  ( 09:15 )"));
  EXPECT_TRUE(calls->rightPane()->toPlainText().endsWith(u"등록 안된 곳에서 전화가 걸려왔습니다."));
  EXPECT_EQ(textColour(calls->rightPane()), QColor(Qt::red));  // blue for the first call, red for the second
  EXPECT_EQ(strip.callerButton()->text(), QStringLiteral("02  -9999-8888\n"));
  TFormSLCallerBig* big = bigWindow(strip);
  EXPECT_EQ(big->bigText(), QStringLiteral("\n02  -9999-8888\n"));
  // An unregistered caller: the button starts a new record.
  EXPECT_TRUE(big->recordButton()->isEnabled());
  EXPECT_EQ(big->recordButton()->text(), QStringLiteral("신규고객[F3]"));

  // A row shown again from the grid overwrites the newest pane in black.
  calls->grid()->selectRow(0);
  settle(*calls);
  EXPECT_TRUE(calls->rightPane()->toPlainText().startsWith(u" 수신번호 : 031 -777-0000"));
  EXPECT_EQ(textColour(calls->rightPane()), QColor(Qt::black));
  EXPECT_TRUE(calls->leftPane()->toPlainText().startsWith(u" 수신번호 : 031 -777-0000  ( 09:15 )"));

  // The narrow layout puts the newest call on the left.
  writeSettings(QStringLiteral("SCRIS=2\r\n"));
  calls->LoadSettings();
  calls->RecordIncomingCall(incoming(kSeekerNumber, "09:17"));
  settle(*calls);
  EXPECT_TRUE(calls->leftPane()->toPlainText().contains(u"( 09:17 )"));
  EXPECT_TRUE(calls->rightPane()->toPlainText().startsWith(u" 수신번호 : 031 -777-0000"));
}

TEST_F(PopupWindowsTest, AMemoEditIsKeptWhileMovingThroughTheGrid) {
  writeSettings(QStringLiteral("MEMON=Y\r\n"));
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         8")}, {"ILM03", QStringLiteral("이구직")},
                     {"SLM55", QStringLiteral("이구직0315550000")}});
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  QStringList loaded;
  QString saved;
  CallerHooks hooks = calls->hooks();
  hooks.loadMemo = [&loaded](const QString& no, const QString& kind) {
    loaded.append(no + kind);
    return QStringLiteral("메모 ") + no.trimmed();
  };
  hooks.saveMemo = [&saved](const QString& text, const QString& no, const QString&) {
    saved = no + u':' + text;
    return true;
  };
  calls->setHooks(hooks);
  calls->RecordIncomingCall(incoming(kSeekerNumber, "09:15"));
  settle(*calls);
  calls->RecordIncomingCall(incoming(QStringLiteral("0299998888"), "09:16"));
  settle(*calls);
  calls->RecordIncomingCall(incoming(QStringLiteral("0315550000"), "09:17"));
  settle(*calls);
  calls->grid()->selectRow(0);
  settle(*calls);
  EXPECT_EQ(loaded, QStringList{QStringLiteral("         7M")});
  EXPECT_EQ(calls->memoPane()->toPlainText(), QStringLiteral("메모 7\n"));
  QTest::keyClicks(calls->memoPane(), QStringLiteral("x"));
  EXPECT_TRUE(calls->memoSaveButton()->isEnabled());
  const QString edited = calls->memoPane()->toPlainText();
  calls->grid()->selectRow(2);
  settle(*calls);
  EXPECT_EQ(calls->memoPane()->toPlainText(), edited);
  EXPECT_EQ(loaded.size(), 1);
  calls->memoSaveButton()->click();
  EXPECT_EQ(saved, QStringLiteral("         7:") + edited);
  EXPECT_FALSE(calls->memoSaveButton()->isEnabled());
  calls->grid()->selectRow(2);
  settle(*calls);
  calls->grid()->selectRow(1);  // an unknown caller has no memo to load
  calls->grid()->selectRow(2);
  settle(*calls);
  EXPECT_EQ(loaded.last(), QStringLiteral("         8M"));
  EXPECT_EQ(calls->memoPane()->toPlainText(), QStringLiteral("메모 8\n"));
}

// At its stored size of 800 x 600 the window grows to hold a mobile number
// on one line in its 36 point face and both memo buttons whole.
TEST_F(PopupWindowsTest, TheBigWindowHoldsAMobileNumberOnOneLineAndItsButtons) {
  TFormSLCallerBig big;
  big.setDataFolder(dataFolder());
  big.CustomerCode = QStringLiteral("         7");
  big.CustomerMode = QStringLiteral("M");
  big.show();
  big.ShowCaller(QStringLiteral("010-1234-5678"), QStringLiteral(" 관리번호 : 7\r\n 구직자명 : 김구직\r\n"));
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  if (available.width() < 1100 || available.height() < 700) GTEST_SKIP() << "screen too small";
  EXPECT_EQ(big.bigText(), QStringLiteral("\n010-1234-5678\n김구직"));
  const QTextEdit* caller = big.callerBox();
  EXPECT_GE(caller->viewport()->width(),
            QFontMetrics(caller->font()).horizontalAdvance(QStringLiteral("010-1234-5678")));
  for (const QPushButton* button : {big.memoSaveButton(), big.memoCancelButton()}) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_TRUE(button->isVisible());
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_TRUE(big.rect().contains(QRect(button->mapTo(&big, QPoint(0, 0)), button->size())));
  }
  EXPECT_TRUE(available.contains(big.pos()));
}

TEST_F(PopupWindowsTest, TheBigWindowFindsThePictureFitsTheScreenAndPrintsOneLandscapePage) {
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"),
            QStringLiteral("[BIG]\r\nPIC=Y\r\nADR=Y\r\nFormTop=50\r\nFormLeft=-3\r\nFormHeight=%1\r\nFormWidth=700\r\n")
                .arg(screen.height() + 400));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  image.save(&buffer, "PNG");
  RecordPictureFile(dataFolder(), QStringLiteral("P8")).save(png);

  TFormSLCallerBig big;
  big.setDataFolder(dataFolder());
  big.CustomerCode = QStringLiteral("         8");
  big.CustomerMode = QStringLiteral("M");
  big.CallerAddress = QStringLiteral("서울 중구");
  QStringList edited;
  big.OnEditPicture = [&edited](const QString& key, const QString& name, const QString& address) {
    edited.append(key + u'/' + name + u'/' + address);
  };
  big.show();
  big.ShowCaller(QStringLiteral("031 -555-0000"), QStringLiteral("고객성명 : 이구직\r\n"));
  EXPECT_EQ(big.pos(), QPoint(0, 0));
  EXPECT_EQ(big.frameGeometry().height(), screen.height());
  EXPECT_GE(big.width(), 700);
  EXPECT_EQ(big.bigText(), QStringLiteral("031 -555-0000\n이구직\n서울 중구"));
  EXPECT_EQ(big.pictureKey(), QStringLiteral("P8"));
  EXPECT_TRUE(big.pictureShown());
  // "그림편집[F9]" opens the record's picture window on the picture found.
  QTest::keyClick(&big, Qt::Key_F9);
  EXPECT_EQ(edited, QStringList{QStringLiteral("P8/이구직/서울 중구")});
  big.box(QStringLiteral("우측화면감추기"))->setChecked(true);
  EXPECT_FALSE(big.pictureShown());

  const QString pdf = root() + QStringLiteral("/big.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(big.printOn(printer));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(finishedProgram(info));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
  ASSERT_TRUE(size.hasMatch());
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());  // landscape

  // Closing writes the place back, as it was made to fit.
  big.close();
  EXPECT_EQ(readBigWindowSettings(dataFolder()).geometry, QRect(QPoint(0, 0), big.size()));
}

TEST_F(PopupWindowsTest, YesEndsTheModalDialogClosesTheWorkAndOpensTheRecord) {
  writeSettings(QStringLiteral("AUTGO=Y\r\n"));
  TFormMainCallmark strip;
  strip.show();
  TFormSLCallerMain* calls = strip.callWindow();
  ASSERT_TRUE(QTest::qWaitFor([calls] { return calls->isVisible(); }));  // started up
  QStringList opened;
  CallerHooks hooks = calls->hooks();
  hooks.openRecord = [&opened](const QString&, const QString&, const QString& no, const QString& kind,
                               const QString&, const QString& key) { opened.append(no + kind + u'/' + key); };
  calls->setHooks(hooks);
  QWidget work;
  work.setObjectName(QStringLiteral("TFormIKSupMain"));
  work.show();
  // The window Qt keeps for the tray icon is no work of the user's.
  QWidget trayIconWindow;
  trayIconWindow.setObjectName(QStringLiteral("QSystemTrayIconSys"));
  trayIconWindow.show();
  QDialog modal;
  modal.setObjectName(QStringLiteral("TFormSLCallerSet"));
  bool endedByYes = false;
  QTimer::singleShot(0, calls, [&] {
    calls->RecordIncomingCall(incoming(kSeekerNumber, "09:15"));
    settle(*calls);
    EXPECT_TRUE(autoClose(strip)->isVisible());
    EXPECT_TRUE(autoClose(strip)->callText().startsWith(u" 수신번호 : 031 -777-0000"));
    autoClose(strip)->yesButton()->click();
    endedByYes = !modal.isVisible();
    modal.reject();  // never left waiting
  });
  EXPECT_EQ(modal.exec(), QDialog::Rejected);
  EXPECT_TRUE(endedByYes);
  EXPECT_FALSE(work.isVisible());
  EXPECT_TRUE(trayIconWindow.isVisible());
  EXPECT_FALSE(autoClose(strip)->isVisible());
  EXPECT_TRUE(strip.isVisible());
  EXPECT_TRUE(calls->isVisible());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].startsWith(u"         7M/"));
}

// Another PC, a process of its own, writes into the log.
QString writeLog(const QStringList& args) {
  QProcess writer;
  writer.start(QStringLiteral(CALL_LOG_WRITER), args);
  writer.waitForFinished();
  return QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
}

TEST_F(PopupWindowsTest, ThePollShowsWhatAnotherPcLogged) {
  writeSettings(QStringLiteral("BIGON=Y\r\n"));
  addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")}, {"CIDTIME", QStringLiteral("09:00")},
                        {"CIDTELE", QStringLiteral("02  -111-2222")}, {"CIDSTAT", QStringLiteral("T")}});
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  CallGridModel* grid = calls->callGrid();
  ASSERT_EQ(grid->rowCount(), 1);
  ASSERT_TRUE(calls->networkTimer()->isActive());
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  const auto rowCountIs = [grid](int rows) {
    return QTest::qWaitFor([grid, rows] { return grid->rowCount() == rows; }, 5000);
  };

  // A call, then one with an older time (from a box's memory), listed
  // in the order they were written; the first pops up.
  ASSERT_EQ(writeLog({log, QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.04"),
                      QStringLiteral("CIDTIME=09:30"), QStringLiteral("CIDTELE=031 -777-0000"),
                      QStringLiteral("CIDSTAT=T"), QStringLiteral("CIDMEMO=고객성명 : 김구직")}),
            QStringLiteral("ok 2"));
  ASSERT_TRUE(rowCountIs(2));
  EXPECT_TRUE(calls->rightPane()->toPlainText().startsWith(u" 수신번호 : 031 -777-0000  ( 09:30 )"));
  EXPECT_TRUE(bigWindow(strip)->isVisible());
  EXPECT_TRUE(bigWindow(strip)->bigText().contains(u"김구직"));
  bigWindow(strip)->close();
  ASSERT_EQ(writeLog({log, QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.01"),
                      QStringLiteral("CIDTIME=08:00"), QStringLiteral("CIDTELE=02  -333-4444"),
                      QStringLiteral("CIDSTAT=T"), QStringLiteral("CIDBUFF=B")}),
            QStringLiteral("ok 3"));
  ASSERT_TRUE(rowCountIs(3));
  EXPECT_EQ(grid->index(2, CallGridModel::kNumber).data().toString(), QStringLiteral("02  -333-4444"));
  EXPECT_FALSE(bigWindow(strip)->isVisible());  // marked "B": listed, not announced

  // A text message shows its pane text only.
  ASSERT_EQ(writeLog({log, QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.04"),
                      QStringLiteral("CIDTIME=09:40"), QStringLiteral("CIDTELE=010-2222-3333"),
                      QStringLiteral("CIDSTAT=S"), QStringLiteral("CIDMEMO=안녕하세요")}),
            QStringLiteral("ok 4"));
  ASSERT_TRUE(rowCountIs(4));
  EXPECT_TRUE(calls->rightPane()->toPlainText().startsWith(u" 문자수신 : 010-2222-3333"));
  EXPECT_FALSE(bigWindow(strip)->isVisible());

  // A company saved for the selected call on the other PC shows on its row.
  ASSERT_EQ(calls->grid()->currentIndex().row(), 3);
  writeLog({log, QStringLiteral("set"), QStringLiteral("4"), QStringLiteral("CIDNAME=(주)한빛"),
            QStringLiteral("CIDSERI=12"), QStringLiteral("CIDMODE=C")});
  EXPECT_TRUE(QTest::qWaitFor(
      [grid] { return grid->index(3, CallGridModel::kName).data().toString() == u"(주)한빛"; }, 5000));
  EXPECT_EQ(grid->index(3, CallGridModel::kCustomerNo).data().toString(), QStringLiteral("12"));
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// A call wider than the first ones widens the grid's columns.
TEST_F(PopupWindowsTest, TheGridWidensForALaterWiderCall) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  for (int i = 0; i < 25; ++i) calls->RecordIncomingCall(incoming(QStringLiteral("0212345678"), "09:00"));
  settle(*calls);
  IncomingCall wide = incoming(QStringLiteral("0212345678"), "09:01");
  wide.lineLabel = QStringLiteral("본사 영업부 대표전화");
  calls->RecordIncomingCall(wide);
  settle(*calls);
  const QModelIndex cell = calls->callGrid()->index(calls->callGrid()->rowCount() - 1, CallGridModel::kLine);
  EXPECT_EQ(cell.data().toString(), wide.lineLabel);
  EXPECT_GE(calls->grid()->columnWidth(CallGridModel::kLine), calls->grid()->sizeHintForIndex(cell).width());
}

// Calls of two PCs interleaved, each PC logging its own before its poll saw
// the other's: the grid ends holding every call once, in the order logged.
TEST_F(PopupWindowsTest, OwnCallsNeverHideAnotherPcsFromThePoll) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  CallGridModel* grid = calls->callGrid();
  calls->networkTimer()->stop();  // the test polls when it chooses
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  const auto otherPc = [&log](const char* time) {
    return writeLog({log, QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.04"),
                     QStringLiteral("CIDTIME=") + QLatin1String(time), QStringLiteral("CIDTELE=02  -111-") +
                     QString::fromLatin1(time).remove(u':'), QStringLiteral("CIDSTAT=T")});
  };
  EXPECT_EQ(otherPc("09:01"), QStringLiteral("ok 1"));
  calls->RecordIncomingCall(incoming(QStringLiteral("0317770902"), "09:02"));
  settle(*calls);
  EXPECT_EQ(otherPc("09:03"), QStringLiteral("ok 3"));
  EXPECT_EQ(otherPc("09:04"), QStringLiteral("ok 4"));
  calls->RecordIncomingCall(incoming(QStringLiteral("0317770905"), "09:05"));
  settle(*calls);
  calls->TimerNetworkTimer();
  settle(*calls);
  calls->RecordIncomingCall(incoming(QStringLiteral("0317770906"), "09:06"));
  settle(*calls);
  EXPECT_EQ(otherPc("09:07"), QStringLiteral("ok 7"));
  calls->TimerNetworkTimer();
  settle(*calls);
  calls->TimerNetworkTimer();
  settle(*calls);
  QStringList times;
  for (int row = 0; row < grid->rowCount(); ++row)
    times << grid->index(row, CallGridModel::kDateTime).data().toString().mid(11);
  EXPECT_EQ(times, (QStringList{QStringLiteral("09:01"), QStringLiteral("09:02"), QStringLiteral("09:03"),
                                QStringLiteral("09:04"), QStringLiteral("09:05"), QStringLiteral("09:06"),
                                QStringLiteral("09:07")}));
  EXPECT_EQ(grid->index(2, CallGridModel::kSequence).data().toString().trimmed(), QStringLiteral("3"));
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// The log gone from the data folder: the poll says so in the status line
// (never in a box), keeps the rows it showed, tries again after a growing
// wait that stays short (a folder back is seen within seconds, however
// long it was away), and once the log is back goes on every 3 seconds with
// the calls another PC logged meanwhile.
TEST_F(PopupWindowsTest, APollThatCannotReadTheLogWaitsLongerAndGoesOn) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  CallGridModel* grid = calls->callGrid();
  calls->RecordIncomingCall(incoming(kSeekerNumber, "09:01"));
  settle(*calls);
  ASSERT_EQ(calls->grid()->currentIndex().row(), 0);
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  QList<int> waits;
  for (int tick = 0; tick < 4; ++tick) {
    calls->TimerNetworkTimer();
    settle(*calls);
    waits << calls->networkTimer()->interval();
  }
  EXPECT_EQ(waits, (QList<int>{3000, 3000, 4000, 4000}));
  EXPECT_TRUE(calls->networkTimer()->isActive());
  EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("수신내역을 읽지 못했습니다")));
  EXPECT_FALSE(calls->statusLine()->text().contains(QStringLiteral(".."))) << calls->statusLine()->text().toStdString();
  EXPECT_EQ(grid->index(0, CallGridModel::kName).data().toString(), QStringLiteral("김구직"));

  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
  {
    // Back, with another PC stopped while it held the log's index: the poll
    // waits for it on its own thread, the status line saying what waits (no
    // box, nothing held on the screen); once that PC is gone the poll reads,
    // the outage is over, and the status line no longer leads with it.
    QProcess holder;
    holder.start(QStringLiteral(CALL_LOG_WRITER), {log, QStringLiteral("lock-index"), QStringLiteral("600000")});
    ASSERT_EQ(readyLineOf(holder, "the other PC's hold on the log's index"), "locked");
    calls->TimerNetworkTimer();
    EXPECT_TRUE(waitUntil([&] { return calls->statusLine()->text().contains(QStringLiteral("잠그고 있습니다")); }, 15'000))
        << calls->statusLine()->text().toStdString();
    EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("SLCIDT.DBF")));
    holder.kill();
    holder.waitForFinished();
    settle(*calls);
    EXPECT_FALSE(calls->statusLine()->text().contains(QStringLiteral("읽지 못했습니다")))
        << calls->statusLine()->text().toStdString();
    EXPECT_EQ(calls->networkTimer()->interval(), 3000);
  }
  EXPECT_EQ(writeLog({log, QStringLiteral("append"), QStringLiteral("CIDDATE=2024.03.04"), QStringLiteral("CIDTIME=09:02"),
                      QStringLiteral("CIDTELE=02  -111-0902"), QStringLiteral("CIDSTAT=T")}),
            QStringLiteral("ok 2"));
  calls->TimerNetworkTimer();
  settle(*calls);
  EXPECT_EQ(calls->networkTimer()->interval(), 3000);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->index(1, CallGridModel::kNumber).data().toString(), QStringLiteral("02  -111-0902"));
  EXPECT_FALSE(calls->statusLine()->text().contains(QStringLiteral("읽지 못했습니다")));
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// The lines the program writes to its event log while alive.
class EventLogLines {
 public:
  EventLogLines() {
    s_lines.clear();
    s_previous = qInstallMessageHandler(&collect);
  }
  ~EventLogLines() { qInstallMessageHandler(s_previous); }
  // Every line so far, its numbers written without blanks or dashes.
  QString digitsJoined() const { return s_lines.join(u'\n').remove(u' ').remove(u'-'); }
  // The lines that hold text.
  qsizetype count(const QString& text) const {
    return std::count_if(s_lines.cbegin(), s_lines.cend(), [&text](const QString& line) { return line.contains(text); });
  }

 private:
  static void collect(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines << message; }
  static inline QtMessageHandler s_previous = nullptr;
  static inline QStringList s_lines;
};

// The log gone from the data folder while two calls come: each pops up in
// the panes and on the strip, waits in the grid (selected), and the event
// log names its number; the status line says how many wait, and no box
// opens. Once the log is back they go in, and their rows settle on their
// records without a blank.
TEST_F(PopupWindowsTest, CallsTheLogCannotTakeShowAsAnyCallDoesAndSettleOnceWritten) {
  writeSettings(QString());
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  CallGridModel* grid = calls->callGrid();
  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  const EventLogLines events;
  calls->RecordIncomingCall(incoming(kSeekerNumber, "09:01"));
  settle(*calls);
  calls->RecordIncomingCall(incoming(QStringLiteral("0299998888"), "09:02"));
  settle(*calls);

  const auto digits = [](QString text) { return text.remove(u' ').remove(u'-'); };
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(digits(grid->index(0, CallGridModel::kNumber).data().toString()), kSeekerNumber);
  EXPECT_EQ(grid->index(0, CallGridModel::kName).data().toString(), QStringLiteral("김구직"));
  EXPECT_EQ(digits(grid->index(1, CallGridModel::kNumber).data().toString()), QStringLiteral("0299998888"));
  EXPECT_EQ(calls->grid()->currentIndex().row(), 1);
  EXPECT_TRUE(digits(calls->rightPane()->toPlainText()).contains(u"0299998888"));
  EXPECT_TRUE(digits(calls->leftPane()->toPlainText()).contains(kSeekerNumber));
  EXPECT_TRUE(digits(strip.callerButton()->text()).contains(u"0299998888"));
  EXPECT_TRUE(events.digitsJoined().contains(kSeekerNumber)) << events.digitsJoined().toStdString();
  EXPECT_TRUE(events.digitsJoined().contains(u"0299998888"));
  EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("수신내역 2건을 이 PC에 보관하고 있습니다")))
      << calls->statusLine()->text().toStdString();
  EXPECT_TRUE(calls->spoolTimer()->isActive());
  // Tried again while it is away: the outage's failure is in the event log
  // once, not at every try.
  const QString failure = calls->recorder()->spoolFailure();
  for (int retry = 0; retry < 2; ++retry) {
    calls->writeWaitingCalls();
    settle(*calls);
  }
  EXPECT_EQ(calls->recorder()->spoolFailure(), failure);
  EXPECT_EQ(events.count(failure), 1);

  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
  calls->writeWaitingCalls();
  settle(*calls);
  EXPECT_EQ(events.count(QStringLiteral("데이터 폴더에 다시 저장합니다")), 1);
  EXPECT_EQ(calls->recorder()->waitingCalls(), 0);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->recNo(0), 1);
  EXPECT_EQ(grid->recNo(1), 2);
  EXPECT_EQ(digits(grid->index(1, CallGridModel::kNumber).data().toString()), QStringLiteral("0299998888"));
  EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("모두 데이터 폴더에 저장했습니다")));
  // The event log tells of each call kept and then saved once, and of a
  // call the log takes as it comes, nothing: no save failed.
  EXPECT_EQ(events.count(QStringLiteral("데이터 폴더에 저장하지 못해")), 2);
  EXPECT_EQ(events.count(QStringLiteral("보관했던 수신내역을 데이터 폴더에 저장했습니다: 키")), 2);
  calls->RecordIncomingCall(incoming(QStringLiteral("0311112222"), "09:03"));
  settle(*calls);
  EXPECT_EQ(calls->recorder()->waitingCalls(), 0);
  EXPECT_FALSE(events.digitsJoined().contains(u"0311112222")) << events.digitsJoined().toStdString();
  EXPECT_EQ(events.count(QStringLiteral("저장하지 못해")), 2);
  EXPECT_EQ(events.count(QStringLiteral("저장했습니다: 키")), 2);
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

}  // namespace
