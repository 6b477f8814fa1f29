// The system check dialog and the public-IP notifier screen, driven
// offscreen with scripted message boxes.
#include "office/admin/system_check_messages.h"
#include "office/admin/system_check_screen.h"
#include "office/agency/shell_table_layouts.h"
#include "tests/support/catalogue_fixture.h"
#include "tests/support/loopback_http.h"
#include "office/public_ip/public_ip_screen.h"
#include "foundation/tables/data_folder_setup.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/ini/ini_file.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Drives TFormSLSystem and TFormSLMyIP through their public calls and through child widgets found
// by object name, so renaming a widget breaks these tests. Settings and tables are put on disk
// before the screen that reads them is built. ScriptedMessageBoxes records the boxes, and a test
// creates it before the call that may raise one. Results are then read from the recorded messages,
// labels, dialog results, INI files and tables.
class SystemToolsScreenTest : public CatalogueTest {
 protected:
  void writeIni(const char* file, const char* section, const char* key, const QString& value) {
    QDir().mkpath(home() + QStringLiteral("LOG"));
    ini::writeValue(home() + QStringLiteral("LOG/") + QLatin1String(file), QLatin1String(section),
                    QLatin1String(key), value);
  }
};

TEST_F(SystemToolsScreenTest, TheApprovalCodeEnablesDeleteAllOnlyAsTypedInFull) {
  TFormSLSystem dialog;
  dialog.show();
  auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("EditPassWord"));
  auto* clear = dialog.findChild<QPushButton*>(QStringLiteral("BitBtnClearOk"));
  EXPECT_EQ(code->echoMode(), QLineEdit::Password);
  // One digit short, a blank after, a blank before, one digit too many: the text is compared
  // whole, neither trimmed nor matched by its beginning. These come before the full code because
  // the button stays enabled once it has been accepted. setText replaces the text in one step, so
  // the longest entry never passes through the full code on its way.
  for (const char* typed : {"9081726", "90817263 ", " 90817263", "908172630"}) {
    code->setText(QLatin1String(typed));
    EXPECT_FALSE(clear->isEnabled()) << typed;
  }
  code->setText(QStringLiteral("90817263"));
  EXPECT_TRUE(clear->isEnabled());
  code->setText(QStringLiteral("x"));
  EXPECT_TRUE(clear->isEnabled());  // nothing disables it again
  // Accepting the code enables the delete button only; this one stays off.
  EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("BitBtnEvents"))->isEnabled());
}

TEST_F(SystemToolsScreenTest, NetworkFoldersAndUsersWithoutTheRightAreRefused) {
  createTableFor(dataPath(QStringLiteral("SLC.DBF")), tagList({"A"}));
  for (const char* folder : {"\\\\server\\data", "//server/data"}) {
    // A new recorder for each folder, so the count of one box below belongs to this round alone.
    ScriptedMessageBoxes boxes;
    TFormSLSystem dialog;
    dialog.setDataFolder(QLatin1String(folder));
    dialog.RunCheck();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"이 작업은 서버(Server)에서만 가능합니다."));
    // The folder is shown with forward slashes, also when it was given with backslashes.
    EXPECT_TRUE(boxes.shown()[0].message.endsWith(u"//server/data"));
    EXPECT_EQ(dialog.result(), 1);
  }

  // Both entries are set to N before the dialog is built, and ClearAll must then refuse.
  writeIni("SLUSER.INI", "PASS", "PassNoUse", QStringLiteral("N"));
  writeIni("SLSTRING.INI", "PASS", "SUP", QStringLiteral("N"));
  ScriptedMessageBoxes boxes;
  TFormSLSystem dialog;
  dialog.setDataFolder(dataFolder());
  dialog.ClearAll();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"모든자료삭제는 관리자 권한이 있는 사용자만 할 수 있습니다.");
  dbf::Table slc;
  slc.setTableName(dataPath(QStringLiteral("SLC.DBF")));
  slc.open();
  // The refusal has to come before any table is emptied: the three rows that createTableFor wrote
  // are still there.
  EXPECT_EQ(slc.recordCount(), 3);
}

// The check visits the tables whose layouts the program registers: a new
// data folder passes; one of them missing stops it, and the tables of
// modules that are not part of the program are never reported.
TEST_F(SystemToolsScreenTest, TheCheckPassesANewDataFolderAndListsMissingTables) {
  // Registered first, so that the layouts are known when the folder is filled and when the check
  // picks its tables.
  registerShellTables();
  const struct {
    const char* removed;  // a table taken from the new data folder, or none
    const char* problem;
  } cases[] = {{nullptr, nullptr}, {"SLEVENT.DBF", "인덱스검사 : SLEVENT.DBF (not exists)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed ? c.removed : "new data folder");
    // Both cases use the same folder, so it is emptied first and nothing from the earlier round is
    // left in it.
    QDir(dataFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    createDataFolderTables(dataFolder());
    if (c.removed) {
      ASSERT_TRUE(QFile::remove(dataPath(QLatin1String(c.removed))));
    }
    ScriptedMessageBoxes boxes;
    TFormSLSystem dialog;
    dialog.setDataFolder(dataFolder() + u'/');
    dialog.RunCheck();
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString message = boxes.shown()[0].message;
    if (!c.problem) {
      EXPECT_EQ(message, systemCheckDoneMessage(dataFolder() + u'/'));
      continue;
    }
    EXPECT_TRUE(message.startsWith(u"시스템점검을 중지하였습니다.")) << message.toStdString();
    // The problem must stand directly after the line of 63 hyphens and end with a carriage return,
    // so a different problem listed ahead of it would fail the test.
    EXPECT_TRUE(message.contains(QString(63, u'-') + u'\r' + QString::fromUtf8(c.problem) + u'\r'))
        << message.toStdString();
    // ASDOC.DBF is the first entry of the full registry, so it would turn up here if tables
    // without a registered layout were visited.
    EXPECT_FALSE(message.contains(u"ASDOC.DBF")) << message.toStdString();
  }
}

// Esc while the check runs stops it after the table at hand: the tables
// after it are left as they are (the last one's missing index is not
// rebuilt, the first one's is), and the user is told it stopped.
TEST_F(SystemToolsScreenTest, EscStopsTheCheckAfterTheTableAtHand) {
  registerShellTables();
  ASSERT_TRUE(QDir().mkpath(dataFolder()));
  createDataFolderTables(dataFolder());
  ScriptedMessageBoxes boxes;
  TFormSLSystem dialog;
  dialog.setDataFolder(dataFolder() + u'/');
  const QList<SystemCheckEntry> tables = registeredTablesOf(dialog.registry());
  // Turns a registry name into its index path: SLC.DBF/SMT is cut at the slash to SLC.DBF, then at
  // the last dot, giving SLC.NSX in the data folder.
  const auto indexOf = [this](const SystemCheckEntry& table) {
    const QString name = table.name.section(u'/', 0, 0);
    return dataPath(name.left(name.lastIndexOf(u'.')) + QStringLiteral(".NSX"));
  };
  // A missing index shows whether the check reached its table, since the check rebuilds it.
  QFile::remove(indexOf(tables.first()));
  QFile::remove(indexOf(tables.last()));
  dialog.show();
  // RunCheck does not return until it is finished, so the key press is queued beforehand. The zero
  // timer fires once events are processed, which happens inside RunCheck.
  QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  dialog.RunCheck();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("작업을 중단하였습니다"));
  EXPECT_TRUE(QFile::exists(indexOf(tables.first())));
  EXPECT_FALSE(QFile::exists(indexOf(tables.last())));
  // Stopping ends the dialog with the same result, 1, as the refusal of a network folder.
  EXPECT_EQ(dialog.result(), 1);
}

// Accepts every request and keeps a copy, so a test can count the messages and look into them
// after the call.
class SystemToolsScreensRecordingSms : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return true;
  }
  bool SmsShowProvider() override { return true; }
  QList<TxSMS> requests;
};

TEST_F(SystemToolsScreenTest, TheNotifierSavesWhatItShowsAndSendsOnlyWithAHandOver) {
  LoopbackHttp server;
  server.serve(QStringLiteral("ip.html"), "Current IP Address: 203.0.113.5</body>");
  // The address of the page and the phone number must be in the file before the screen is built
  // and shown.
  writeIni("SLIP.INI", "SET", "URL", server.url(QStringLiteral("ip.html")).toString());
  writeIni("SLIP.INI", "SET", "PHONE", QStringLiteral("010-1111-2222"));

  ScriptedMessageBoxes boxes;
  TFormSLMyIP screen;
  EXPECT_FALSE(screen.isTimerOn());
  screen.show();
  // The label is read straight after show() with no wait, so the page must have been fetched by
  // the time show() returns. Only the address is kept, without the words before it or the tag
  // after it.
  EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("LabelIP"))->text(), u"203.0.113.5");
  EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("LabelStat"))->text(), u"멈춤");
  // One click starts the timer and also writes OKIP and the shown address to SLIP.INI.
  screen.findChild<QCheckBox*>(QStringLiteral("CheckBoxOK"))->click();
  EXPECT_TRUE(screen.isTimerOn());
  EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("LabelStat"))->text(), u"동작중");
  const QString slip = home() + QStringLiteral("LOG/SLIP.INI");
  EXPECT_EQ(ini::readValue(slip, QStringLiteral("SET"), QStringLiteral("OKIP"), {}), u"Y");
  EXPECT_EQ(ini::readValue(slip, QStringLiteral("SET"), QStringLiteral("IP"), {}), u"203.0.113.5");

  // Saving counted as today's message for the address shown.
  SystemToolsScreensRecordingSms sms;
  screen.setSmsHandover(&sms);
  EXPECT_EQ(screen.tick(), IpTick::AlreadyNotified);
  // The address has not changed; the next day alone is enough for a new message. The single
  // request below also proves that the tick before it sent nothing.
  EXPECT_EQ(screen.tick(QDate::currentDate().addDays(1)), IpTick::Notified);
  EXPECT_EQ(sms.requests.size(), 1);
  EXPECT_TRUE(screen.isTimerOn());

  // The test button sends at once, without regard to the message already sent for that day.
  screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonTest"))->click();
  ASSERT_EQ(sms.requests.size(), 2);
  EXPECT_FALSE(sms.requests[1].SendNow);  // the sender screen waits for the user
  EXPECT_EQ(sms.requests[1].Phone1, u"010-1111-2222");

  // Without a hand-over the button answers with a message box, the first of this test.
  screen.setSmsHandover(nullptr);
  screen.findChild<QPushButton*>(QStringLiteral("SpeedButtonTest"))->click();
  ASSERT_EQ(boxes.shown().size(), 1);
  // A further day ahead, so that the tick is not answered with AlreadyNotified before it looks for
  // the hand-over.
  EXPECT_EQ(screen.tick(QDate::currentDate().addDays(2)), IpTick::NotHandedOver);
  EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("LabelStat"))->text().contains(u"문자 보내기 기능이 없습니다"));
}

}  // namespace
