// The call window's commands on the selected call, driven by its keys.
#include "tests/callmark/callmark_fixture.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"

#include "tests/support/next_dialog.h"
#include "callmark/popup/auto_close_dialog.h"
#include "callmark/popup/big_caller_window.h"
#include "tests/support/run_program.h"
#include "tests/callmark/window/first_read.h"
#include "foundation/excel/excel_export.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/failure.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QLabel>

namespace {

class CallerCommandsTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
    addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                       {"SLM55", QStringLiteral("김구직0317770000")}});
  }

  // SLCALLER.INI: no device, the flags given ("KEY=V" lines). The call
  // window reads it when the strip makes it.
  void writeSettings(const QString& flags) {
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"),
              QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n") + flags);
  }

  // Starts the strip, logs a known and an unknown caller and records every
  // hook the commands call.
  TFormSLCallerMain* start(TFormMainCallmark& strip) {
    strip.CallerStartUp();
    settle(*strip.callWindow());
    TFormSLCallerMain* calls = strip.callWindow();
    CallerHooks hooks = calls->hooks();
    hooks.newOffer = [this](const QString& number, const QString& line, const QString& key) {
      m_called.append(QStringList{"offer", number, line, key}.join(u'|'));
    };
    hooks.newSeeker = [this](const QString& number, const QString& line, const QString& key) {
      m_called.append(QStringList{"seeker", number, line, key}.join(u'|'));
    };
    hooks.consult = [this](const QString& no, const QString& name, const QString& number) {
      m_called.append(QStringList{"consult", no, name, number}.join(u'|'));
    };
    hooks.openRecord = [this](const QString& date, const QString& number, const QString& no, const QString& kind,
                              const QString& line, const QString& key) {
      m_called.append(QStringList{"open", date, number, no, kind, line, key}.join(u'|'));
    };
    calls->setHooks(hooks);
    for (const auto& [number, key] : {std::pair{"0317770000", "K1"}, std::pair{"0299998888", "K2"}}) {
      IncomingCall call;
      call.lineLabel = QStringLiteral("대표");
      call.dateTimeText = QStringLiteral("2024.03.04 09:15");
      call.number = QLatin1String(number);
      call.callKey = QLatin1String(key);
      calls->RecordIncomingCall(call);
    }
    settle(*calls);
    return calls;
  }

  // The rows of the log as python3-dbf reads them.
  static QJsonArray peerRows() {
    const QString json = programOutput(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CALLMARK_PEERS_DIR "/call_log_peer.py"),
                                        dataPath(QStringLiteral("SLCIDT.DBF"))});
    return QJsonDocument::fromJson(json.toUtf8()).array();
  }

  static QAction* menuItem(TFormSLCallerMain* calls, const char* prefix) {
    for (QAction* action : calls->gridMenu()->actions())
      if (action->text().startsWith(QLatin1String(prefix))) return action;
    return nullptr;
  }

  QStringList m_called;
  ScriptedMessageBoxes m_boxes;
};

TEST_F(CallerCommandsTest, EnterOpensAKnownCallerAndStartsANewRecordForAnUnknownOne) {
  struct Case {
    const char* flags;
    int row;
    QString expected;
  };
  const QString unknown = QStringLiteral("|02  -9999-8888|대표|K2");
  const QList<Case> cases{
      {"", 1, QStringLiteral("offer") + unknown},
      {"COPON=Y\r\n", 1, QStringLiteral("seeker") + unknown},
      {"", 0, QStringLiteral("open||031 -777-0000|         7|M|대표|K1")},
      {"DAYON=Y\r\n", 0, QStringLiteral("open|2024.03.04|031 -777-0000|         7|M|대표|K1")},
      {"ENTON=N\r\n", 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    writeSettings(QLatin1String(c.flags));
    TFormMainCallmark strip;
    TFormSLCallerMain* calls = start(strip);
    // Each start logs the two calls again: the last two rows are this start's.
    calls->grid()->selectRow(calls->callGrid()->rowCount() - 2 + c.row);
    m_called.clear();
    QTest::keyClick(calls->grid(), Qt::Key_Return);
    EXPECT_EQ(m_called, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
  }
}

TEST_F(CallerCommandsTest, TheFunctionKeysPassTheSelectedCallOn) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  calls->grid()->selectRow(0);
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(calls, key);
  calls->grid()->selectRow(1);
  for (Qt::Key key : {Qt::Key_F4, Qt::Key_F5}) QTest::keyClick(calls, key);  // F5: no record to open
  EXPECT_EQ(m_called, (QStringList{"offer|||", "seeker|||", QStringLiteral("consult|         7|김구직|031 -777-0000"),
                                   QStringLiteral("consult|          ||02  -9999-8888")}));
}

// 설정, 점검 and 닫기 answer their keys as the other commands do, their
// captions naming them, and Tab leaves the grid: the check the setup asks
// for needs no mouse.
TEST_F(CallerCommandsTest, SettingsCheckAndCloseHaveKeysAndTabLeavesTheGrid) {
  using Command = TFormSLCallerMain::Command;
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  const struct {
    Qt::Key key;
    Command command;
    const char* caption;
    bool opensDialog;
  } cases[] = {
      {Qt::Key_F8, Command::Settings, "  설정[F8]", true},
      {Qt::Key_F9, Command::Check, "  점검[F9]", false},
      {Qt::Key_Escape, Command::Close, "  닫기[Esc]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    calls->show();
    QPushButton* target = calls->button(c.command);
    EXPECT_EQ(target->text(), QString::fromUtf8(c.caption));
    int clicks = 0;
    const auto counted = QObject::connect(target, &QPushButton::clicked, [&clicks] { ++clicks; });
    if (c.opensDialog) onNextDialog([](QDialog& dialog) { dialog.reject(); });
    QTest::keyClick(calls->grid(), c.key);
    QObject::disconnect(counted);
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_FALSE(calls->isVisible());  // closed by Esc

  calls->show();
  calls->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(calls));
  calls->grid()->setFocus();
  QTest::keyClick(calls->grid(), Qt::Key_Tab);
  EXPECT_FALSE(calls->grid()->hasFocus());
  EXPECT_NE(QApplication::focusWidget(), nullptr);
}

// A command that fails (a record screen whose table cannot be opened) ends
// with its message at the program's boundary; the poll it paused goes on.
TEST_F(CallerCommandsTest, ACommandThatFailsLeavesThePollRunning) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  CallerHooks hooks = calls->hooks();
  hooks.consult = [](const QString&, const QString&, const QString&) {
    throw Failure(Failure::Kind::IoError, QStringLiteral("SLFRONT.DBF를 열 수 없습니다"));
  };
  calls->setHooks(hooks);
  calls->grid()->selectRow(0);
  ASSERT_TRUE(calls->networkTimer()->isActive());
  EXPECT_THROW(calls->button(TFormSLCallerMain::Command::Consult)->click(), Failure);
  EXPECT_TRUE(calls->networkTimer()->isActive());
}

// Deleting needs the right; the question names the call, and no answers
// yes deletes nothing.
TEST_F(CallerCommandsTest, DeletingTheSelectedCallAsksAndNeedsTheRight) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  QAction* remove = menuItem(calls, "&6.");
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));

  writeFile(dataPath(QStringLiteral("LOG/SLUSER.INI")), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  // The office's rights setting is read by the poll, off the window's thread.
  calls->TimerNetworkTimer();
  settle(*calls);
  calls->grid()->selectRow(1);
  emit calls->gridMenu()->aboutToShow();
  EXPECT_FALSE(remove->isEnabled());
  calls->DeleteSelectedCall();
  EXPECT_TRUE(m_boxes.shown().isEmpty());

  QFile::remove(home() + QStringLiteral("LOG/SLSTRING.INI"));
  emit calls->gridMenu()->aboutToShow();
  ASSERT_TRUE(remove->isEnabled());
  m_boxes.queueAnswers({false, true});
  remove->trigger();
  remove->trigger();
  settle(*calls);
  ASSERT_EQ(m_boxes.shown().size(), 2);  // questions only: the grid reloads silently
  EXPECT_TRUE(m_boxes.shown().first().message.contains(QStringLiteral("전화번호: 02  -9999-8888")));
  const QJsonArray rows = peerRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_FALSE(rows[0].toObject().value(u"deleted").toBool());
  EXPECT_TRUE(rows[1].toObject().value(u"deleted").toBool());
  EXPECT_EQ(calls->callGrid()->rowCount(), 1);  // the deleted row is hidden
}

// The repair from the menu: no answers "no" and changes nothing.
TEST_F(CallerCommandsTest, TheKeyRepairAsksRenumbersAndReloadsTheGrid) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  // An older version's second K2, in the same minute as the first.
  addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")}, {"CIDTIME", QStringLiteral("09:15")},
                        {"CIDSNUM", QStringLiteral("K2")}});
  QAction* repair = menuItem(calls, "&b.");
  ASSERT_NE(repair, nullptr);
  m_boxes.queueAnswers({false, true});
  repair->trigger();
  repair->trigger();
  settle(*calls);
  EXPECT_EQ(m_boxes.shown().last().message, QStringLiteral("작업을 완료하였습니다 1"));
  QStringList keys;
  for (const QJsonValue& row : peerRows()) keys.append(row.toObject().value(u"CIDSNUM").toString());
  EXPECT_EQ(keys, (QStringList{"K1", "K2", "K21"}));
  EXPECT_EQ(calls->callGrid()->index(2, CallGridModel::kCallKey).data().toString().trimmed(), u"K21");
}

// "복사" logs the call again for its customer: at the call's own time it
// sorts right below its source, and the record opens with the copy's key.
TEST_F(CallerCommandsTest, ACopyJoinsTheGridAtItsEndAndOpensWithItsKey) {
  writeSettings(QStringLiteral("DAYON=Y\r\n"));
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  QStringList asked;
  CallerHooks hooks = calls->hooks();
  hooks.recordExists = [&asked](const QString& no, const QString& kind) {
    asked.append(no + kind);
    return no == u"         7";
  };
  calls->setHooks(hooks);
  for (const auto& [time, key] : {std::pair{"09:40", "K3"}, std::pair{"09:50", "K4"}}) {
    IncomingCall call;
    call.dateTimeText = QStringLiteral("2024.03.04 ") + QLatin1String(time);
    call.number = QStringLiteral("0317770000");
    call.callKey = QLatin1String(key);
    calls->RecordIncomingCall(call);
  }
  settle(*calls);
  calls->grid()->selectRow(2);  // K3
  m_called.clear();
  QTest::keyClick(calls, Qt::Key_F6);
  settle(*calls);

  ASSERT_EQ(m_called.size(), 1);
  const QString copyKey = m_called[0].section(u'|', -1);
  EXPECT_EQ(m_called[0], QStringLiteral("open|2024.03.04|031 -777-0000|         7|M||") + copyKey);
  EXPECT_NE(copyKey, u"K3");
  CallGridModel* grid = calls->callGrid();
  ASSERT_EQ(grid->rowCount(), 5);
  EXPECT_EQ(grid->index(4, CallGridModel::kCallKey).data().toString().trimmed(), copyKey);
  EXPECT_EQ(calls->grid()->currentIndex().row(), 4);
  // The copy keeps the customer's text: it pops up as the customer's call.
  const QString memo = shownMemo(*calls, 2);
  EXPECT_FALSE(memo.isEmpty());
  EXPECT_EQ(shownMemo(*calls, 4), memo);
  EXPECT_FALSE(calls->rightPane()->toPlainText().contains(QStringLiteral("등록 안된 곳")));
  const QJsonObject copied = peerRows().last().toObject();
  EXPECT_EQ(copied.value(u"CIDTIME").toString(), u"09:40");
  EXPECT_EQ(copied.value(u"CIDSERI").toString(), u"7");
  EXPECT_EQ(copied.value(u"CIDNAME").toString(), QStringLiteral("김구직"));
  EXPECT_EQ(copied.value(u"CIDDATA").toString(), u"0317770000");

  // A customer whose record is gone since the call: a message, nothing logged.
  asked.clear();
  hooks.recordExists = [&asked](const QString& no, const QString& kind) {
    asked.append(no + kind);
    return false;
  };
  calls->setHooks(hooks);
  QTest::keyClick(calls, Qt::Key_F6);
  EXPECT_EQ(asked, QStringList{QStringLiteral("         7M")});
  ASSERT_EQ(m_boxes.shown().size(), 1);
  EXPECT_EQ(m_boxes.shown()[0].message, QStringLiteral("고객번호( 7 )가 존재하지 않아 복사가 안됩니다"));
  EXPECT_EQ(peerRows().size(), 5);
  EXPECT_EQ(m_called.size(), 1);
}

// A cancelled settings window reloads nothing, even when the file changed,
// and hands the keyboard back to the window.
TEST_F(CallerCommandsTest, CancelledSettingsLeaveTheWindowAsItWas) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  calls->show();
  const int wideWidth = calls->width();  // the wide layout's, as far as the screen holds it
  strip.activateWindow();  // as the window manager does when a dialog closes
  writeSettings(QStringLiteral("SCRIS=2\r\nENTON=N\r\n"));  // as another program might
  onNextDialog([&strip](QDialog& dialog) {
    dialog.reject();
    strip.activateWindow();
  });
  calls->button(TFormSLCallerMain::Command::Settings)->click();
  // The keys of the window work again at once.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), calls);
  EXPECT_TRUE(calls->grid()->hasFocus());
  EXPECT_FALSE(calls->settings().narrow);
  EXPECT_TRUE(calls->settings().enterOpens);
  EXPECT_EQ(calls->width(), wideWidth);
  EXPECT_GT(wideWidth, 477);
}

// Half of the narrow window holds a call's first line whole: its ")" stays
// on the line, in both panes.
TEST_F(CallerCommandsTest, TheNarrowPanesHoldACallsFirstLineWhole) {
  writeSettings(QStringLiteral("SCRIS=2\r\n"));
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  calls->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(calls));
  ASSERT_EQ(calls->width(), 477);
  calls->rightPane()->setPlainText(calls->leftPane()->toPlainText());
  for (QPlainTextEdit* pane : {calls->leftPane(), calls->rightPane()}) {
    pane->show();  // the right pane shows; the left one's page is in front
    const QTextBlock first = pane->document()->firstBlock();
    ASSERT_EQ(first.text(), QStringLiteral(" 수신번호 : 02  -9999-8888  ( 09:15 )"));
    EXPECT_EQ(first.layout()->lineCount(), 1);
  }
}

// The menu's tests of the pop-up's companions, with the selected call.
TEST_F(CallerCommandsTest, TheCompanionTestsShowTheSelectedCall) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  calls->grid()->selectRow(0);
  menuItem(calls, "&8.")->trigger();
  auto* big = qobject_cast<TFormSLCallerBig*>(strip.screens().screen(QStringLiteral("TFormSLCallerBig")));
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->isVisible());
  EXPECT_EQ(big->CustomerCode.trimmed(), u"7");
  EXPECT_EQ(big->CallSerial, u"K1");

  menuItem(calls, "&9.")->trigger();
  auto* question = qobject_cast<TFormSLCallerYN*>(strip.screens().screen(QStringLiteral("TFormSLCallerYN")));
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->isVisible());
  EXPECT_EQ(question->CallSerial, u"K1");
  // The record screens the program carries count as work, shown or
  // hidden: the question comes without the note that there is none.
  EXPECT_TRUE(m_boxes.shown().isEmpty());
}

// A notice of the status line is read and goes: it does not stay for the
// rest of the run.
TEST_F(CallerCommandsTest, AStatusNoticeGoesAfterAWhile) {
  TFormSLCallerMain calls;
  calls.showStatus(QStringLiteral("COM1: 알아볼 수 없는 자료 1건을 버렸습니다"));
  EXPECT_TRUE(calls.statusLine()->text().contains(u"COM1:"));
  ASSERT_TRUE(calls.statusTimer()->isActive());
  EXPECT_EQ(calls.statusTimer()->interval(), TFormSLCallerMain::kStatusShownMs);
  calls.statusTimer()->start(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return calls.statusLine()->text().isEmpty(); }));
  EXPECT_TRUE(calls.statusLine()->toolTip().isEmpty());
}

// "엑셀로 저장하기" writes the grid as shown to the day's file of the
// program's DOC folder, named for the call log; its form offers a column
// box for each of the grid's columns, not forty.
TEST_F(CallerCommandsTest, TheGridIsExportedToTheDaysCallerFile) {
  writeSettings(QString());
  TFormMainCallmark strip;
  TFormSLCallerMain* calls = start(strip);
  int boxesShown = 0;
  onNextDialog([&boxesShown](QDialog& form) {
    for (const QComboBox* box : form.findChildren<QComboBox*>()) boxesShown += box->isVisibleTo(&form);
    static_cast<TFormDBF2Excel&>(form).SaveToExcel();
    form.reject();
  });
  menuItem(calls, "&a.")->trigger();
  const QString file = home() + QStringLiteral("DOC/PELNOR-발신자-") +
                       QDate::currentDate().toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(".xlsx");
  ASSERT_TRUE(QFileInfo::exists(file)) << QDir(home() + QStringLiteral("DOC")).entryList().join(u' ').toStdString();
  const QString sheet =
      programOutput(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, openpyxl\n"
                                    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                    "print(ws.max_row, ws.max_column)\n"),
                     file});
  EXPECT_EQ(sheet.trimmed(), QStringLiteral("3 %1").arg(calls->callGrid()->columnCount()));
  EXPECT_EQ(boxesShown, calls->callGrid()->columnCount());
}

}  // namespace
