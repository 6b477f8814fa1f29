// The data-screen frame, through a small screen over a people table: modes,
// captions and keys, saving and deleting, failures at the command boundary,
// grid and panel in step, the order column, rights, form memory, and a
// table of 100,000 rows.

#include "foundation/screens/data_screen.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/settings/session_rights.h"
#include "foundation/settings/settings.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/environment.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "tests/support/process_figures.h"
#include "tests/support/program_folder_fixture.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;

const QString kPeople = QStringLiteral("PEOPLE.DBF");
// Names the screen's section in SLPOSITION.INI as well as its own grid file, uTestPeople.INI, so
// the form memory test depends on this value.
const QString kDataScreenKey = QStringLiteral("uTestPeople");
// Compared with the shown message character by character, carriage returns included.
const QString kDeleteQuestion = QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제된 자료는 복구할 수 없습니다");

struct Person {
  const char* code;
  const char* name;
  int age;
};
// Record numbers 1 to 5, in code order 1, 2, 3, 4, 5 and in name order
// 2 (가), 4 (나), 1 (다), 5 (라), 3 (마).
const Person kRows[] = {{"1", "다현", 31}, {"2", "가영", 25}, {"3", "마루", 47}, {"4", "나래", 38}, {"5", "라온", 52}};

// Pads to the ten bytes of the CODE field, which makes the text order of the tag match the order
// of the numbers: unpadded, "10" would sort before "2". Tests also compare it with the untrimmed
// field text.
QString code(int number) { return QString::number(number).rightJustified(10); }

// A screen over PEOPLE.DBF in the data folder: code, name and age edits,
// opening in code order on the last row.
struct ScreenOptions {
  ModeCaptions captions = ModeCaptions::ledger();
  // Left empty, deleting needs no right, as in the tests that delete without setting one.
  std::function<bool()> deleteRight{};
  // Decides what a refused right looks like: with a text the button stays enabled and using it
  // shows the text, without one the button is disabled.
  QString deleteRefusal{};
  // The key print is bound to; none: print is run only from its button.
  std::optional<Qt::Key> printKey{};
  // The delete question built from the record; none: the setup's.
  std::function<QString(const dbf::Table&)> deleteQuestion{};
  // Shown when delete is run with no record; left empty, the command does nothing visible.
  QString nothingToDelete{};
};

// The smallest screen that exercises the frame. DataScreen decides when something happens (mode
// changes, questions, failures, keeping the grid in step), and the overrides here do the work on
// the table and the edits. The public members let a test steer a command, such as refusing a save,
// or see that one ran.
class PeopleScreen : public DataScreen {
 public:
  // setup runs before this class's members exist, so it is static and works from the options
  // alone. The question is copied because the options may be a temporary that is gone once the
  // constructor returns.
  explicit PeopleScreen(const ScreenOptions& options = {})
      : DataScreen(setup(options)), m_deleteQuestion(options.deleteQuestion) {
    // Adding the rows makes the panel the parent of the edits. They are members of this class and
    // are destroyed before the base class takes down the panel, so they have left it by then and
    // are not deleted twice.
    auto* form = new QFormLayout(panel());
    form->addRow(QStringLiteral("관리번호"), &m_code);
    form->addRow(QStringLiteral("성    명"), &m_name);
    form->addRow(QStringLiteral("나    이"), &m_age);
    // The lengths repeat the field widths that the fixture gives CODE and NAME, and the age format
    // has as many places as AGE.
    m_code.setMaxLength(10);
    m_name.setMaxLength(20);
    m_age.setTextFormat(QStringLiteral("999"));
    grid()->setColumnWidth(0, 100);
    grid()->setColumnWidth(1, 160);
    auto* moves = new QHBoxLayout;
    navigator = addNavigator(moves);
    // Hands the row of buttons to the button bar, which owns the layout from here on, and places
    // it ahead of the command buttons.
    buttonBar()->insertLayout(0, moves);
  }

  TxEdit& codeEdit() { return m_code; }
  TxEdit& nameEdit() { return m_name; }
  TxEdit& ageEdit() { return m_age; }

  // First, previous, next, last and read again.
  QList<QToolButton*> navigator;
  int loads = 0;
  int prints = 0;
  // When false, saveRecord refuses before it touches the table, as a failed check of the entry
  // would.
  bool acceptSave = true;
  // Sought in whichever order is current: a name after sorting by name, a padded code otherwise.
  QString findKey;

  using DataScreen::runWithGridClosed;

 protected:
  // The order is set before the move because it decides which record is last: by code that is 라온
  // (5), by name it would be 마루 (3). The tests rely on the screen opening on code 5.
  void openTables() override {
    table().setFolder(xDataPath());
    table().setTableName(kPeople);
    table().open();
    table().setOrder(table().orderOf(u"CODE"));
    table().goBottom();
  }

  // At the end of the table there is no record to read, for example after the last one was
  // deleted, so the edits are emptied. The code keeps its padding while name and age are trimmed.
  void loadRecord() override {
    ++loads;
    const bool atEnd = table().eof();
    m_code.setText(atEnd ? QString() : table().text(u"CODE"));
    m_name.setText(atEnd ? QString() : table().text(u"NAME").trimmed());
    m_age.setText(atEnd ? QString() : table().text(u"AGE").trimmed());
  }

  void prepareNew() override {
    m_code.setText(QString());
    m_name.setText(QString());
    m_age.setText(QString());
  }

  // Returning false means the entry was refused and the screen stays in its editing mode. An
  // engine failure leaves by exception instead, which the frame reports before it goes back to
  // browsing.
  bool saveRecord(ScreenMode mode) override {
    if (!acceptSave) return false;
    // A new record is appended first and filled afterwards, so a field that cannot be stored fails
    // with the row already in the table; the frame then has to take that row away. An existing
    // record is locked here, not when editing starts.
    if (mode == ScreenMode::Insert)
      table().append();
    else
      table().lockRecord();
    // The entry is padded again, since a bare "6" would not sort behind the padded codes in the
    // tag.
    table().setText(u"CODE", m_code.text().trimmed().rightJustified(10));
    table().setText(u"NAME", m_name.text());
    table().setText(u"AGE", m_age.text().trimmed());
    // The change is written out before the lock is given up, so that no other user can take the
    // record in between and work on its old state.
    table().commit();
    table().unlockRecord();
    return true;
  }

  // With the name order set, the key 라 lands on 라온, so the beginning of a value is enough.
  void findRecord() override { table().seek(findKey); }
  // Switches between the two tags and leaves the record alone; showing the same record at its new
  // place is the frame's part.
  void chooseOrder() override {
    const int byCode = table().orderOf(u"CODE");
    table().setOrder(table().order() == byCode ? table().orderOf(u"NAME") : byCode);
  }
  void printRecords() override { ++prints; }
  // Without a question of its own the screen falls back to the base class, which gives the fixed
  // text from the setup.
  QString deleteQuestion() const override {
    return m_deleteQuestion ? m_deleteQuestion(table()) : DataScreen::deleteQuestion();
  }

 private:
  static DataScreenSetup setup(const ScreenOptions& options) {
    // Designated initializers have to follow the order in which DataScreenSetup declares its
    // members, so a new entry must go in at its place.
    return {.formKey = kDataScreenKey,
            .defaultTop = 20,
            .defaultLeft = 30,
            .gridKey = kDataScreenKey,
            .columns = {{QStringLiteral("CODE"), QStringLiteral("관리번호"), Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("NAME"), QStringLiteral("성명")},
                        {QStringLiteral("AGE"), QStringLiteral("나이"), Qt::AlignRight | Qt::AlignVCenter}},
            .captions = options.captions,
            .commands = {{ScreenCommand::New, QStringLiteral("신규등록[F2]")},
                         {ScreenCommand::Modify, QStringLiteral("자료수정[F3]")},
                         {ScreenCommand::Delete, QStringLiteral("자료삭제[F4]"), true, options.deleteRight,
                          options.deleteRefusal},
                         {ScreenCommand::Find, QStringLiteral("자료검색[F5]")},
                         {ScreenCommand::Sort, QStringLiteral("정렬[F6]")},
                         options.printKey ? CommandBinding(ScreenCommand::Print, QStringLiteral("출력"), *options.printKey)
                                          : CommandBinding(ScreenCommand::Print, QStringLiteral("출력"), false),
                         {ScreenCommand::Save, QStringLiteral("저장[F12]")},
                         {ScreenCommand::Cancel, QStringLiteral("취소[Esc]")},
                         {ScreenCommand::Close, QStringLiteral("완료[Esc]")}},
            .deleteQuestion = kDeleteQuestion,
            .nothingToDelete = options.nothingToDelete};
  }

  std::function<QString(const dbf::Table&)> m_deleteQuestion;
  TxEdit m_code;
  TxEdit m_name;
  TxEdit m_age;
};

// Gives each test a fresh PEOPLE.DBF with five records and two tags in its own program folder,
// plus helpers for keys, for reading the grid and for reading the saved settings. A second table
// opened on the same file plays the other user or checks what was really stored.
class DataScreenTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    dbf::Table::create(home() + kPeople, {{QStringLiteral("CODE"), 'C', 10, 0},
                                          {QStringLiteral("NAME"), 'C', 20, 0},
                                          {QStringLiteral("AGE"), 'N', 3, 0}});
    dbf::Table people;
    // Opened exclusively for filling and tagging. The table object ends with this function, before
    // a test opens the file shared.
    open(people, true);
    for (const Person& person : kRows) {
      people.append();
      people.setText(u"CODE", code(QString::fromUtf8(person.code).toInt()));
      people.setText(u"NAME", QString::fromUtf8(person.name));
      people.setNumber(u"AGE", person.age);
    }
    // The tag names are what orderOf looks up in the screen, so they have to stay in step with it.
    people.createTag({QStringLiteral("CODE"), QStringLiteral("CODE"), QString(), false, false});
    people.createTag({QStringLiteral("NAME"), QStringLiteral("NAME"), QString(), false, false});
  }

  void TearDown() override {
    // The timeout belongs to the whole process. Tests that shorten it would otherwise change how
    // long later tests wait for a lock.
    dbf::Environment::setLockTimeout(m_lockTimeout);
    ProgramFolderTest::TearDown();
  }

  void open(dbf::Table& people, bool exclusive = false) const {
    people.setFolder(home());
    people.setTableName(kPeople);
    // Has to be set before open, which is where the mode takes effect. The default is shared, so
    // the file can be open in a screen at the same time.
    people.setExclusive(exclusive);
    people.open();
  }

  // Shows screen as the active window, so that its keys reach it.
  static void show(QWidget& screen) {
    screen.show();
    screen.activateWindow();
    // A fatal check in a helper leaves just the helper: the test itself runs on and will probably
    // fail at its first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  }

  static void press(QWidget& screen, Qt::Key key) {
    // Keys go to the widget with the focus, as a user's would, so an edit sees Esc before the
    // screen does. The screen receives them itself when nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &screen;
    QTest::keyClick(target, key);
  }

  // Reads the record number from the grid's current row and not from the table, so a test can tell
  // whether the two agree. It is 0 when no row is current.
  static qint64 shownRecNo(const PeopleScreen& screen) {
    const QModelIndex current = screen.grid()->currentIndex();
    return current.isValid() ? current.data(dbf::TableModel::kRecNoRole).toLongLong() : 0;
  }

  QString logValue(const QString& file, const QString& section, const QString& key) const {
    // The default makes a missing key look different from one that is present but empty.
    return ini::readValue(home() + QStringLiteral("LOG/") + file, section, key, QStringLiteral("(none)"));
  }

  // Read when the fixture is built, before a test can change it.
  const std::chrono::milliseconds m_lockTimeout = dbf::Environment::lockTimeout();
};

// --- Modes, captions and keys ------------------------------------------------

TEST_F(DataScreenTest, CommandsFollowTheModeAndTheKeysTheScreenBinds) {
  // The whole sequence runs once for each set of captions, since the titles differ and the
  // behaviour should not.
  for (const ModeCaptions& captions : {ModeCaptions::ledger(), ModeCaptions::referenceData()}) {
    SCOPED_TRACE(captions.browse.toStdString());
    PeopleScreen screen({.captions = captions});
    show(screen);
    // Panel and grid are enabled in turn: browsing opens the grid and the commands that start
    // work, editing opens the panel with save and cancel.
    auto expectMode = [&](ScreenMode mode) {
      EXPECT_EQ(screen.mode(), mode);
      EXPECT_EQ(screen.panel()->title(), captions.of(mode));
      const bool browsing = mode == ScreenMode::Browse;
      EXPECT_EQ(screen.panel()->isEnabled(), !browsing);
      EXPECT_EQ(screen.grid()->isEnabled(), browsing);
      EXPECT_EQ(screen.button(ScreenCommand::New)->isEnabled(), browsing);
      EXPECT_EQ(screen.button(ScreenCommand::Close)->isEnabled(), browsing);
      EXPECT_EQ(screen.button(ScreenCommand::Save)->isEnabled(), !browsing);
      EXPECT_EQ(screen.button(ScreenCommand::Cancel)->isEnabled(), !browsing);
    };
    expectMode(ScreenMode::Browse);
    EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("라온")) << "opens on the last code";

    press(screen, Qt::Key_F2);
    expectMode(ScreenMode::Insert);
    EXPECT_EQ(screen.nameEdit().text(), QString());
    press(screen, Qt::Key_F3);  // not offered while editing
    expectMode(ScreenMode::Insert);
    press(screen, Qt::Key_Escape);
    expectMode(ScreenMode::Browse);
    EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("라온")) << "cancel shows the record again";

    // Esc first undoes the change of the masked field being edited, then
    // cancels.
    press(screen, Qt::Key_F3);
    expectMode(ScreenMode::Modify);
    screen.ageEdit().setFocus();
    QTest::keyClicks(&screen.ageEdit(), QStringLiteral("7"));
    // Makes sure the typing changed the field. If it had not, Esc would have nothing to undo and
    // would cancel at once, and the checks below would fail for a misleading reason.
    ASSERT_NE(screen.ageEdit().text().trimmed(), QStringLiteral("52"));
    press(screen, Qt::Key_Escape);
    expectMode(ScreenMode::Modify);
    EXPECT_EQ(screen.ageEdit().text().trimmed(), QStringLiteral("52"));
    press(screen, Qt::Key_Escape);
    expectMode(ScreenMode::Browse);

    // F7 is not bound, F9 only through its button.
    press(screen, Qt::Key_F7);
    press(screen, Qt::Key_F9);
    EXPECT_EQ(screen.prints, 0);
    screen.button(ScreenCommand::Print)->click();
    EXPECT_EQ(screen.prints, 1);
    // A command the setup does not list has no button, so code that asks for one must expect null.
    EXPECT_EQ(screen.button(ScreenCommand::All), nullptr);

    press(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible()) << "Esc while browsing closes";
  }
}

TEST_F(DataScreenTest, NavigatorMovesInTheGridsOrderOnlyWhileBrowsing) {
  PeopleScreen screen;
  show(screen);
  // The fifth button reads the records again; the steps below use the first four.
  ASSERT_EQ(screen.navigator.size(), 5);
  QToolButton* first = screen.navigator[0];
  QToolButton* previous = screen.navigator[1];
  QToolButton* next = screen.navigator[2];
  QToolButton* last = screen.navigator[3];
  struct Step {
    QToolButton* button;
    const char* name;
  };
  // In code order from the last row; previous stops on the first row and
  // next on the last.
  for (const Step& step : {Step{next, "라온"}, Step{first, "다현"}, Step{previous, "다현"}, Step{next, "가영"},
                           Step{last, "라온"}}) {
    step.button->click();
    EXPECT_EQ(screen.nameEdit().text(), QString::fromUtf8(step.name));
    // A move must carry both the table's cursor and the grid's current row.
    EXPECT_EQ(shownRecNo(screen), screen.table().recNo());
  }
  press(screen, Qt::Key_F3);
  for (QToolButton* move : screen.navigator) EXPECT_FALSE(move->isEnabled());
  press(screen, Qt::Key_Escape);
  for (QToolButton* move : screen.navigator) EXPECT_TRUE(move->isEnabled());
}

TEST_F(DataScreenTest, ScreenNamesItsOwnKeyForACommand) {
  PeopleScreen screen({.printKey = Qt::Key_F7});
  show(screen);
  press(screen, Qt::Key_F9);
  // Giving a command its own key replaces the standard one, so F9 does nothing here.
  EXPECT_EQ(screen.prints, 0) << "the standard key is not bound beside the screen's";
  press(screen, Qt::Key_F7);
  EXPECT_EQ(screen.prints, 1);
  press(screen, Qt::Key_F2);
  press(screen, Qt::Key_F7);
  EXPECT_EQ(screen.prints, 1) << "not offered while editing";
  press(screen, Qt::Key_Escape);
  press(screen, Qt::Key_F7);
  EXPECT_EQ(screen.prints, 2);
}

// --- Save and delete ---------------------------------------------------------

TEST_F(DataScreenTest, SavedRecordIsWrittenAndStaysSelected) {
  PeopleScreen screen;
  show(screen);
  // The counter shows the row's place in the current order, then the number of records that are
  // not deleted.
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("5 / 5"));

  // A refused save keeps the entry.
  screen.acceptSave = false;
  press(screen, Qt::Key_F2);
  screen.codeEdit().setText(QStringLiteral("6"));
  screen.nameEdit().setText(QStringLiteral("바다"));
  screen.ageEdit().setText(QStringLiteral("19"));
  press(screen, Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Insert);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("바다"));

  screen.acceptSave = true;
  press(screen, Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  // The new row is appended as record 6, and its code also sorts last, so record number and place
  // in the grid happen to agree.
  EXPECT_EQ(screen.table().recNo(), 6);
  EXPECT_EQ(shownRecNo(screen), 6);
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("6 / 6"));

  // A change to a record in the middle keeps it selected.
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));
  // Row 1 counts from 0 and is code 2. Making it current also moves the table's cursor, so F3
  // edits that record.
  press(screen, Qt::Key_F3);
  screen.nameEdit().setText(QStringLiteral("가영희"));
  press(screen, Qt::Key_F12);
  EXPECT_EQ(shownRecNo(screen), 2);
  EXPECT_EQ(screen.grid()->currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("가영희"));

  // A table of its own reads what reached the file and not what the screen still holds.
  dbf::Table check;
  open(check);
  check.go(6);
  EXPECT_EQ(check.text(u"NAME").trimmed(), QStringLiteral("바다"));
  EXPECT_EQ(check.number(u"AGE"), 19);
}

// Tidies a box's text when the box is left, as the screens' telephone and
// code boxes do (dashes, padding); here upper case without blanks.
class TidiedOnLeaving : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the box handle the event as usual as well. The cast holds because the
    // filter is installed on nothing but a TxEdit.
    if (event->type() == QEvent::FocusOut) {
      auto* box = static_cast<TxEdit*>(watched);
      box->setText(box->text().trimmed().toUpper());
    }
    return false;
  }
};

// Save, by its key or its button, leaves the box being typed in first, so
// what the box tidies on leaving is what is stored; a refused save gives
// the box the keyboard back, and a box that may not be left yet stops it.
TEST_F(DataScreenTest, SaveStoresWhatTheBoxBeingTypedInTidiesOnLeaving) {
  ScriptedMessageBoxes boxes;
  PeopleScreen screen;
  show(screen);
  // Declared after the screen, so it is destroyed first, and Qt then drops the filter from the box
  // by itself.
  TidiedOnLeaving tidy;
  screen.nameEdit().installEventFilter(&tidy);
  struct Case {
    const char* how;
    std::function<void()> save;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"key", [&] { press(screen, Qt::Key_F12); }, " kim ", "KIM"},
                        {"button", [&] { screen.button(ScreenCommand::Save)->click(); }, " lee ", "LEE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    press(screen, Qt::Key_F3);
    screen.nameEdit().setText(QString());
    screen.nameEdit().setFocus();
    QTest::keyClicks(&screen.nameEdit(), QString::fromLatin1(c.typed));
    // Each way of saving is refused once and then accepted, so one round covers both the focus
    // coming back and the tidied text being stored.
    screen.acceptSave = false;
    c.save();
    EXPECT_EQ(screen.mode(), ScreenMode::Modify);
    EXPECT_EQ(QApplication::focusWidget(), &screen.nameEdit()) << "typing goes on where it was";
    screen.acceptSave = true;
    c.save();
    ASSERT_EQ(screen.mode(), ScreenMode::Browse);
    dbf::Table check;
    open(check);
    check.go(screen.table().recNo());
    EXPECT_EQ(check.text(u"NAME").trimmed(), QString::fromLatin1(c.stored));
  }

  // A required digit left unfilled: the box keeps the keyboard and says
  // so, as on Tab, and nothing is written.
  screen.ageEdit().setTextFormat(QStringLiteral("000"));
  press(screen, Qt::Key_F3);
  screen.ageEdit().setText(QString());
  screen.ageEdit().setFocus();
  // One digit of the three required leaves the box unfinished. Saves are accepted at this point,
  // so staying in Modify shows that the command stopped before saveRecord stored anything.
  QTest::keyClicks(&screen.ageEdit(), QStringLiteral("4"));
  press(screen, Qt::Key_F12);
  EXPECT_EQ(screen.mode(), ScreenMode::Modify);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, TxEdit::kInvalidInputMessage);
  EXPECT_EQ(QApplication::focusWidget(), &screen.ageEdit());
}

TEST_F(DataScreenTest, DeleteAsksTheScreensQuestionAndShowsTheNextRow) {
  ScriptedMessageBoxes boxes;
  // The first F4 is answered No and the second Yes.
  boxes.queueAnswers({false, true});
  PeopleScreen screen;
  show(screen);
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(2, 0));  // code 3

  press(screen, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown()[0].message, kDeleteQuestion);
  EXPECT_FALSE(screen.table().isDeleted()) << "No keeps the record";
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("3 / 5"));

  press(screen, Qt::Key_F4);
  EXPECT_EQ(boxes.shown().size(), 2);
  // Code 4 moves up to the third place, so the position stays and the total drops. Deleted records
  // are not counted.
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("3 / 4"));
  EXPECT_EQ(shownRecNo(screen), 4) << "code 4 took the place of code 3";
  EXPECT_EQ(screen.table().recNo(), 4);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("나래"));

  // The last row: its predecessor is shown.
  boxes.queueAnswers({true});
  // Row 3 is code 5, the last of the four left. Nothing follows it, so the screen steps back to
  // code 4 in row 2, shown as 3 of 3.
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(3, 0));
  press(screen, Qt::Key_F4);
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("3 / 3"));
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("나래"));
}

// Delete with no record asks nothing; the screen's message says so, when
// it has one.
TEST_F(DataScreenTest, DeleteWithoutARecordShowsOnlyTheScreensMessage) {
  {
    // The table lives in its own block, so it is gone before the screen opens the file.
    dbf::Table people;
    open(people);
    // Deleting marks the record and leaves it in the file, so skip can go on from it.
    for (people.goTop(); !people.eof(); people.skip()) people.deleteRecord();
  }
  const QString nothing = QStringLiteral("삭제할 자료가 없습니다.");
  for (const QString& text : {QString(), nothing}) {
    // A question that came up by mistake would be recorded too and would break the comparison
    // below.
    ScriptedMessageBoxes boxes(true);
    PeopleScreen screen({.nothingToDelete = text});
    show(screen);
    press(screen, Qt::Key_F4);
    QStringList shown;
    for (const auto& box : boxes.shown()) shown.append(box.message);
    EXPECT_EQ(shown, text.isEmpty() ? QStringList() : QStringList({nothing}));
  }
}

TEST_F(DataScreenTest, DeleteQuestionNamesTheRecordAndALockElsewhereStopsIt) {
  // The blocked delete waits this long for the lock before it fails, which keeps the test quick.
  dbf::Environment::setLockTimeout(50ms);
  ScriptedMessageBoxes boxes(true);
  PeopleScreen screen({.deleteQuestion = [](const dbf::Table& people) {
    return people.text(u"NAME").trimmed() + QStringLiteral("\r\r확실히 삭제하겠습니까?");
  }});
  show(screen);
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));  // code 2

  // Another user holds the record: the delete stops with the engine's
  // message and the record stays.
  dbf::Table other;
  open(other);
  other.go(2);
  other.lockRecord();
  press(screen, Qt::Key_F4);
  // The question comes before the attempt to lock, so the user answers it first and then learns
  // that the record is in use.
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("가영\r\r확실히 삭제하겠습니까?"));
  EXPECT_EQ(boxes.shown()[1].kind, MessageBoxKind::Ok);
  EXPECT_FALSE(screen.table().isDeleted());
  // The failed attempt must not leave a lock of its own behind, or the record would stay blocked
  // for others.
  EXPECT_FALSE(screen.table().isRecordLocked());
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2 / 5"));

  other.unlockRecord();
  press(screen, Qt::Key_F4);
  ASSERT_EQ(boxes.shown().size(), 3);
  EXPECT_EQ(boxes.shown()[2].message, QStringLiteral("가영\r\r확실히 삭제하겠습니까?"));
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("마루")) << "code 3 took the place of code 2";
  press(screen, Qt::Key_F4);
  EXPECT_EQ(boxes.shown()[3].message, QStringLiteral("마루\r\r확실히 삭제하겠습니까?"));
  EXPECT_FALSE(screen.table().isRecordLocked());
  other.go(2);
  // A deleted record can still be reached by its number, which is how the other user's table sees
  // the mark.
  EXPECT_TRUE(other.isDeleted());
}

// --- The command boundary ----------------------------------------------------

TEST_F(DataScreenTest, SaveThatFailsInTheEngineShowsWhyAndLosesNothing) {
  dbf::Environment::setLockTimeout(50ms);
  ScriptedMessageBoxes boxes;
  PeopleScreen screen;
  show(screen);
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));  // code 2, 가영

  // Another user holds the record and changes it.
  dbf::Table other;
  open(other);
  other.go(2);
  other.lockRecord();
  other.setText(u"AGE", QStringLiteral("26"));

  // Editing starts although the record is locked elsewhere, because the lock is first asked for in
  // saveRecord; the conflict therefore shows up at F12.
  press(screen, Qt::Key_F3);
  screen.nameEdit().setText(QStringLiteral("덮어쓰기"));
  press(screen, Qt::Key_F12);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("PEOPLE.DBF")))
      << boxes.shown()[0].message.toStdString();
  // Unlike a refused save, which keeps the entry, a failure in the engine ends the editing and
  // shows the record as it is stored.
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("가영")) << "the record as stored";
  EXPECT_EQ(shownRecNo(screen), 2);
  EXPECT_FALSE(screen.table().isRecordLocked());

  other.unlockRecord();
  dbf::Table check;
  open(check);
  check.go(2);
  EXPECT_EQ(check.text(u"NAME").trimmed(), QStringLiteral("가영"));
  EXPECT_EQ(check.number(u"AGE"), 26) << "the other user's change is kept";

  // A new record whose name the table cannot hold: the appended row is not
  // left behind as an empty record, and the screen returns to the record it
  // showed.
  press(screen, Qt::Key_F2);
  screen.codeEdit().setText(QStringLiteral("6"));
  // The wave is a character the field cannot hold. saveRecord has already appended the row and set
  // its code when this name fails.
  screen.nameEdit().setText(QStringLiteral("바다 \U0001F30A"));
  screen.ageEdit().setText(QStringLiteral("19"));
  press(screen, Qt::Key_F12);
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("가영"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2 / 5"));
  // The row is taken back by marking it deleted: it still counts among the 6 records but not among
  // the 5 visible ones.
  EXPECT_EQ(check.visibleCount(), 5);
  EXPECT_EQ(check.recordCount(), 6) << "the appended row, marked deleted";
  // This table has no order set, so the bottom is the last record in the file; the deleted record
  // 6 is passed over and code 5 is found.
  check.goBottom();
  EXPECT_EQ(check.text(u"CODE"), code(5));

  // The screen works on: the same save succeeds once the lock is gone.
  press(screen, Qt::Key_F3);
  screen.nameEdit().setText(QStringLiteral("가영희"));
  press(screen, Qt::Key_F12);
  EXPECT_EQ(boxes.shown().size(), 2);
  check.go(2);
  EXPECT_EQ(check.text(u"NAME").trimmed(), QStringLiteral("가영희"));
  // saveRecord writes the age from the panel too, so 26 survives only if the panel was filled
  // again after the other user's change. A panel still holding 25 would have overwritten it.
  EXPECT_EQ(check.number(u"AGE"), 26);
}

TEST_F(DataScreenTest, ScreenWhoseTableCannotOpenSaysWhyAndCloses) {
  ASSERT_TRUE(QFile::remove(home() + kPeople));
  ScriptedMessageBoxes boxes;
  PeopleScreen screen;
  // Plain show is used because the test's own helper waits for an active window, and this one
  // closes again.
  screen.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(QStringLiteral("PEOPLE.DBF")))
      << boxes.shown()[0].message.toStdString();
  EXPECT_FALSE(screen.isVisible());
  // The command is called directly, as a closed window gets no keys.
  screen.run(ScreenCommand::New);
  EXPECT_EQ(screen.mode(), ScreenMode::Browse) << "a closed screen runs no command";
}

// --- Modal run ---------------------------------------------------------------

TEST_F(DataScreenTest, ExecReturnsWhenTheScreenClosesWhateverClosesIt) {
  ScriptedMessageBoxes boxes;
  // Closes the screen should exec() not return by itself.
  const auto rescue = [](QWidget* screen, bool& rescued) {
    // The timer is tied to the screen and does not fire once the screen is gone. The flag tells a
    // rescue apart from a proper return, and callers declare it before the screen so that it lives
    // longer.
    QTimer::singleShot(5000, screen, [screen, &rescued] {
      rescued = true;
      screen->close();
    });
  };
  {
    SCOPED_TRACE("closed by its command");
    bool rescued = false;
    PeopleScreen screen;
    rescue(&screen, rescued);
    bool wasModal = false;
    // exec blocks until the screen closes, so the click is queued beforehand and runs inside its
    // event loop. Whether the screen was modal has to be noted there too, since it is hidden again
    // when exec returns.
    QTimer::singleShot(0, &screen, [&] {
      wasModal = screen.isVisible() && screen.windowModality() == Qt::ApplicationModal;
      screen.button(ScreenCommand::Close)->click();
    });
    EXPECT_EQ(screen.exec(), 1);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(rescued);
  }
  {
    SCOPED_TRACE("its table cannot be opened");
    // Renamed and not removed, so the file can be put back for the last part.
    ASSERT_TRUE(QFile::rename(home() + kPeople, home() + QStringLiteral("PEOPLE.OLD")));
    bool rescued = false;
    PeopleScreen screen;
    rescue(&screen, rescued);
    screen.exec();
    EXPECT_FALSE(rescued);
    EXPECT_EQ(boxes.shown().size(), 1);
    ASSERT_TRUE(QFile::rename(home() + QStringLiteral("PEOPLE.OLD"), home() + kPeople));
  }
  {
    // No widget is left to close here: a loop that outlived its screen
    // would hang the test.
    SCOPED_TRACE("destroyed while it runs");
    // Created on the heap because it is deleted from within its own exec, which must then return
    // without touching the screen again.
    auto* screen = new PeopleScreen;
    QTimer::singleShot(0, [screen] { delete screen; });
    screen->exec();
  }
}

// --- Grid and panel ----------------------------------------------------------

TEST_F(DataScreenTest, GridAndPanelStayInStepThroughEveryOrder) {
  PeopleScreen screen;
  show(screen);
  // Follows the model's signals through the clicks, sorts and searches below and aborts at the
  // first inconsistent one, for instance a row count that does not match the rows announced.
  QAbstractItemModelTester tester(screen.grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QTableView* grid = screen.grid();
  // Lists the columns whose first row has a yellow background; the column of the current order
  // should be the single one.
  auto yellowColumns = [&] {
    QList<int> columns;
    for (int column = 0; column < 3; ++column)
      if (grid->model()->index(0, column).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow))
        columns.append(column);
    return columns;
  };
  EXPECT_EQ(yellowColumns(), QList<int>{0});

  // A click on a row moves the cursor there and shows the record.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
  EXPECT_EQ(screen.table().recNo(), 2);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("가영"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("2 / 5"));

  // Sorting by name: the same record, now the first row; the name column yellow.
  press(screen, Qt::Key_F6);
  EXPECT_EQ(yellowColumns(), QList<int>{1});
  // Sorting keeps the record and changes its place: 가영 goes from row 2 of 5 to row 1.
  EXPECT_EQ(shownRecNo(screen), 2);
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 5"));
  EXPECT_EQ(grid->model()->index(4, 1).data().toString(), QStringLiteral("마루"));

  screen.findKey = QStringLiteral("라");
  press(screen, Qt::Key_F5);
  EXPECT_EQ(shownRecNo(screen), 5);
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("라온"));
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("4 / 5"));

  // Rows other users add appear when the screen's own command reads again.
  dbf::Table other;
  open(other);
  other.append();
  other.setText(u"CODE", code(6));
  // 가람 would sort ahead of 가영 by name, but F6 goes back to code order, where code 6 comes last.
  // Record 5 stays selected as the fifth of six.
  other.setText(u"NAME", QStringLiteral("가람"));
  other.commit();
  press(screen, Qt::Key_F6);
  EXPECT_EQ(yellowColumns(), QList<int>{0});
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("5 / 6"));
  EXPECT_EQ(grid->model()->index(5, 1).data().toString(), QStringLiteral("가람"));
}

// Packing needs the file to itself, and the grid reads through a cursor that would keep it open.
// runWithGridClosed closes that cursor, runs the given work and brings grid and panel back to the
// record the work leaves current.
TEST_F(DataScreenTest, ExclusiveWorkClosesTheGridsCursorFirst) {
  dbf::Environment::setLockTimeout(50ms);
  ScriptedMessageBoxes boxes(true);
  PeopleScreen screen;
  show(screen);
  press(screen, Qt::Key_F4);  // code 5
  ASSERT_EQ(screen.counter()->text(), QStringLiteral("4 / 4"));

  EXPECT_TRUE(screen.runWithGridClosed([&] {
    dbf::Table& people = screen.table();
    // The mode takes effect on open, so the table is closed before each change of it. It has to be
    // shared again at the end, or the grid could not open the file a second time.
    people.close();
    people.setExclusive(true);
    people.open();
    people.pack();
    people.close();
    people.setExclusive(false);
    people.open();
    // The order is set again after reopening, and together with goTop it decides what the screen
    // shows next: 가영 as the first of four by name.
    people.setOrder(people.orderOf(u"NAME"));
    people.goTop();
  }));
  // A lock conflict during the work would have shown a second box.
  EXPECT_EQ(boxes.shown().size(), 1) << "only the delete question";
  // Before the pack the table still held five records, one of them marked deleted.
  EXPECT_EQ(screen.table().recordCount(), 4);
  EXPECT_EQ(screen.counter()->text(), QStringLiteral("1 / 4"));
  EXPECT_EQ(screen.nameEdit().text(), QStringLiteral("가영"));
}

// --- Rights ------------------------------------------------------------------

TEST_F(DataScreenTest, RefusedRightDisablesTheCommandOrExplains) {
  // These two settings make xCanDelete refuse, and they are written before a screen is built.
  writeFile(home() + QStringLiteral("LOG/SLUSER.INI"), QStringLiteral("[PASS]\r\nPassNoUse=N\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLSTRING.INI"), QStringLiteral("[PASS]\r\nDEL=N\r\n"));
  const QString refusal = QStringLiteral("삭제 권한이 없습니다.");
  for (const QString& text : {QString(), refusal}) {
    ScriptedMessageBoxes boxes(true);
    PeopleScreen screen({.deleteRight = xCanDelete, .deleteRefusal = text});
    show(screen);
    EXPECT_EQ(screen.button(ScreenCommand::Delete)->isEnabled(), !text.isEmpty());
    press(screen, Qt::Key_F4);
    // Runs the command without its key, so the right is seen to be checked on both ways in; with a
    // refusal text that makes two messages. If a question did slip through it would be answered
    // Yes, and the counter below would drop.
    screen.run(ScreenCommand::Delete);
    EXPECT_EQ(screen.counter()->text(), QStringLiteral("5 / 5")) << "nothing deleted";
    QStringList shown;
    for (const auto& box : boxes.shown()) shown.append(box.message);
    EXPECT_EQ(shown, text.isEmpty() ? QStringList() : QStringList({refusal, refusal}));
  }
}

// --- Form memory -------------------------------------------------------------

TEST_F(DataScreenTest, FormMemoryIsAppliedOnShowAndWrittenOnClose) {
  writeFile(home() + QStringLiteral("LOG/SLPOSITION.INI"),
            QStringLiteral("[uTestPeople]\r\nTOP=60\r\nLEFT=70\r\nHEIGHT=520\r\nWIDTH=1000\r\n"));
  writeFile(home() + QStringLiteral("LOG/SLCOLOR.INI"),
            QStringLiteral("[COLOR]\r\nColorMode=3\r\nColorUser=12058551\r\n"));
  // The numbers are places in the grid from left to right, not columns of the table: entry 0 makes
  // NAME first, 150 wide and centred. AGE is not listed, so it keeps its own settings and comes
  // after the listed ones.
  writeFile(
      home() + QStringLiteral("LOG/uTestPeople.INI"),
      QStringLiteral("[VAR]\r\nSTA=GO\r\nFSIZE=11\r\n[FLD]\r\n0=NAME\r\n1=CODE\r\n[LEN]\r\n0=150\r\n[ALI]\r\n0=C\r\n"));
  {
    PeopleScreen screen;
    show(screen);
    // The client area's top and height, as stored and as restored. (Across,
    // the stored width is more than the test's 800-pixel screen holds: the
    // corner moves to its left edge, as any window too wide for it does.)
    EXPECT_EQ(screen.geometry().top(), 60);
    EXPECT_EQ(screen.height(), 520);
    EXPECT_EQ(screen.palette().color(QPalette::Window), fromWindowsColor(12058551));
    const QHeaderView* header = screen.grid()->horizontalHeader();
    // Place 0 in the header shows column 1 of the model, which is NAME.
    EXPECT_EQ(header->logicalIndex(0), 1) << "NAME first";
    EXPECT_EQ(header->sectionSize(1), 150);
    // The mask removes the vertical part of the alignment, so just the centring is compared.
    EXPECT_EQ(screen.grid()->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(screen.grid()->font().pointSize(), 11);

    // QPoint takes x first, so this is LEFT 90 and TOP 80 in the file.
    screen.setGeometry(QRect(QPoint(90, 80), screen.size()));
    // Sections go by model column: 0 is CODE, now shown in the second place, so its width is saved
    // as entry 1 of LEN.
    screen.grid()->horizontalHeader()->resizeSection(0, 120);  // CODE
    screen.close();
  }
  EXPECT_EQ(logValue(QStringLiteral("SLPOSITION.INI"), kDataScreenKey, QStringLiteral("TOP")), u"80");
  EXPECT_EQ(logValue(QStringLiteral("SLPOSITION.INI"), kDataScreenKey, QStringLiteral("LEFT")), u"90");
  EXPECT_EQ(logValue(QStringLiteral("uTestPeople.INI"), QStringLiteral("FLD"), QStringLiteral("0")), u"NAME");
  EXPECT_EQ(logValue(QStringLiteral("uTestPeople.INI"), QStringLiteral("FLD"), QStringLiteral("1")), u"CODE");
  EXPECT_EQ(logValue(QStringLiteral("uTestPeople.INI"), QStringLiteral("LEN"), QStringLiteral("1")), u"120");
  EXPECT_EQ(logValue(QStringLiteral("uTestPeople.INI"), QStringLiteral("ALI"), QStringLiteral("0")), u"C");
  // AGE ends up third, and its right alignment comes from the screen's setup, as nothing was
  // stored for it.
  EXPECT_EQ(logValue(QStringLiteral("uTestPeople.INI"), QStringLiteral("ALI"), QStringLiteral("2")), u"R");
}

// --- How it looks ------------------------------------------------------------

TEST_F(DataScreenTest, ScreenshotShowsPanelGridAndYellowOrderColumn) {
  PeopleScreen screen;
  show(screen);
  // Moves the selection to row 1, so the cells measured in row 3 show their plain background and
  // not the selection colour.
  screen.grid()->setCurrentIndex(screen.grid()->model()->index(1, 0));
  const QImage shot = screen.grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral("/tmp/data_screen.png")));

  const QTableView* grid = screen.grid();
  const QRect cell = grid->visualRect(grid->model()->index(3, 0));
  // Three pixels in from the corner avoids the grid line. The codes are right-aligned, so the left
  // corner holds no text; names are left-aligned, so theirs is measured at the right corner.
  const QPoint corner = grid->viewport()->mapTo(&screen, cell.topLeft() + QPoint(3, 3));
  // The picture is in device pixels, so a point in the window has to be scaled by the ratio first.
  EXPECT_EQ(shot.pixelColor(corner * shot.devicePixelRatio()), QColor(Qt::yellow));
  const QRect name = grid->visualRect(grid->model()->index(3, 1));
  const QPoint plain = grid->viewport()->mapTo(&screen, name.topRight() + QPoint(-3, 3));
  EXPECT_EQ(shot.pixelColor(plain * shot.devicePixelRatio()), QColor(Qt::white));
}

// --- 100,000 rows ------------------------------------------------------------

// The process's peak resident memory since the last resetPeak(); -1 when
// the system does not say.
qint64 peakKilobytes() {
  // Linux gives the value as a line such as "VmHWM:   51200 kB". The six characters of the label
  // are cut off, and the first word of the rest is the number, here 51200.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// Gives the memory held at this moment, where the function above gives the highest point; -1
// likewise means that the system does not say.
qint64 residentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// Lets the peak start again from the memory held now.
bool resetPeak() {
  // Writing 5 to this Linux file sets the recorded peak back to the current resident size. Where
  // that fails, the peak printed later is labelled as that of the whole run.
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Guards against a grid that reads the whole table to show a screenful. Opening, jumping and
// sorting are measured in reads and memory, and the limits are set well below what loading 100,000
// rows would take.
TEST_F(DataScreenTest, HundredThousandRowsOpenAtOnceAndScrollWithoutLoadingTheTable) {
  constexpr int kRowCount = 100'000;
  {
    // What the screen costs whatever its table (fonts, styles, the window)
    // is spent once on the small table, and is not counted below.
    PeopleScreen warmUp;
    warmUp.resize(700, 500);
    warmUp.show();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(QFile::remove(home() + kPeople));
  // The file with the tags goes too, so that the new table does not meet those of the old one.
  ASSERT_TRUE(QFile::remove(home() + QStringLiteral("PEOPLE.NSX")));
  // The NOTE field makes the table big enough to show up in the memory figures: with the deletion
  // mark a row takes 114 bytes, about 11,100 KB in all.
  dbf::Table::create(home() + kPeople, {{QStringLiteral("CODE"), 'C', 10, 0},
                                        {QStringLiteral("NAME"), 'C', 20, 0},
                                        {QStringLiteral("AGE"), 'N', 3, 0},
                                        {QStringLiteral("NOTE"), 'C', 80, 0}});
  {
    dbf::Table people;
    open(people, true);
    // On for the filling and off again before the tags are built.
    people.setFastMode(true);
    for (int i = 1; i <= kRowCount; ++i) {
      people.append();
      people.setText(u"CODE", code(i));
      // 7919 shares no factor with 100,000, so the remainders run through all values once and each
      // name is unique, in an order unlike that of the codes. The largest product, 791,900,000,
      // still fits an int.
      people.setText(u"NAME", QStringLiteral("이름%1").arg((i * 7919) % kRowCount, 6, 10, QLatin1Char('0')));
      people.setText(u"NOTE", QStringLiteral("비고 %1").arg(i));
    }
    people.setFastMode(false);
    people.createTag({QStringLiteral("CODE"), QStringLiteral("CODE"), QString(), false, false});
    people.createTag({QStringLiteral("NAME"), QStringLiteral("NAME"), QString(), false, false});
  }
  const qint64 tableKilobytes = QFile(home() + kPeople).size() / 1024;

  // The baselines are taken after the table is built, so the cost of filling it stays out of the
  // figures.
  const bool peakReset = resetPeak();
  const qint64 residentBefore = residentKilobytes();
  const qint64 readsBefore = readCalls();
  QElapsedTimer timer;
  timer.start();
  PeopleScreen screen;
  screen.resize(700, 500);
  screen.show();
  QCoreApplication::processEvents();
  const double openMs = timer.nsecsElapsed() / 1e6;
  const qint64 openReads = readCalls() - readsBefore;
  ASSERT_EQ(screen.counter()->text(), QStringLiteral("100000 / 100000"));
  EXPECT_EQ(screen.codeEdit().text(), code(kRowCount));

  QTableView* grid = screen.grid();
  timer.restart();
  const qint64 scrollReadsBefore = readCalls();
  // The rows lie far apart and jump back and forth, so rows already read are of little help. In
  // code order row r holds code r + 1, which the check uses.
  for (const int row : {0, 50'000, 12'345, 99'000, 77'777, 3}) {
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // Paints at once instead of waiting for the event loop, so the reads for the visible rows fall
    // within the measured part.
    grid->viewport()->repaint();
    ASSERT_EQ(screen.table().text(u"CODE"), code(row + 1));
  }
  screen.run(ScreenCommand::Sort);  // by name
  grid->viewport()->repaint();
  // The last jump went to row 3, which is code 4; sorting by name must keep that record.
  ASSERT_EQ(screen.table().text(u"CODE"), code(4));
  const double scrollMs = timer.nsecsElapsed() / 1e6;
  const qint64 scrollReads = readCalls() - scrollReadsBefore;
  const qint64 growth = residentKilobytes() - residentBefore;
  const qint64 peak = peakKilobytes();

  std::printf("[ figures  ] screen on %d rows (%lld KB table) shown in %.1f ms, %lld reads\n", kRowCount,
              tableKilobytes, openMs, openReads);
  std::printf("[ figures  ] six far jumps and a change of order, each painted: %.1f ms, %lld reads\n", scrollMs,
              scrollReads);
  std::printf("[ figures  ] memory held before the open %lld KB, grew by %lld KB; peak %s %lld KB\n", residentBefore,
              growth, peakReset ? "from the open on" : "of the whole run", peak);

  EXPECT_LT(openMs, 2000);
  // Comes after the printed figures and the time limit, so those still count on a system without
  // such numbers.
  if (readsBefore < 0 || residentBefore < 0) GTEST_SKIP() << "no read counts or memory figures on this system";
  // Reading the table would take a read per row at least.
  EXPECT_LT(openReads, kRowCount / 20);
  // 100,000 / 20 allows 5,000 reads for the six jumps and the sort together.
  EXPECT_LT(scrollReads, kRowCount / 20);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory aside, so growth says little there.
  EXPECT_LT(growth, tableKilobytes * 2);
#else
  // Growth has to stay under half the file, about 5,500 KB, which a copy of the rows in memory
  // would exceed.
  EXPECT_LT(growth, tableKilobytes / 2);
#endif
}

}  // namespace
