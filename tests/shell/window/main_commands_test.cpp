/*
 * Runs main menu commands against a host that only writes down what it is asked to do, then checks
 * the menu tree and toolbar against the command table. A component name leads through
 * findMainCommand() to a command, and runMainCommand() takes it on in a fixed order: is the target
 * there, is the right granted, then the screen, dialog or routine, and for some dialogs a reload
 * of the start-up settings. The rights come from INI files in the program folder, so a test sets
 * them before it runs the command. The expected lists hold the host's calls in order, which makes
 * an extra or missing call a failure.
 */
#include "shell/window/main_commands.h"

#include "tests/support/program_folder_fixture.h"

#include <QSet>

namespace {

// A host that has every screen, dialog and routine but those it is told
// are missing, answers dialogs with a set result and records what it is
// asked to do.
class RecordingHost : public MainCommandHost {
 public:
  QStringList calls;
  // Returned by every dialog. The default 0 is not kModalOk, so a command that reloads only after
  // OK does not reload unless a test sets this.
  int dialogResult = 0;
  // One set for screens, dialogs and routines alike: a name in it is missing as all three.
  QSet<QString> missing;

  bool hasScreen(const QString& name) const override { return !missing.contains(name); }
  bool hasDialog(const QString& name) const override { return !missing.contains(name); }
  bool hasRoutine(const QString& name) const override { return !missing.contains(name); }
  void showScreen(const QString& name, const QString& setup) override {
    // The setup text follows after a blank, and only when there is one: TFormDMMake with "offers"
    // is logged as "show TFormDMMake offers", a screen without setup as its bare name.
    calls << QStringLiteral("show %1%2").arg(name, setup.isEmpty() ? QString() : u' ' + setup);
  }
  int runDialog(const QString& name) override {
    calls << QStringLiteral("modal ") + name;
    return dialogResult;
  }
  void runRoutine(const QString& name) override { calls << QStringLiteral("routine ") + name; }
  void refuse(CommandRight right) override {
    // Every right other than Sup is logged as COS.
    calls << (right == CommandRight::Sup ? QStringLiteral("refuse SUP") : QStringLiteral("refuse COS"));
  }
  void LoadStartupSettings() override { calls << QStringLiteral("reload"); }
};

class MainCommandsTest : public ProgramFolderTest {
 protected:
  // Rights enforced, with SUP and COS as given ("Y" or "N").
  void setRights(const QString& sup, const QString& cos) {
    // PassNoUse=N turns the checking of rights on; the SUP and COS values in the second file count
    // only then.
    writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
    writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"),
              QStringLiteral("[PASS]\r\nSUP=%1\r\nCOS=%2\r\n").arg(sup, cos));
  }

  // Uses a new host each time, so the list holds the calls of this one command. An unknown
  // component fails the test and gives an empty list instead of following a null pointer.
  QStringList run(const QString& component, int dialogResult = 0) {
    RecordingHost host;
    host.dialogResult = dialogResult;
    const MainCommand* command = findMainCommand(component);
    EXPECT_NE(command, nullptr) << component.toStdString();
    if (command) runMainCommand(*command, host);
    return host.calls;
  }
};

TEST_F(MainCommandsTest, RightsAreCheckedBeforeAnythingHappens) {
  struct Case {
    const char* component;
    QStringList granted;
    QStringList refused;
  };
  // The first five commands need SUP, the next four COS, and the last three no right, so their two
  // lists are equal. The dialogs return 0 here, which is why MenuServer shows no reload while
  // MenuSystem does.
  const Case cases[] = {
      {"MenuPassword", {"modal TFormSLPass21"}, {"refuse SUP"}},
      {"MenuServer", {"modal TFormSLServer"}, {"refuse SUP"}},
      {"MenuSystem", {"modal TFormSLSystem", "reload"}, {"refuse SUP"}},
      {"MenuBackDiskette", {"modal TFormSLBackDisk", "reload"}, {"refuse SUP"}},
      {"MenuBackHard", {"modal TFormSLBackHard", "reload"}, {"refuse SUP"}},
      {"MenuCoinMain", {"show TFormCoinMain"}, {"refuse COS"}},
      {"MenuBankMain", {"show TFormBankMain"}, {"refuse COS"}},
      {"MenuLentMain", {"show TFormLentMain"}, {"refuse COS"}},
      {"MenuCardMain", {"show TFormCardMain"}, {"refuse COS"}},
      {"MenuIKCliMain", {"show TFormIKCliMain"}, {"show TFormIKCliMain"}},
      {"MenuCalendar", {"modal TFormSLCalendar"}, {"modal TFormSLCalendar"}},
      {"MenuRequests", {"modal TFormSLRequests"}, {"modal TFormSLRequests"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const QString component = QString::fromLatin1(c.component);
    EXPECT_EQ(run(component), c.granted);  // a new installation checks no rights
    setRights(QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(run(component), c.granted);
    setRights(QStringLiteral("N"), QStringLiteral("N"));
    EXPECT_EQ(run(component), c.refused);
    // Takes the rights away again: the next case begins as a new installation, and with these
    // files left its first run would be refused.
    QFile::remove(home() + QStringLiteral("LOG/SLSTRING.INI"));
    QFile::remove(home() + QStringLiteral("LOG/SLUSER.INI"));
  }
  // Each right alone.
  setRights(QStringLiteral("N"), QStringLiteral("Y"));
  // With SUP refused and COS granted, this fails if the command asks for the wrong right or for
  // both.
  EXPECT_EQ(run(QStringLiteral("MenuCoinMain")), QStringList{QStringLiteral("show TFormCoinMain")});
  setRights(QStringLiteral("Y"), QStringLiteral("N"));
  EXPECT_EQ(run(QStringLiteral("MenuServer")), QStringList{QStringLiteral("modal TFormSLServer")});
}

TEST_F(MainCommandsTest, AdministrationCommandsReloadTheStartupSettingsAsTheirResultSays) {
  struct Case {
    const char* component;
    int result;
    QStringList calls;
  };
  // MenuServer reloads only after kModalOk, since 2 leaves the settings alone. MenuSystem and the
  // two backups reload whatever the dialog returns, and MenuPassword does not reload even after
  // OK.
  const Case cases[] = {
      {"MenuServer", kModalOk, {"modal TFormSLServer", "reload"}},
      {"MenuServer", 2, {"modal TFormSLServer"}},
      {"MenuSystem", 2, {"modal TFormSLSystem", "reload"}},
      {"MenuBackDiskette", 0, {"modal TFormSLBackDisk", "reload"}},
      {"MenuBackHard", kModalOk, {"modal TFormSLBackHard", "reload"}},
      {"MenuBackHard", 2, {"modal TFormSLBackHard", "reload"}},
      {"MenuPassword", kModalOk, {"modal TFormSLPass21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    EXPECT_EQ(run(QString::fromLatin1(c.component), c.result), c.calls);
  }
}

TEST_F(MainCommandsTest, CommandsReachTheirTargets) {
  struct Case {
    const char* component;
    const char* call;
  };
  // Two commands can share a screen and differ only in the setup text, as MenuIKCliDay and
  // MenuIKSupDay do with "offers" and "seekers". Component names are looked up as spelled, MeuExit
  // included.
  const Case cases[] = {
      {"MenuIKCliDay", "show TFormDMMake offers"},   {"MenuIKSupDay", "show TFormDMMake seekers"},
      {"MenuIKCliSer", "show TFormIKSerMain"},       {"MenuMailSend", "show TFormSLMailSend N"},
      {"MenuIKTable01", "modal TFormIKTable01"},     {"MenuIKTable19", "modal TFormIKTable19"},
      {"MenuSLCaller", "routine StartCallmark"},     {"MenuSLArreo", "routine SendSms"},
      {"MenuRemote", "routine RemoteSupport"},       {"MenuLogo", "routine About"},
      {"MeuExit", "routine Exit"},                   {"MenuSLTax", "show TFormSLTaxMain"},
      {"MenuSLECash", "show TFormSLECash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Comparing with a list of one call also shows that no refusal or reload came with it.
    EXPECT_EQ(run(QString::fromLatin1(c.component)), QStringList{QString::fromLatin1(c.call)});
  }
}

TEST_F(MainCommandsTest, ACommandWhoseTargetIsMissingIsUnavailableAndDoesNothing) {
  // Both rights are refused on purpose: if the right were checked before the target, a refusal
  // would appear in the log.
  setRights(QStringLiteral("N"), QStringLiteral("N"));
  RecordingHost host;
  // One dialog, one screen and one routine, so each of the host's three has... questions is put to
  // the test.
  host.missing = {QStringLiteral("TFormSLServer"), QStringLiteral("TFormCoinMain"), routine::kSendSms};
  for (const char* component : {"MenuServer", "MenuCoinMain", "MenuSLArreo"}) {
    SCOPED_TRACE(component);
    const MainCommand* command = findMainCommand(QString::fromLatin1(component));
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(isCommandAvailable(*command, host));
    // Run although it is unavailable: runMainCommand() has to check for itself and not count on a
    // disabled menu item.
    runMainCommand(*command, host);
  }
  EXPECT_TRUE(host.calls.isEmpty());  // not even a refusal
}

TEST(MainMenuTree, EveryItemAndButtonIsAccountedFor) {
  // Shared by menus, items and toolbar buttons, so a component name may occur only once across all
  // three.
  QSet<QString> components;
  int items = 0;
  QStringList withoutCommand;
  for (const MainMenu& menu : mainMenuTree()) {
    EXPECT_FALSE(components.contains(menu.component));
    components.insert(menu.component);
    for (const MainMenuItem& item : menu.items) {
      if (item.isSeparator()) continue;
      ++items;
      EXPECT_FALSE(components.contains(item.component)) << item.component.toStdString();
      components.insert(item.component);
      if (!findMainCommand(item.component)) withoutCommand << item.component;
    }
  }
  EXPECT_EQ(mainMenuTree().size(), 8);
  // Together with the next check this ties menu and table: the items have distinct names and all
  // but two find a command, so a command without a menu item would upset the count.
  EXPECT_EQ(items, mainCommands().size() + 2);
  EXPECT_EQ(withoutCommand, (QStringList{QStringLiteral("MenuSLTaxHelp"), QStringLiteral("MenuDelete")}));
  QStringList buttonCommands;
  for (const MainToolbarButton& button : mainToolbar()) {
    EXPECT_FALSE(components.contains(button.component));
    components.insert(button.component);
    buttonCommands << button.command;
  }
  // A button has a component name of its own and names the command it runs. The eighth has none,
  // hence the empty string among the commands.
  EXPECT_EQ(buttonCommands,
            (QStringList{QStringLiteral("MenuIKCliSer"), QStringLiteral("MenuIKCliMain"), QStringLiteral("MenuIKCliRep"),
                         QStringLiteral("MenuIKSupMain"), QStringLiteral("MenuIKSupRep"), QStringLiteral("MenuSLCaller"),
                         QStringLiteral("MenuSLArreo"), QString(), QStringLiteral("MeuExit")}));

  // The lookup-table editors in menu order, with their separators.
  const MainMenu& data = mainMenuTree()[2];
  // Flattens the menu into one string, with "-" for a separator and "|" between entries, so one
  // comparison covers captions, order and grouping.
  QStringList order;
  for (const MainMenuItem& item : data.items)
    order << (item.isSeparator() ? QStringLiteral("-") : item.caption);
  EXPECT_EQ(order.join(u'|'),
            QStringLiteral("&1. 상담원 자료관리|-|&2. 테이블:국적|&3. 테이블:최종학력|&4. 테이블:운전여부|&5. 테이블:종교|"
                           "&6. 테이블:특기|&7. 테이블:애완동물|&8. 테이블:결혼|-|&A. 테이블:구인경로|"
                           "&B. 테이블:구인(구직)분류|&C. 테이블:알선상태(구직)|&D. 테이블:알선상태(구인)|"
                           "&E. 테이블:회비관리|&F. 테이블:구인결과|&G. 테이블:구직결과|&H. 테이블:교통편|-|"
                           "&I. 테이블:상담방법|&J. 테이블:상담영역"));
  EXPECT_EQ(findMainCommand(QStringLiteral("MenuIKTable15"))->target, QStringLiteral("TFormIKTable15"));
}

// Every item of the main menu is chosen by its Alt letter (the backup and
// the restore had none), each letter once in its menu.
TEST(MainMenuTree, EveryItemHasAnAltLetterOfItsOwn) {
  for (const MainMenu& menu : mainMenuTree()) {
    // Begins empty for each menu, because two menus may use the same letter.
    QSet<QChar> letters;
    for (const MainMenuItem& item : menu.items) {
      if (item.isSeparator()) continue;
      const qsizetype mark = item.caption.indexOf(u'&');
      // Has to stop the test, as the next line reads the character after the mark: a caption
      // without "&", or with it at the very end, has none to read.
      ASSERT_TRUE(mark >= 0 && mark + 1 < item.caption.size()) << item.caption.toStdString();
      // Upper case, so that "&a" and "&A" count as the same key. For "&A. 테이블:구인경로" the mark is at
      // 0 and the letter is A; digits pass through unchanged.
      const QChar letter = item.caption[mark + 1].toUpper();
      EXPECT_FALSE(letters.contains(letter)) << item.caption.toStdString();
      letters.insert(letter);
    }
  }
}

}  // namespace
