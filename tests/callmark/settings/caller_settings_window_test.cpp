/*
 * Drives the settings window as a user would, by clicks, keys and focus, and then checks what
 * reached the INI files, the password store and loadCallerSettings. Widgets are found by object
 * name, so renaming one in the window breaks these tests. F12 saves and Escape leaves everything
 * unwritten; a refused save shows one message and keeps the window from being accepted. Line names
 * have a window of their own, which saves independently of the window that opened it.
 */
#include "foundation/edit/masked_edit.h"
#include "tests/support/next_dialog.h"
#include "tests/support/program_folder_fixture.h"
#include "callmark/settings/caller_settings.h"
#include "callmark/settings/caller_settings_window.h"
#include "callmark/settings/carrier_accounts.h"
#include "callmark/settings/line_names_window.h"
#include "foundation/widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

class SettingsWindowTest : public ProgramFolderTest {
 protected:
  QString perPc(const char* file) const { return home() + QStringLiteral("LOG/") + QLatin1String(file); }

  // Finds a widget by type and object name. A missing one is reported by name with EXPECT, since
  // ASSERT can be used only in functions that return void.
  template <typename T>
  static T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static bool checked(const QWidget& window, const char* name) {
    return child<QAbstractButton>(window, name)->isChecked();
  }
  static QString text(const QWidget& window, const char* name) { return child<TxEdit>(window, name)->text(); }
  // Sends real key presses, so the edit's own filtering applies, which setText would bypass. It
  // does not clear the edit first.
  static void type(const QWidget& window, const char* name, const QString& typed) {
    TxEdit* edit = child<TxEdit>(window, name);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
  }
  // A click toggles a check box, so the result depends on the state the window opened with; a
  // radio button is simply chosen.
  static void click(const QWidget& window, const char* name) {
    child<QAbstractButton>(window, name)->click();
  }
};

// A new PC's window shows what its call window uses: no device chosen (the
// call window takes no call from a port), so leaving it unsaved loses
// nothing it seemed to show.
TEST_F(SettingsWindowTest, APcWithoutSettingsShowsWhatTheCallWindowUsesAndCancelWritesNothing) {
  ScriptedMessageBoxes boxes;
  TFormSLCallerSet window;
  window.show();
  // The default code 3 has no radio button, so no device looks chosen.
  for (const char* device : {"RadioButtonF4", "RadioButtonF5", "RadioButtonF7", "RadioButtonF8", "RadioButtonF9"})
    EXPECT_FALSE(checked(window, device)) << device;
  EXPECT_TRUE(checked(window, "CheckBoxCIDP1"));
  EXPECT_TRUE(checked(window, "CheckBoxTopOn"));
  EXPECT_TRUE(checked(window, "CheckBoxScrOn"));
  EXPECT_FALSE(checked(window, "CheckBoxSpmOn"));
  EXPECT_TRUE(checked(window, "CheckBoxDDDNo"));
  EXPECT_TRUE(checked(window, "RadioButtonS1"));
  EXPECT_TRUE(checked(window, "RadioButtonL11"));
  EXPECT_EQ(text(window, "xEditCIDN23"), QStringLiteral("회선2x3"));
  EXPECT_EQ(text(window, "xEditMyCall"), QStringLiteral("010-"));
  EXPECT_EQ(text(window, "xEditKTID"), QString());
  EXPECT_EQ(child<QLabel>(window, "LabelPortPath1")->text(), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(window.pages()->currentIndex(), 0);
  // ... as the call window does, until the settings are saved once.
  const CallerSettings call = loadCallerSettings();
  EXPECT_EQ(call.deviceCode, QStringLiteral("3"));
  EXPECT_TRUE(call.portsUsed[0]);

  // Changes something bound for each destination, SLCALLER.INI, SLUSER.INI and the password store,
  // so that Escape is shown to drop all three.
  click(window, "RadioButtonF5");
  click(window, "CheckBoxCIDP2");
  type(window, "xEditKTID", QStringLiteral("abc"));
  type(window, "xEditKTPW", QStringLiteral("secret1"));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_FALSE(QFileInfo::exists(perPc("SLCALLER.INI")));
  EXPECT_FALSE(QFileInfo::exists(perPc("SLUSER.INI")));
  EXPECT_EQ(ktPassword(), QString());
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// On every page the first Tab from the page's tab goes to a box of that page
// the user sees, not to the arrows that scroll the row of tabs (which show
// no mark of the keyboard); the tabs are reached by Ctrl+Tab and the arrow
// keys.
TEST_F(SettingsWindowTest, TheFirstTabFromAPagesTabGoesToABoxOfThePage) {
  TFormSLCallerSet window;
  window.resize(420, window.height());  // narrower than the row of tabs: they scroll
  window.show();
  window.activateWindow();
  // Without an active window focusWidget() would be null and the check below would say nothing
  // about the order of tabbing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTabBar* tabs = window.pages()->tabBar();
  for (int page = 0; page < window.pages()->count(); ++page) {
    SCOPED_TRACE(window.pages()->tabText(page).toStdString());
    window.pages()->setCurrentIndex(page);
    tabs->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tabs, Qt::Key_Tab);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The scroll arrows belong to the tab bar, not to the page, so focus on one of them fails this
    // check.
    EXPECT_TRUE(window.pages()->currentWidget()->isAncestorOf(focused) && focused->isVisible())
        << focused->metaObject()->className() << " " << focused->objectName().toStdString();
  }
}

TEST_F(SettingsWindowTest, SaveWritesEveryValueAndNoPassword) {
  ScriptedMessageBoxes boxes;
  {
    // The inner scope destroys this window before the second one opens, so what that one shows has
    // come from the files and the store.
    TFormSLCallerSet window;
    window.show();
    click(window, "RadioButtonF9");
    // CIDP1 and ScrOn are on by default, so these clicks turn them off, while CIDP2 and SpmOn turn
    // on. TopOn is left alone and must still be saved as Y.
    click(window, "CheckBoxCIDP1");
    click(window, "CheckBoxCIDP2");
    click(window, "CheckBoxScrOn");
    click(window, "CheckBoxSpmOn");
    click(window, "RadioButtonS2");
    child<TxEdit>(window, "xEditCIDN11")->setText(QStringLiteral("카운터"));
    type(window, "xEditKTID", QStringLiteral("abc"));
    type(window, "xEditKTPW", QStringLiteral("Kt-pass7"));
    type(window, "xEditKTKey", QStringLiteral("0123456789ABCDEF0123456789abcdef01234567"));
    click(window, "CheckBoxLGCenOK");
    click(window, "CheckBoxLGCenU01");
    type(window, "xEditLGCenID01", QStringLiteral("07012345678"));
    type(window, "xEditLGCenPW01", QStringLiteral("lg-pass1"));
    child<QComboBox>(window, "ComboBoxLGCenFW01")->setCurrentIndex(2);
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_EQ(window.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(boxes.shown().isEmpty());

  const QByteArray set = bytesOf(perPc("SLCALLER.INI"));
  // The file is CP949, so the name is given as bytes. The literal is split before the last A
  // because A is a hexadecimal digit and would otherwise join the escape before it.
  for (const char* line : {"[SET]", "CIDIS=9", "CIDP1=N", "CIDP2=Y", "TopOn=Y", "SCRON=N", "SpmOn=Y", "SCRIS=2",
                           "LINIS=11", "MYCALL=010-", "FLDNA=\xBD\xC5\xB1\xD4" "A"})
    EXPECT_TRUE(set.contains(line)) << line;
  EXPECT_TRUE(set.contains(QByteArray("CIDN11=") + cp949::encode(QStringLiteral("카운터"))));
  const QByteArray user = bytesOf(perPc("SLUSER.INI"));
  for (const char* line : {"UserID=bcd", "[LGCEN]", "UserOK=Y", "US01=Y", "ID01=18123456789", "FW01=2"})
    EXPECT_TRUE(user.contains(line)) << line;
  // Looks for the passwords as typed and as raised by one, for any key name with PW in it, and for
  // pieces of the typed key.
  for (const char* secret : {"Kt-pass7", "Lu.qbtt8", "lg-pass1", "mh.qbtt2", "PW", "0123456789", "ABCDEF"})
    EXPECT_FALSE(user.contains(secret)) << secret;
  EXPECT_EQ(ktPassword(), QStringLiteral("Kt-pass7"));
  // The key was typed in mixed case and is stored in lower case.
  EXPECT_EQ(ktAuthKey(), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
  EXPECT_EQ(lgPassword(1), QStringLiteral("lg-pass1"));

  const CallerSettings call = loadCallerSettings();
  EXPECT_EQ(call.deviceCode, QStringLiteral("9"));
  EXPECT_EQ(call.portsUsed, (std::array<bool, 5>{false, true, false, false, false}));
  EXPECT_TRUE(call.narrow);

  // Opened again: the accounts without their passwords; F3 shows only what
  // is typed now, in the KT edit and lines 1 to 3, F4 masks it again.
  TFormSLCallerSet again;
  again.show();
  EXPECT_EQ(text(again, "xEditKTID"), QStringLiteral("abc"));
  EXPECT_EQ(text(again, "xEditLGCenID01"), QStringLiteral("07012345678"));
  TxEdit* ktPasswordEdit = child<TxEdit>(again, "xEditKTPW");
  EXPECT_EQ(ktPasswordEdit->text(), QString());
  EXPECT_EQ(text(again, "xEditKTKey"), QString());
  EXPECT_EQ(child<TxEdit>(again, "xEditKTKey")->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(child<TxEdit>(again, "xEditKTKey")->placeholderText().isEmpty());
  EXPECT_FALSE(ktPasswordEdit->placeholderText().isEmpty());
  EXPECT_TRUE(child<TxEdit>(again, "xEditLGCenPW02")->placeholderText().isEmpty());
  type(again, "xEditKTPW", QStringLiteral("new"));
  QTest::keyClick(&again, Qt::Key_F3);
  EXPECT_EQ(ktPasswordEdit->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(ktPasswordEdit->displayText(), QStringLiteral("new"));
  EXPECT_EQ(child<TxEdit>(again, "xEditLGCenPW03")->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(child<TxEdit>(again, "xEditLGCenPW04")->echoMode(), QLineEdit::Password);
  QTest::keyClick(&again, Qt::Key_F4);
  EXPECT_EQ(ktPasswordEdit->echoMode(), QLineEdit::Password);
}

// A KT key that is not the carrier's 40 hexadecimal digits, and an away
// notifier's number with letters, are refused before anything is written.
TEST_F(SettingsWindowTest, AKtKeyOrAnAwayNumberThatCannotBeIsRefused) {
  // said is a piece of the expected message. The first key is one digit short at 39; the second
  // has 40 characters but ends in g.
  struct Case {
    const char* edit;
    QString typed;
    const char* said;
  } cases[] = {
      {"xEditKTKey", QStringLiteral("0123456789abcdef0123456789abcdef0123456"), "40자리"},
      {"xEditKTKey", QStringLiteral("0123456789abcdef0123456789abcdef0123456g"), "40자리"},
      {"xEditMyCall", QStringLiteral("010-12ab"), "숫자와"},
      {"xEditMyCall", QStringLiteral("010-일이삼"), "숫자와"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    ScriptedMessageBoxes boxes;
    TFormSLCallerSet window;
    window.show();
    type(window, "xEditKTID", QStringLiteral("abc"));
    // setText gets past the filter that keeps letters out of the number box when typed, so the
    // check made at saving is what refuses the value.
    child<TxEdit>(window, c.edit)->setText(c.typed);
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_NE(window.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.contains(QString::fromUtf8(c.said)));
    EXPECT_EQ(ktAuthKey(), QString());
    // The id typed above is good, so finding UserID here would mean that part of the save was
    // written before the refusal.
    EXPECT_FALSE(QFile::exists(perPc("SLUSER.INI")) && bytesOf(perPc("SLUSER.INI")).contains("UserID"));
  }
}

// The away notifier's number box takes digits and hyphens only: what else
// is typed stays out.
TEST_F(SettingsWindowTest, TheAwayNumberBoxTakesDigitsAndHyphensOnly) {
  TFormSLCallerSet window;
  window.show();
  auto* mobile = child<TxEdit>(window, "xEditMyCall");
  mobile->setFocus();
  // The box opens with 010- in it; selecting it lets the typed text replace it.
  mobile->selectAll();
  QTest::keyClicks(mobile, QStringLiteral("010-ab"));
  // Hangul arrives as a commit from an input method, not as a key press, so the filter has to
  // cover this path as well.
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("가"));
  QApplication::sendEvent(mobile, &composed);
  QTest::keyClicks(mobile, QStringLiteral("1234 "));
  EXPECT_EQ(mobile->text(), QStringLiteral("010-1234"));
}

TEST_F(SettingsWindowTest, ClickedBoxesExcludeEachOther) {
  struct Case {
    const char* what;
    QList<const char*> clicks;
    QList<std::pair<const char*, bool>> expected;
  };
  // TopOn and ScrOn clear each other whichever is clicked last. BigOn and MyCall are not
  // symmetrical: clicking MyCall clears BigOn, but clicking BigOn afterwards leaves MyCall on.
  const QList<Case> cases{
      {"8 after 3", {"CheckBoxTopOn"}, {{"CheckBoxTopOn", true}, {"CheckBoxScrOn", false}}},
      {"3 after 8", {"CheckBoxTopOn", "CheckBoxScrOn"}, {{"CheckBoxTopOn", false}, {"CheckBoxScrOn", true}}},
      {"the away notifier after the big window",
       {"CheckBoxBigOn", "CheckBoxMyCall"},
       {{"CheckBoxBigOn", false}, {"CheckBoxMyCall", true}}},
      {"the big window after the away notifier",
       {"CheckBoxMyCall", "CheckBoxBigOn"},
       {{"CheckBoxBigOn", true}, {"CheckBoxMyCall", true}}},
  };
  // Both boxes are on by default, so the file starts them with only ScrOn on. No case saves, so
  // each new window opens in this same state.
  writeFile(perPc("SLCALLER.INI"), QStringLiteral("[SET]\r\nTopOn=N\r\nSCRON=Y\r\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFormSLCallerSet window;
    window.show();
    for (const char* box : c.clicks) click(window, box);
    for (const auto& [box, on] : c.expected) EXPECT_EQ(checked(window, box), on) << box;
  }
}

TEST_F(SettingsWindowTest, TheLineNamesAreSavedByTheirOwnWindowAndNoDeviceIsSavedEmpty) {
  writeFile(perPc("SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=3\r\nCIDx07=안내\r\n"));
  ScriptedMessageBoxes boxes;
  TFormSLCallerSet window;
  window.show();
  for (const char* device : {"RadioButtonF4", "RadioButtonF5", "RadioButtonF7", "RadioButtonF8", "RadioButtonF9"})
    EXPECT_FALSE(checked(window, device)) << device;

  // Shows that the dialog really opened; otherwise the checks inside the handler could be skipped
  // unnoticed.
  bool shown = false;
  onNextDialog([&](QDialog& dialog) {
    auto& names = dynamic_cast<TFormSLCallerPortSet&>(dialog);
    // The names run from CIDx06 to CIDx20, so index 0 is 06, index 1 is 07 and index 14 is 20.
    EXPECT_EQ(names.names().size(), 15);
    EXPECT_EQ(names.names()[0]->text(), QStringLiteral("회선06"));
    EXPECT_EQ(names.names()[1]->text(), QStringLiteral("안내"));
    names.names()[14]->setText(QStringLiteral("회의실"));
    QTest::keyClick(&dialog, Qt::Key_F12);
    shown = true;
  });
  click(window, "SpeedButtonPortSet");
  EXPECT_TRUE(shown);
  const CallerSettings saved = loadCallerSettings();
  EXPECT_EQ(saved.lineNames.value(QStringLiteral("CIDx20")), QStringLiteral("회의실"));
  EXPECT_EQ(saved.deviceCode, QStringLiteral("3"));  // the settings window has not saved

  QTest::keyClick(&window, Qt::Key_F12);
  // With no radio button checked the code is saved empty, replacing the 3. An empty value is kept
  // as empty, unlike a missing key, which gives the default 3.
  EXPECT_EQ(loadCallerSettings().deviceCode, QString());
  // The settings window was opened before the name changed, so its own save must not put the old
  // name back.
  EXPECT_EQ(loadCallerSettings().lineNames.value(QStringLiteral("CIDx20")), QStringLiteral("회의실"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

}  // namespace
