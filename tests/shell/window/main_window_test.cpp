/*
 * Drives the main window through its start, menus and commands and compares what the user would
 * see: captions, enabled actions, visible screens and message boxes. Tests that need settings or
 * table files write them before the window is built. The scripted message boxes are built before
 * the window too, so they record boxes raised during its construction. Screens are then looked up
 * by class name in the window's registry and compared with what a command, a jump or a hand-over
 * reaches. Where a command opens a modal dialog, the code that closes it is scheduled before the
 * command runs, because the command does not return until then.
 */
#include "organiser/anniversaries/anniversary_list.h"
#include "companies/attachments/record_picture_window.h"
#include "foundation/audit/event_viewer.h"
#include "placement/history/history_list.h"
#include "placement/ledger/agency_labels.h"
#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_sender_screen.h"
#include "shell/registry/screen_registry.h"
#include "foundation/settings/maker_contacts.h"
#include "shell/start/program_start.h"
#include "foundation/widgets/message_boxes.h"
#include "shell/window/about_box.h"
#include "shell/window/callmark_launch.h"
#include "shell/window/main_commands.h"
#include "shell/window/main_window.h"

#include "tests/support/next_dialog.h"
#include "tests/support/program_folder_fixture.h"
#include "messaging/sms/sender/sms_sender_screen.h"
#include "messaging/sms/sms_router.h"

#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/register/member_register_screen.h"
#include "cms/members/records/cms_member_tables.h"
#include "companies/ledger/company_table_layouts.h"
#include "office/agency/shell_table_layouts.h"
#include "placement/views/editor_windows.h"
#include "placement/registers/offer_register.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"

#include <QAction>
#include <QGroupBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <functional>

#include <sys/stat.h>

namespace {

// Adds to the program folder fixture the two texts that several tests compare: the menu bar's
// titles and the date that stands in front of the default caption.
class MainWindowTest : public ProgramFolderTest {
 protected:
  // Returns the titles in menu bar order, with their mnemonics and padding blanks, so a comparison
  // also fails on a changed blank.
  static QStringList menuTitles(const TFormMainIK& window) {
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) titles << action->text();
    return titles;
  }
  // Builds the caption's date part from the current date, as the window does, so the expected
  // caption holds on whatever day the tests run.
  static QString today() {
    static const QString kWeekdays = QStringLiteral("일월화수목금토");
    // Qt counts Monday as 1 to Sunday as 7, while the string starts with Sunday. The remainder by
    // 7 turns Sunday into 0 and leaves the rest: Wednesday is 3 and picks 수, the fourth character.
    const QDate date = QDate::currentDate();
    return QStringLiteral("【 ") + date.toString(QStringLiteral("yyyy.MM.dd")) + u'/' +
           kWeekdays.at(date.dayOfWeek() % 7) + QStringLiteral(" 】 ");
  }
};

TEST_F(MainWindowTest, ANewUserGetsTheCaptionTheFullMenuAndTheToolbar) {
  ScriptedMessageBoxes boxes(false);  // no new data folder
  // startPlaceon() hands back a window that is already shown, so no show() follows. Tests that
  // build TFormMainIK themselves have to call it when they depend on the window being shown.
  const std::unique_ptr<TFormMainIK> window = startPlaceon();
  ASSERT_EQ(boxes.shown().size(), 1);  // only the new data folder question
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(window->windowTitle(), today() + QStringLiteral("구인구직관리   사용자명: _ / 사용자"));
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  EXPECT_EQ(menuTitles(*window),
            (QStringList{QStringLiteral("구인관리(&S)    "), QStringLiteral("구직관리(&T)    "),
                         QStringLiteral(" 자료관리(&U)  "), QStringLiteral("업체관리(&V)    "),
                         QStringLiteral("CMS업무(&W)   "), QStringLiteral("일정/금전관리(&X)    "),
                         QStringLiteral("부가서비스(&Y)    "), QStringLiteral("환경정보(&Z)  ")}));
  // Walks the same menu tree that describes the menus and asks the window for an action by each
  // item's component name. Separators are left out of the count, so a new command changes the 58
  // below and a new separator does not.
  int items = 0;
  for (const MainMenu& menu : mainMenuTree())
    for (const MainMenuItem& item : menu.items)
      if (!item.isSeparator()) {
        ++items;
        EXPECT_NE(window->componentAction(item.component), nullptr) << item.component.toStdString();
      }
  EXPECT_EQ(items, 58);
  const QList<QToolBar*> toolbars = window->findChildren<QToolBar*>();
  // Must stop the test on failure, since toolbars[0] is read next.
  ASSERT_EQ(toolbars.size(), 1);
  QStringList buttons;
  for (QAction* action : toolbars[0]->actions()) buttons << action->text();
  // The empty string is an action without text. It takes its place in the list like the others, so
  // the order to the left and right of it is checked as well.
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("구인/구직알선"), QStringLiteral("구인원장"), QStringLiteral("구인관리대장"),
                                  QStringLiteral("구직원장"), QStringLiteral("구직관리대장"), QStringLiteral("발신자표시"),
                                  QStringLiteral("문자발송"), QString(), QStringLiteral("작업종료")}));

  // Commands whose screens are not in the program yet are there but disabled.
  const auto enabled = [&](const char* component) {
    // The component name must exist in the window, because the action is used without a null
    // check.
    return window->componentAction(QString::fromLatin1(component))->isEnabled();
  };
  for (const char* component : {"SpeedButtonBlank",
                                "MenuDelete", "MenuSLTaxHelp"})
    EXPECT_FALSE(enabled(component)) << component;
  for (const char* component : {"MenuIKCliMain", "SpeedButtonIKCliMain", "MenuIKCliRep", "SpeedButtonIKCliRep", "MenuCalendar", "MenuLogo", "MenuSLCaller", "MenuRemote", "MeuExit", "SpeedButtonExit",
                                "MenuServer", "MenuPassword", "MenuSystem", "MenuBackDiskette", "MenuBackHard",
                                "MenuMyIP", "MenuSLArreo", "SpeedButtonSLArreo", "MenuSLSureHelp", "MenuSLTax",
                                "MenuSLECash", "MenuCoinMain", "MenuYearData", "MenuBankMain", "MenuLentMain",
                                "MenuCardMain", "MenuSLCashGuest"})
    EXPECT_TRUE(enabled(component)) << component;

  // Optional: with the variable set to a file path, the window is also saved there as a picture.
  // Pending events are handled first so that layout and painting have caught up before the grab.
  const QString screenshot = qEnvironmentVariable("PLACEON_SCREENSHOT");
  if (!screenshot.isEmpty()) {
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(screenshot));
  }
}

TEST_F(MainWindowTest, TheStartupSettingsAreReadAgainFromScratch) {
  // Turns off full screen and the date, and names the program and the user. The caption expected
  // below therefore has no date part and carries 행복인력 and 본점 in place of the defaults.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"),
            QStringLiteral("[SERVER]\r\nDispFullMode=0\r\nAppMode=1\r\nAppName=행복인력\r\nDateShowMode=0\r\n"
                           "[SET]\r\nUSERNAME=본점\r\n"));
  // The value has a blank on either side; the expected menu and button texts hold the word without
  // them, so they have to be trimmed before the texts are composed.
  writeFile(home() + QStringLiteral("LOG/iKSup.INI"), QStringLiteral("[BASE]\r\nCSupMode=Y\r\nFSupMode= 회원 \r\n"));
  ScriptedMessageBoxes boxes(false);
  TFormMainIK window;
  window.show();
  const QString caption = QStringLiteral("행복인력   사용자명: 본점 / 사용자");
  EXPECT_EQ(window.windowTitle(), caption);
  EXPECT_FALSE(window.isMaximized());
  // The program name from the settings also becomes Qt's application name, which belongs to the
  // process and not to this window.
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("행복인력"));
  EXPECT_EQ(menuTitles(window)[1], QStringLiteral("회원관리(&W)   "));
  EXPECT_EQ(window.componentAction(QStringLiteral("MenuIKSupDay"))->text(), QStringLiteral("&3. 회원 기념일현황"));
  EXPECT_EQ(window.componentAction(QStringLiteral("SpeedButtonIKSupRep"))->text(), QStringLiteral("회원관리대장"));

  // Loading twice in a row must leave the caption as it was. A load that added to the present
  // caption instead of composing it anew would fail here.
  window.LoadStartupSettings();
  window.LoadStartupSettings();
  EXPECT_EQ(window.windowTitle(), caption);

  // A file removed leaves the last captions; a changed one renames again.
  QFile::remove(home() + QStringLiteral("LOG/iKSup.INI"));
  // The new file has no program name, user name or date setting, so all three must return to their
  // defaults, and not keep the values of the earlier load. DispFullMode=1 maximizes the window
  // that is already open.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nDispFullMode=1\r\n"));
  window.LoadStartupSettings();
  EXPECT_EQ(window.windowTitle(), today() + QStringLiteral("구인구직관리   사용자명: _ / 사용자"));
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(menuTitles(window)[1], QStringLiteral("회원관리(&W)   "));
  EXPECT_TRUE(boxes.shown().isEmpty());
  // The application name outlives the window, so it is set back for the tests that run later in
  // the same process.
  QCoreApplication::setApplicationName(QStringLiteral("구인구직관리"));
}

TEST_F(MainWindowTest, AMissingDataFolderIsToldAndTheProgramStarts) {
  // The path lies below the test's own root but is not created, so it stands for a configured data
  // folder that cannot be found.
  const QString server = root() + QStringLiteral("/SERVER/SHARE");
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SERVER]\r\nServerName=%1\r\n").arg(server));
  // The scripted answer is yes. A question whether to create the folder would be accepted, so the
  // last check also shows that the start did not create it.
  ScriptedMessageBoxes boxes(true);
  const std::unique_ptr<TFormMainIK> window = startPlaceon();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_TRUE(boxes.shown()[0].message.contains(server));
  EXPECT_TRUE(window->isVisible());
  // The configured path is kept although the folder does not exist; the start does not fall back
  // to the program folder.
  EXPECT_EQ(window->DataPath(), server);
  EXPECT_FALSE(QFileInfo::exists(server));
}

// A per-PC settings file that is no settings file at all: the start tells
// that it cannot be read and ends, at once; one of binary bytes holds no key,
// so the program starts with the defaults.
TEST_F(MainWindowTest, HostileSettingsFilesGiveTheMessageOrTheDefaults) {
  const QString userIni = home() + QStringLiteral("LOG/SLUSER.INI");
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a start
  // that simply opened the file would hang. The ASSERT inside a helper like this leaves the helper
  // and not the test.
  const auto fifo = [&userIni] { ASSERT_EQ(::mkfifo(QFile::encodeName(userIni).constData(), 0600), 0); };
  // The device delivers zero bytes without end, so a read up to the end of the file would not
  // finish.
  const auto deviceLink = [&userIni] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), userIni)); };
  // 2 << 20 is 2,097,152 semicolons after the section line. A semicolon starts a comment in an INI
  // file, so the content is harmless and the size alone is the reason for the refusal.
  const auto large = [&userIni] { writeFile(userIni, QStringLiteral("[SERVER]\r\n") + QString(2 << 20, u';')); };
  const auto binary = [&userIni] {
    QByteArray bytes;
    // Writes 256 rows of 256 bytes, 65,536 in all. Each row holds every byte value once in a
    // different order: row 0 starts 0, 1, 2, 3 and row 1 starts 1, 0, 3, 2. Zero bytes, line ends
    // and brackets thus occur in many neighbourhoods.
    for (int i = 0; i < 256; ++i)
      for (int b = 0; b < 256; ++b) bytes.append(char(b ^ i));
    QFile file(userIni);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // Each row pairs a way to make the file with whether the program is expected to start with it.
  const struct {
    const char* what;
    std::function<void()> make;
    bool starts;
  } cases[] = {{"FIFO", fifo, false}, {"link to a device", deviceLink, false}, {"2 MiB", large, false}, {"binary", binary, true}};
  // mkfifo() and QFile::link() do not create the folder they write into, so it has to exist before
  // the first case.
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the previous case's file. Otherwise mkfifo() and link() would fail on an
    // existing name, and the large file would be written through the link to the device.
    QFile::remove(userIni);
    c.make();
    ScriptedMessageBoxes boxes(false);  // no new data folder
    const std::unique_ptr<TFormMainIK> window = startPlaceon();
    // A null window is how startPlaceon() reports that the program ended instead of starting.
    EXPECT_EQ(window != nullptr, c.starts);
    // Without a recorded box the loop below would pass without checking anything.
    ASSERT_FALSE(boxes.shown().isEmpty());
    for (const ScriptedMessageBoxes::Shown& shown : boxes.shown()) {
      if (c.starts) {
        EXPECT_EQ(shown.kind, MessageBoxKind::YesNo);  // only the new data folder question
      } else {
        // The message has to name the file as well, so the full path is part of the expected
        // start.
        EXPECT_TRUE(shown.message.startsWith(QStringLiteral("설정 파일을 읽을 수 없습니다: ") + userIni))
            << shown.message.toStdString();
      }
    }
    if (window) {
      // With no readable key in the file, the data folder is the program folder itself.
      EXPECT_EQ(window->DataPath(), home());
    }
  }
  // Resets the process-wide name after the last case, as later tests share it.
  QCoreApplication::setApplicationName(QStringLiteral("구인구직관리"));
}

TEST_F(MainWindowTest, AMissingCompanionProgramIsTold) {
  // The test program's folder holds no companion.
  ASSERT_TRUE(callmarkProgram(QCoreApplication::applicationDirPath()).isEmpty());
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  // Goes through the action and not through runCommand(). Qt ignores trigger() on a disabled
  // action, so the one box also proves that the button is enabled.
  window.componentAction(QStringLiteral("SpeedButtonSLCaller"))->trigger();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, callmarkMissingMessage());
}

// No browser starts under the offscreen platform: the command says so.
TEST_F(MainWindowTest, RemoteSupportSaysWhenNoBrowserCouldBeStarted) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  window.runCommand(QStringLiteral("MenuRemote"));
  ASSERT_EQ(boxes.shown().size(), 1);
  // Compares the end of the message: the full page address has to be there for the user to open by
  // hand.
  EXPECT_TRUE(boxes.shown()[0].message.endsWith(kRemoteSupportSite + QStringLiteral("/RemoteUser.htm")))
      << boxes.shown()[0].message.toStdString();
}

TEST_F(MainWindowTest, AScreenOfTheRunIsShownAgainAsTheSameInstance) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  // The screen is already created when the constructor returns; the menu command merely shows it.
  EXPECT_TRUE(window.screens().created().contains(QStringLiteral("TFormSLMyIP")));
  QWidget* notifier = window.screens().screen(QStringLiteral("TFormSLMyIP"));
  ASSERT_NE(notifier, nullptr);
  EXPECT_FALSE(notifier->isVisible());
  window.runCommand(QStringLiteral("MenuMyIP"));
  EXPECT_TRUE(notifier->isVisible());
  // The screen is a window of its own and at the same time a child object of the main window,
  // which is why findChildren() can count it below.
  EXPECT_TRUE(notifier->isWindow());
  notifier->close();
  // Closing hides the screen and does not delete it, so the pointer taken above stays valid and
  // the second command must show the same object. A second instance would raise the count to 2.
  window.runCommand(QStringLiteral("MenuMyIP"));
  EXPECT_TRUE(notifier->isVisible());
  EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("TFormSLMyIP")).size(), 1);
  notifier->close();
}

// The SMS hand-over is installed at start with every provider's screen;
// the menu's empty SMS reaches the chosen one, which logs in as it shows.
TEST_F(MainWindowTest, TheSmsCommandsReachTheChosenProvidersScreen) {
  // The account is written for provider 5, whose screen the menu command is expected to open
  // further down.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[SMS]\r\nUser5ID=office5\r\n"));
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  ASSERT_EQ(window.smsHandover(), &window.smsRouter());
  QWidget* munjane = window.screens().screen(QStringLiteral("TFormSLSmsMunjane"));
  ASSERT_NE(munjane, nullptr);
  // The router and the registry return different pointer types. Casting to QWidget* makes them
  // comparable, so the test is whether both lead to the same object.
  EXPECT_EQ(static_cast<QWidget*>(window.smsRouter().screen(QStringLiteral("5"))), munjane);
  EXPECT_EQ(static_cast<QWidget*>(window.smsRouter().screen(QStringLiteral("4"))),
            window.screens().screen(QStringLiteral("TFormSLSmsMSoftCall")));
  // The Surem screen serves providers 1 and 2.
  QWidget* surem = window.screens().screen(QStringLiteral("TFormSLSmsSuremCall"));
  ASSERT_NE(surem, nullptr);
  EXPECT_EQ(static_cast<QWidget*>(window.smsRouter().screen(QStringLiteral("1"))), surem);
  EXPECT_EQ(static_cast<QWidget*>(window.smsRouter().screen(QStringLiteral("2"))), surem);
  EXPECT_EQ(static_cast<QWidget*>(window.smsRouter().screen(QStringLiteral("3"))),
            window.screens().screen(QStringLiteral("TFormSLSmsNamooCall")));

  // The command carries no message of its own. Showing the screen starts the login, and the box
  // that follows comes from that login.
  window.runCommand(QStringLiteral("MenuSLArreo"));
  EXPECT_TRUE(munjane->isVisible());
  EXPECT_EQ(munjane->windowTitle(), QStringLiteral(" 문자메시지 ( 문자네2012 )"));
  // No provider address is set here, so the login says so and nothing goes out.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("MunjaneSite")));
  munjane->close();

  QString opened;
  // Has to be set up before the command, which blocks while the help dialog is open. The handler
  // notes the dialog's name and closes it so that the command can return. If no dialog came up,
  // the name would stay empty and the comparison would fail.
  onNextDialog([&](QDialog& dialog) {
    opened = dialog.objectName();
    dialog.close();
  });
  window.runCommand(QStringLiteral("MenuSLSureHelp"));
  EXPECT_EQ(opened, QStringLiteral("TFormSLSmsHelp"));
}

// The history list that the record screens and placement editors reach is
// the one the main window created; it stays hidden until a host shows it.
TEST_F(MainWindowTest, TheHistoryListIsCreatedWithTheRun) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  QWidget* list = window.screens().screen(QStringLiteral("TFormIKSerHis"));
  ASSERT_NE(list, nullptr);
  // The class's own accessor must give the same object as the registry, or code that uses the
  // accessor would fill a list that the window does not show.
  EXPECT_EQ(list, TFormIKSerHis::instance());
  EXPECT_FALSE(list->isVisible());
  EXPECT_NE(window.screens().screen(QStringLiteral("TFormIKSerHisData")), nullptr);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Each anniversary menu item hands the one list its own owners, with the
// window's SMS hand-over, labels and record jump; the list closes before it
// changes owners.
TEST_F(MainWindowTest, EachAnniversaryMenuHandsTheListItsOwners) {
  ScriptedMessageBoxes boxes(true);
  TFormMainIK window;
  auto* list = qobject_cast<TFormDMMake*>(window.screens().screen(QStringLiteral("TFormDMMake")));
  ASSERT_NE(list, nullptr);
  // Each row names a menu command and what the list must hold afterwards. The list is not closed
  // between the rows, so the second one also covers the change of owners: ILM01 with M becomes
  // ILY01 with YT.
  const struct {
    const char* menu;
    const char* tag;
    const char* kinds;
    LabelReader reader;
  } cases[] = {{"MenuIKSupDay", "ILM01", "M", ReadSeekerLabel}, {"MenuIKCliDay", "ILY01", "YT", ReadOfferLabel}};
  for (const auto& c : cases) {
    EXPECT_TRUE(window.componentAction(QString::fromLatin1(c.menu))->isEnabled()) << c.menu;
    window.runCommand(QString::fromLatin1(c.menu));
    EXPECT_EQ(list->MasterTag, QLatin1String(c.tag));
    EXPECT_EQ(list->OwnerKinds, QLatin1String(c.kinds));
    // Compares which function was installed, so the two menus must hand over different label
    // readers.
    EXPECT_EQ(list->ReadLabel, c.reader);
    EXPECT_TRUE(list->OnJump);
  }
  list->close();
}

// A jump finds the record screen among the window's screens, shows it and
// moves it, whichever kind of record it names.
TEST_F(MainWindowTest, TheRecordMenusShowTheirScreensAndAJumpMovesThem) {
  struct Case {
    const char* menu;
    const char* screen;
    const char* kind;
  };
  // Builds a new window for each case, so both screens start without an earlier jump and the false
  // result before the jump means something.
  for (const Case& c : {Case{"MenuIKCliMain", "TFormIKCliMain", "Y"}, Case{"MenuIKSupMain", "TFormIKSupMain", "M"}}) {
    SCOPED_TRACE(c.screen);
    ScriptedMessageBoxes boxes;
    TFormMainIK window;
    QWidget* screen = window.screens().screen(QString::fromLatin1(c.screen));
    // The jump interface is reached by a cast from the widget. The result is null if the screen
    // was not found or does not offer the interface, and the assertion below covers both.
    auto* jumpable = dynamic_cast<JumpableScreen*>(screen);
    ASSERT_NE(jumpable, nullptr);
    window.runCommand(QString::fromLatin1(c.menu));
    ASSERT_TRUE(screen->isVisible());
    EXPECT_FALSE(jumpable->JumpOpened());
    // The kind selects the screen: Y goes to TFormIKCliMain and M to TFormIKSupMain. This test
    // creates no record 7, so what is checked is that the jump arrived at the screen, and not that
    // a record was found.
    window.recordCallbacks().JumpToRecord(&window, QString(), QStringLiteral("7"), QString::fromLatin1(c.kind),
                                          QString(), QStringLiteral("메모"));
    EXPECT_TRUE(jumpable->JumpOpened());
    screen->close();
  }
}

// The register's F7 reaches the offer screen through the main window's jump.
TEST_F(MainWindowTest, TheOfferRegisterMenuShowsTheRegisterWhoseRecordCommandMovesTheOfferScreen) {
  // Has to come before findTableLayout(), whose result is used without a null check.
  registerPlacementTables();
  const QString folder = openerDataFolder();
  dbf::Table::create(folder + QStringLiteral("/ILY.DBF"), findTableLayout(u"ILY.DBF")->fields);
  dbf::Table::create(folder + QStringLiteral("/SLEVENT.DBF"), auditLogLayout().fields);
  {
    // The block limits the table's life, so it is gone before the window and its screens open the
    // same file.
    dbf::Table offers;
    offers.setTableName(folder + QStringLiteral("/ILY.DBF"));
    offers.open();
    offers.append();
    // The number is stored right-aligned: nine blanks and the digit, ten characters in all.
    // Lookups by number have to allow for this padding.
    offers.setText(u"ILY01", QStringLiteral("         7"));
    offers.commit();
  }
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  EXPECT_TRUE(window.componentAction(QStringLiteral("MenuIKCliRep"))->isEnabled());
  window.runCommand(QStringLiteral("MenuIKCliRep"));
  auto* offerRegister = qobject_cast<TFormIKCliRep*>(window.screens().screen(QStringLiteral("TFormIKCliRep")));
  ASSERT_NE(offerRegister, nullptr);
  ASSERT_TRUE(offerRegister->isVisible());
  // showOffer() works from the register's current record, so the cursor is put on the one offer
  // first.
  offerRegister->table().goTop();
  offerRegister->showOffer();
  auto* offers = qobject_cast<TFormIKCliMain*>(window.screens().screen(QStringLiteral("TFormIKCliMain")));
  ASSERT_TRUE(offers->isVisible());
  // Being visible would not be enough: JumpOpened() tells a screen moved by a jump from one that
  // was just shown, as by its menu.
  EXPECT_TRUE(offers->JumpOpened());
  offers->close();
  offerRegister->close();
}

TEST_F(MainWindowTest, TheMailMenuShowsTheSenderThatIsAlsoTheMailHandOver) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  auto* sender = qobject_cast<TFormSLMailSend*>(window.screens().screen(QStringLiteral("TFormSLMailSend")));
  ASSERT_NE(sender, nullptr);
  // The hand-over that other screens write to and the screen behind the menu are one object. If
  // they were two, a prepared address would not appear in the window that the menu shows.
  EXPECT_EQ(window.mailHandover(), sender);
  EXPECT_TRUE(window.componentAction(QStringLiteral("MenuMailSend"))->isEnabled());

  // A ledger's request fills the list; the menu brings the open screen
  // forward as it stands, and builds an empty list once it was closed.
  window.mailHandover()->MailPrepare({QStringLiteral("P"), nullptr, QStringLiteral("홍길동"), QStringLiteral("hong@example.kr")});
  window.runCommand(QStringLiteral("MenuMailSend"));
  EXPECT_TRUE(sender->isVisible());
  EXPECT_EQ(sender->addresses()->rows().first().address, QStringLiteral("hong@example.kr"));
  sender->close();
  window.runCommand(QStringLiteral("MenuMailSend"));
  EXPECT_TRUE(sender->isVisible());
  // A newly built list is not without rows: it holds a row whose address is empty, so first() can
  // be used here.
  EXPECT_TRUE(sender->addresses()->rows().first().address.isEmpty());
  sender->close();
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, TheLentPictureIsTheOnePictureWindowOfTheRun) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  auto* picture = qobject_cast<TFormSLImage*>(window.screens().screen(QStringLiteral("TFormSLImage")));
  ASSERT_NE(picture, nullptr);
  window.recordAttachments().showPicture({QStringLiteral("Y7"), QStringLiteral("한빛"), {}, {}});
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->ImageKey, QStringLiteral("Y7"));
  // The window is still open from the first call. The second one must replace the key in place, Y7
  // becoming 7, and the count below shows that no further window was made.
  window.recordAttachments().showPicture({QStringLiteral("7"), QStringLiteral("홍길동"), {}, {}});
  EXPECT_EQ(picture->ImageKey, QStringLiteral("7"));
  EXPECT_EQ(window.findChildren<TFormSLImage*>().size(), 1);
  picture->close();
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindowTest, AdministrationWithoutTheRightIsRefused) {
  // The two files work together: the first sets PassNoUse to N, the second sets SUP to N for the
  // right itself. With this pair the administration commands must be refused.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nSUP=N\r\n"));
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  // Each refusal has to come before its dialog. A modal dialog, such as the one behind MenuSystem,
  // would block trigger(), and nothing is scheduled here to close it.
  for (const char* component : {"MenuServer", "MenuPassword", "MenuSystem", "MenuBackDiskette", "MenuBackHard"})
    window.componentAction(QString::fromLatin1(component))->trigger();
  ASSERT_EQ(boxes.shown().size(), 5);  // one refusal each, and no dialog opened
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown())
    EXPECT_TRUE(shown.message.startsWith(QStringLiteral("관리자 권한이 없습니다.")));
}

TEST_F(MainWindowTest, TheSystemCheckOpensTheAuditLogWithTheWindowsRestorer) {
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  // Both flags start as false, so the test fails if the callbacks do not get as far as the
  // dialogs.
  bool historyEnabled = false;
  bool viewerHasRestorer = false;
  // Runs inside the event loop of the modal system check, because runCommand() below does not
  // return while that dialog is open. The zero delay means as soon as that loop starts.
  QTimer::singleShot(0, &window, [&] {
    QWidget* check = QApplication::activeModalWidget();
    ASSERT_NE(check, nullptr);
    auto* history = check->findChild<QPushButton*>(QStringLiteral("BitBtnEvents"));
    ASSERT_NE(history, nullptr);
    historyEnabled = history->isEnabled();
    // Scheduled before the click, since the click blocks in turn while the log viewer is open. The
    // dialog pointer is copied because this callback can run after the outer one has ended. If no
    // viewer opened, the cast gives null, the flag stays false and the check dialog is still
    // closed, so the test fails without hanging.
    QTimer::singleShot(0, &window, [&, check] {
      if (auto* viewer = dynamic_cast<TFormSLEvent*>(QApplication::activeModalWidget())) {
        // Checks that a restorer is installed, without calling it.
        viewerHasRestorer = static_cast<bool>(viewer->OnRestore);
        viewer->reject();
      }
      check->close();
    });
    history->click();
  });
  window.runCommand(QStringLiteral("MenuSystem"));
  EXPECT_TRUE(historyEnabled);
  EXPECT_TRUE(viewerHasRestorer);
}

TEST_F(MainWindowTest, TheAboutBoxClosesWithOkAlsoOnEscape) {
  TFormLogoVer about(QStringLiteral("구인/구직 회원관리를 위한"), QStringLiteral("펠노르 구인구직관리"),
                     QStringLiteral("Version 2.16"));
  // Queued before exec(), so the key arrives once the box runs its own event loop. The box is the
  // timer's context object, which cancels the call if the box is gone first.
  QTimer::singleShot(0, &about, [&about] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&about, &escape);
  });
  // Escape normally rejects a QDialog; here it must give the same result as the OK button.
  EXPECT_EQ(about.exec(), kModalOk);
  // Both ends of the link text are fixed, while the address between them is left open.
  EXPECT_TRUE(TFormLogoVer::linkText().startsWith(QStringLiteral("☞ 고객지원실( ")));
  EXPECT_TRUE(TFormLogoVer::linkText().endsWith(QStringLiteral(" )로 접속합니다")));
}

// Needs no window or program folder: it checks the tables of screens, dialogs and commands against
// each other. A command whose target is in neither list would have nothing to open.
TEST(ScreenRegistry, HoldsTheScreensInCreationOrderAndEveryCommandTarget) {
  QStringList order;
  for (const ScreenEntry& entry : screenEntries()) order << entry.className;
  ASSERT_EQ(order.size(), 45);  // the main window is the first of 46
  EXPECT_EQ(order.first(), QStringLiteral("TFormIKCliMain"));
  // The list starts at index 0 and leaves out the main window, which is screen 1. Screen n is
  // therefore at index n - 2: the 16th at 14, and the SMS sender at position 34 at index 32.
  EXPECT_EQ(order[14], QStringLiteral("TFormSLMyIP"));  // the 16th screen
  EXPECT_EQ(order.last(), QStringLiteral("TFormSLCardBillAuto"));
  // The four SMS senders stand at 34, 35, 36 and 38.
  for (const int position : {34, 35, 36, 38}) EXPECT_TRUE(order[position - 2].startsWith(QStringLiteral("TFormSLSms")));
  // A set drops duplicates, so equal sizes mean that no class name occurs twice. Screens are
  // looked up by this name, so it has to be unique.
  EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), order.size());

  QStringList dialogs;
  for (const DialogEntry& entry : dialogEntries()) dialogs << entry.className;
  // Show commands need a screen and Modal commands a dialog; other kinds of action have no target
  // to check here.
  for (const MainCommand& command : mainCommands()) {
    SCOPED_TRACE(command.component.toStdString());
    if (command.action == CommandAction::Show) {
      EXPECT_TRUE(order.contains(command.target));
    } else if (command.action == CommandAction::Modal) {
      EXPECT_TRUE(dialogs.contains(command.target));
    }
  }
}

// The job seeker's "자동이체CMS" shows the CMS member screen on the seeker.
TEST_F(MainWindowTest, TheCmsRegisterIsHandedTheSeekerTableAndOpensSeekersAndMembers) {
  // All four groups of layouts must be registered first, because the files created below come from
  // different groups and each layout is used without a null check.
  registerPlacementTables();
  registerCmsMemberTables();
  registerCompanyTables();
  registerShellTables();
  const QString folder = openerDataFolder();
  for (const char16_t* file : {u"ILM.DBF", u"ILY.DBF", u"ILS.DBF", u"ILH.DBF", u"SLDOC.DBF", u"ASDOC.DBF", u"SLCMS.DBF",
                               u"SLCMSP.DBF", u"SLCMSH.DBF", u"ILTABLE17.DBF"})
    dbf::Table::create(folder + u'/' + QString::fromUtf16(file), findTableLayout(QString::fromUtf16(file))->fields);
  // This table's fields are written out here: name, type, length and decimals, with C for
  // character fields.
  dbf::Table::create(folder + QStringLiteral("/SLCMSBK.DBF"),
                     {{QStringLiteral("CMSBK01"), 'C', 2, 0}, {QStringLiteral("CMSBK02"), 'C', 20, 0},
                      {QStringLiteral("CMSBK11"), 'C', 1, 0}, {QStringLiteral("CMSBK12"), 'C', 1, 0}});
  dbf::Table::create(folder + QStringLiteral("/SLEVENT.DBF"), auditLogLayout().fields);
  {
    // Seeker and member get the same padded number and the same name, which ties the two records
    // together. The e-mail address is in the member record alone, so finding it on the member
    // screen later shows that this record was read.
    dbf::Table seekers, members;
    seekers.setTableName(folder + QStringLiteral("/ILM.DBF"));
    seekers.open();
    seekers.append();
    seekers.setText(u"ILM01", QStringLiteral("         7"));
    seekers.setText(u"ILM03", QStringLiteral("홍길동"));
    seekers.commit();
    members.setTableName(folder + QStringLiteral("/SLCMS.DBF"));
    members.open();
    members.append();
    members.setText(u"SLCMS01", QStringLiteral("         7"));
    members.setText(u"SLCMS03", QStringLiteral("홍길동"));
    members.setText(u"SLCMS51", QStringLiteral("1"));
    members.setText(u"SLCMS21", QStringLiteral("11"));
    members.setText(u"SLCMS91", QStringLiteral("U7"));
    members.setText(u"SLCMS54", QStringLiteral("hong@example.kr"));
    members.commit();
  }
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  window.show();  // reads the data folder
  ASSERT_TRUE(window.componentAction(QStringLiteral("MenuSLCashGuest"))->isEnabled());
  window.runCommand(QStringLiteral("MenuSLCashGuest"));
  auto* reg = dynamic_cast<TFormSLCashGuestRep*>(window.screens().screen(QStringLiteral("TFormSLCashGuestRep")));
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->isVisible());
  // The comparison is case-sensitive, so it also fixes the spelling iLM.DBF, although the file was
  // created as ILM.DBF.
  EXPECT_EQ(QStringList({reg->HostTable, reg->HostKeyField, reg->HostSearchField}),
            QStringList({"iLM.DBF", "ILM01", "SLM55"}));
  ASSERT_EQ(reg->grid(0)->rowCount(), 1);
  // The buttons act on the selected row, so the one member has to be selected before either is
  // clicked.
  reg->grid(0)->setCurrentCell(0, 1);

  // The account button opens the member screen through the installed lookup.
  reg->BankClick();
  auto* member = dynamic_cast<TFormSLCashData*>(window.screens().screen(QStringLiteral("TFormSLCashData")));
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->isVisible());
  // The number keeps its padding on the way to the screen, hence the trim before it is compared
  // with 7.
  EXPECT_EQ(QStringList({member->CallerMethod, member->CustomerNo.trimmed(), member->MemberName, member->Mail}),
            QStringList({"1", "7", "홍길동", "hong@example.kr"}));
  member->close();

  // The customer button brings up the job seeker.
  reg->InfoClick();
  // The customer button goes the other way, from the member back to the seeker screen of the same
  // main window.
  auto* seekers = window.screens().screen(QStringLiteral("TFormIKSupMain"));
  ASSERT_NE(seekers, nullptr);
  EXPECT_TRUE(seekers->isVisible());
  // Reports the text of each box, which says more about a failure than a wrong count would.
  for (const auto& shown : boxes.shown()) ADD_FAILURE() << shown.message.toStdString();  // none is expected
  seekers->close();
  reg->close();
}

// Starts from the seeker instead of the register. The member table is created but left empty, so
// the member screen has to open for a seeker who has no member record yet.
TEST_F(MainWindowTest, TheSeekersCmsButtonShowsTheMemberScreenOnTheSeeker) {
  registerPlacementTables();
  registerCmsMemberTables();
  registerCompanyTables();
  registerShellTables();
  const QString folder = openerDataFolder();
  for (const char16_t* file :
       {u"ILM.DBF", u"ILY.DBF", u"ILS.DBF", u"ILH.DBF", u"SLDOC.DBF", u"ASDOC.DBF", u"SLCMS.DBF", u"SLCMSP.DBF",
        u"ILTABLE17.DBF"})
    dbf::Table::create(folder + u'/' + QString::fromUtf16(file), findTableLayout(QString::fromUtf16(file))->fields);
  dbf::Table::create(folder + QStringLiteral("/SLCMSBK.DBF"),
                     {{QStringLiteral("CMSBK01"), 'C', 2, 0}, {QStringLiteral("CMSBK02"), 'C', 20, 0},
                      {QStringLiteral("CMSBK11"), 'C', 1, 0}, {QStringLiteral("CMSBK12"), 'C', 1, 0}});
  dbf::Table::create(folder + QStringLiteral("/SLEVENT.DBF"), auditLogLayout().fields);
  {
    dbf::Table seekers;
    seekers.setTableName(folder + QStringLiteral("/ILM.DBF"));
    seekers.open();
    seekers.append();
    seekers.setText(u"ILM01", QStringLiteral("         7"));
    seekers.setText(u"ILM03", QStringLiteral("홍길동"));
    seekers.commit();
  }
  ScriptedMessageBoxes boxes;
  TFormMainIK window;
  window.runCommand(QStringLiteral("MenuIKSupMain"));
  auto* seekers = dynamic_cast<TFormIKSupMain*>(window.screens().screen(QStringLiteral("TFormIKSupMain")));
  auto* member = dynamic_cast<TFormSLCashData*>(window.screens().screen(QStringLiteral("TFormSLCashData")));
  ASSERT_NE(seekers, nullptr);
  ASSERT_NE(member, nullptr);
  // Puts the seeker screen on record 7 before the command runs. The jump passes the bare number,
  // while the table holds it with nine blanks in front.
  window.recordCallbacks().JumpToRecord(&window, QString(), QStringLiteral("7"), QStringLiteral("M"), QString(),
                                        QString());
  // Stops here if the command is disabled, as running it would then say nothing about the
  // hand-over.
  ASSERT_TRUE(seekers->commandEnabled(SeekerCommand::Cms));
  seekers->runCommand(SeekerCommand::Cms);
  EXPECT_TRUE(member->isVisible());
  for (const auto& shown : boxes.shown()) ADD_FAILURE() << shown.message.toStdString();  // none is expected
  EXPECT_EQ(member->CustomerNo.trimmed(), u"7");
  // The name in the title can come from the seeker record alone, since the member table has no
  // rows. It shows that the seeker's data was handed over along with the number.
  EXPECT_EQ(member->collectionGroup()->title(), u" 수납정보(홍길동)");
  member->close();
  seekers->close();
}

}  // namespace
