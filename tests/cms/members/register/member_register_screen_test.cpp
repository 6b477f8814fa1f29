// The member register driven offscreen over fixture members of every
// method and state, with recording host callbacks; rows read through
// python3-dbf.
#include "cms/members/member/member_screen.h"
#include "cms/members/register/member_register_screen.h"
#include "foundation/widgets/message_boxes.h"
#include "office/callbacks/sms_handover.h"
#include "platform/ini/ini_file.h"
#include "foundation/excel/excel_import.h"
#include "tests/support/next_dialog.h"
#include "tests/support/run_program.h"
#include "tests/cms/members/cms_member_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QProgressBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// The literals hold Korean text as UTF-8 bytes, which a Latin-1 conversion would garble.
QString s(const char* text) { return QString::fromUtf8(text); }

// Stands in for the host's SMS service: it accepts every request and keeps it, so a test can count
// what the register sent.
class RecordingHandover : public SmsHandover {
 public:
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return true;
  }
  bool SmsShowProvider() override { return true; }
  QList<TxSMS> requests;
};

// Inside the body the parameter hides the function of the same name and means the column index.
// Every cell of the column must hold an item, since item() gives null for an empty one. Trimming
// lets customer numbers, which the table pads on the left, compare with plain "3" or "12".
QStringList memberRegisterScreenColumn(const QTableWidget* grid, int memberRegisterScreenColumn) {
  QStringList out;
  for (int row = 0; row < grid->rowCount(); ++row) out << grid->item(row, memberRegisterScreenColumn)->text().trimmed();
  return out;
}

QStringList memberRegisterScreenMessagesOf(const ScriptedMessageBoxes& boxes) {
  QStringList texts;
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown()) texts << shown.message;
  return texts;
}

// Records what is handed to the desktop's opener.
class OpenedFiles : public QObject {
  Q_OBJECT

 public:
  // The handler is found by the slot's name as text, so renaming open() would break this without a
  // compile error. It applies to every file link the process opens.
  OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  // Gives the scheme back to the desktop, so a test can limit the recording to a block and then
  // see what happens without it.
  ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> links;

 public slots:
  void open(const QUrl& url) { links.append(url); }
};

// The actions of a tab's pop-up menu by caption, sub-menus included.
QAction* menuAction(QTableWidget* grid, const QString& caption) {
  // The search for menus goes through all descendants of the grid, which is how sub-menus are
  // reached. Captions match by their beginning, "&" included, and the first match wins. Callers
  // use the result unchecked, so a caption that changes crashes the test.
  for (QMenu* menu : grid->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->text().startsWith(caption)) return action;
  return nullptr;
}

// Opens the register over a fixed set of members, with host callbacks that record what they are
// asked. The members are written before the screen is shown, and the expected counts and row
// orders of the tests follow from them, so adding or changing one here shifts many expectations.
class MemberRegisterScreenTest : public CmsMemberFolderTest {
 protected:
  void SetUp() override {
    CmsMemberFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(QStringLiteral("SLTRANS.DBF"))->fields);
    // The end months are taken relative to today, so one is past and the other still ahead
    // whenever the test runs.
    const QString past = QDate::currentDate().addMonths(-1).toString("yyyy.MM");
    const QString future = QDate::currentDate().addMonths(2).toString("yyyy.MM");
    // Auto-transfer: customer, state, end month, name, unique id.
    struct Cash {
      const char *customer, *state;
      QString end;
      const char *name, *id;
    };
    // Three members in state 11 differ only in their end month: ahead, past and empty. N1 and N2
    // give the other two states one member each, and 99 is a state that no button counts. Member 5
    // has no unique id, which the account button needs.
    const QList<Cash> cash = {{"12", "11", future, "가나다", "U12"}, {"3", "11", past, "홍길동", "U3"},
                              {"5", "11", "", "이몽룡", ""},         {"7", "N1", future, "성춘향", "U7"},
                              {"8", "N2", future, "변학도", "U8"},   {"9", "99", future, "방자", "U9"}};
    for (const Cash& c : cash)
      addMember(c.customer, {{"SLCMS51", "1"}, {"SLCMS21", c.state}, {"SLCMS32", c.end}, {"SLCMS03", s(c.name)},
                             {"SLCMS91", c.id}, {"SLCMS52", s(c.name)}, {"SLCMS53", "010-0000-0000"},
                             {"SLCMS63", s("11 농협")}});
    addMember("20", {{"SLCMS51", "2"}, {"SLCMS61", "1"}, {"SLCMS03", s("가상")}, {"SLCMS91", "U20"}});
    for (const char* customer : {"30", "31", "32"})
      addMember(customer, {{"SLCMS51", "3"}, {"SLCMS71", "1"}, {"SLCMS91", QString("U") + customer}});
    // On hold in its own field and also carrying "3" in SLCMS81, the field that puts member 42 on
    // hold on the last tab. It must be listed on the third tab only.
    addMember("33", {{"SLCMS51", "3"}, {"SLCMS71", "3"}, {"SLCMS81", "3"}});
    // The names run against the numbers: by number the order is 40, 41, 42, by name it is 41, 42,
    // 40.
    addMember("40", {{"SLCMS51", "4"}, {"SLCMS81", "1"}, {"SLCMS03", s("다")}, {"SLCMS91", "U40"}});
    addMember("41", {{"SLCMS51", "4"}, {"SLCMS81", "1"}, {"SLCMS03", s("가")}, {"SLCMS91", "U41"}});
    addMember("42", {{"SLCMS51", "4"}, {"SLCMS81", "3"}, {"SLCMS03", s("나")}, {"SLCMS91", "U42"}});

    reg = std::make_unique<TFormSLCashGuestRep>();
    // The host knows every customer but 7, which lets a test take the refusal path.
    reg->OnLookupAddress = [this](const QString& code, SeekerAddress& place) {
      looked << code.trimmed();
      place.mobile = "010-9";
      return code.trimmed() != u"7";
    };
    // The sender is recorded as "reg" only when the register passes itself, so a jump in another
    // object's name would show.
    reg->OnJump = [this](QObject* sender, const QString& phone, const QString& code, const QString& kind,
                         const QString& unused, const QString& note) {
      jumps << QStringList{sender == reg.get() ? "reg" : "other", phone, code.trimmed(), kind, unused, note};
      return true;
    };
    reg->Sms = [this] { return &handover; };
    reg->show();
  }

  void TearDown() override {
    // The register goes first because its callbacks refer to handover, looked and jumps. These are
    // declared after reg, so without this reset they would be destroyed before it.
    reg.reset();
    CmsMemberFolderTest::TearDown();
  }

  // Looked up anew at each call, so it follows a change of tab. A reference kept by a test would
  // not.
  QTableWidget* grid() const { return reg->grid(reg->tabs()->currentIndex()); }
  int current() const { return grid()->currentRow(); }
  // The customer must be in the list now shown. For one that is not, indexOf gives -1 and no row
  // becomes current.
  void select(const char* customer) { grid()->setCurrentCell(memberRegisterScreenColumn(grid(), 1).indexOf(customer), 1); }
  QStringList captions(int tab, int count) const {
    QStringList out;
    for (int i = 0; i < count; ++i) out << reg->stateButton(tab, i)->text();
    return out;
  }

  std::unique_ptr<TFormSLCashGuestRep> reg;
  RecordingHandover handover;
  QStringList looked;
  QList<QStringList> jumps;
};

TEST_F(MemberRegisterScreenTest, StateButtonsCountAndListEachStateOnEveryTab) {
  EXPECT_EQ(reg->windowTitle(), s(" CMS계좌관리"));
  // The total of 5 is 1 + 1 + 3. Member 9, in state 99, is left out of it although the full list
  // below shows six rows.
  EXPECT_EQ(captions(0, 6), QStringList({s("전체회원 ( 5 )"), s("보류회원 ( 0 )"), s("해지회원 ( 0 )"), s("미 승 인 ( 1 )"),
                                         s("승 인 중 ( 1 )"), s("승인완료 ( 3 )")}));
  // The tab opens on the approved members, not on all of them. The order is numeric, 3 before 12,
  // although the cells are text.
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"3", "5", "12"}));
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(current(), 2);  // the last row

  reg->stateButton(0, 0)->click();  // 전체회원 holds the state no button counts
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"3", "5", "7", "8", "9", "12"}));
  reg->stateButton(0, 3)->click();
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"7"}));

  reg->tabs()->setCurrentIndex(2);
  // Four in all: 30, 31 and 32 approved and 33 on hold.
  EXPECT_EQ(captions(2, 4), QStringList({s("전체회원 ( 4 )"), s("보류회원 ( 1 )"), s("해지회원 ( 0 )"), s("승인완료 ( 3 )")}));
  reg->tabs()->setCurrentIndex(3);
  reg->stateButton(3, 1)->click();
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"42"}));  // the card member whose SLCMS81 is "3" is not here
  EXPECT_EQ(reg->stateButton(3, 1)->text(), s("보류회원 ( 1 )"));
  reg->tabs()->setCurrentIndex(1);
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"20"}));
  EXPECT_EQ(reg->searchLabel()->toolTip(), s("고객명+고객정보+계좌번호+예금주+/관리번호를 입력하고 ENTER를 누르면 됩니다"));

  const QString screenshot = qEnvironmentVariable("PLACEON_SCREENSHOT");
  // The picture is taken only when the variable names a file, so a normal run writes none.
  if (!screenshot.isEmpty()) {
    reg->tabs()->setCurrentIndex(0);
    reg->stateButton(0, 0)->click();
    QApplication::processEvents();
    EXPECT_TRUE(reg->grab().save(screenshot));
  }
}

TEST_F(MemberRegisterScreenTest, SearchFindsByNumberOrTextAndTurnsTheLabelRedWhenNothingMatches) {
  reg->stateButton(0, 0)->click();
  struct Case {
    const char* typed;
    bool fromFirst;
    int row;
    bool found;
  };
  // Against the six rows 3, 5, 7, 8, 9, 12. A leading slash asks for the whole customer number, so
  // "/1" does not find 12. The row before that search is 1, yet 5 is expected after it: a search
  // without a hit ends on the last row instead of staying where it was.
  const QList<Case> cases = {{"/12", true, 5, true},   {"/3", true, 0, true},  {"홍길", true, 0, true},
                             {"몽룡", true, 1, true},  {"/1", true, 5, false}, {"", true, 5, false},
                             {"없는이름", true, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    reg->searchBox()->setText(s(c.typed));
    EXPECT_EQ(reg->FindInTab(c.fromFirst), c.found);
    EXPECT_EQ(current(), c.row);
    EXPECT_EQ(reg->searchLabel()->palette().color(QPalette::WindowText), c.found ? QColor(Qt::black) : QColor(255, 0, 0));
  }
  // Enter searches from the first row, " ▷ " from the row after the current one.
  reg->searchBox()->setText("U");  // in no searched memberRegisterScreenColumn of tab 1
  QTest::keyClick(reg->searchBox(), Qt::Key_Return);
  EXPECT_EQ(current(), 5);
  reg->searchBox()->setText("1");  // customer numbers 12 (row 5) only
  QTest::keyClick(reg->searchBox(), Qt::Key_Return);
  EXPECT_EQ(current(), 5);
  // The current row is already the last one, so the search for the next hit has no row left and
  // the label turns red.
  grid()->setCurrentCell(5, 1);
  reg->findChild<QAbstractButton*>("SpeedButtonSeek")->click();
  EXPECT_EQ(current(), 5);
  EXPECT_EQ(reg->searchLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(MemberRegisterScreenTest, TheSavedRowOutlivesAReloadAndEachTabKeepsItsSortColumn) {
  select("5");
  reg->InfoClick();
  // Saved rows count from 1: member 5 is at index 1, so 2 is stored, and the reload goes back to
  // index 1.
  EXPECT_EQ(reg->savedRow(0), 2);
  reg->ReloadActiveTab();
  EXPECT_EQ(current(), 1);
  reg->stateButton(0, 3)->click();  // one row only: the saved row is past it
  // Row 2 does not exist in a list of one, so the selection falls back to its only row.
  EXPECT_EQ(current(), 0);

  reg->tabs()->setCurrentIndex(3);
  reg->stateButton(3, 0)->click();
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"40", "41", "42"}));
  // Emits the header's signal directly, as a mouse click on the name column would.
  grid()->horizontalHeader()->sectionClicked(2);  // by name
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"41", "42", "40"}));
  // The running numbers are given after sorting, so they stay 1, 2, 3 while the members change
  // places.
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 0), QStringList({"1", "2", "3"}));
  reg->ReloadActiveTab();
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"41", "42", "40"}));
  reg->tabs()->setCurrentIndex(2);
  // Sorting the last tab by name has not touched this one, which is still ordered by customer
  // number.
  EXPECT_EQ(reg->sortColumn(2), 1);
  EXPECT_EQ(memberRegisterScreenColumn(grid(), 1), QStringList({"30", "31", "32"}));

  // A new show starts afresh.
  reg->hide();
  reg->show();
  EXPECT_EQ(reg->tabs()->currentIndex(), 0);
  EXPECT_EQ(reg->sortColumn(3), 1);
  // 0 means that no row is saved, as saved rows count from 1.
  EXPECT_EQ(reg->savedRow(0), 0);
}

// Each row becomes its customer number, with "*" when column 3 has the mark colour and "!" when
// column 0 has any background. The expected text therefore also proves that the running number
// stays unpainted. Member 3 ended last month, 5 has no end and 12 ends in two months.
TEST_F(MemberRegisterScreenTest, RowsEndingBeforeThisMonthOrWithoutAnEndAreMarked) {
  EXPECT_EQ(reg->CurrentMonth, QDate::currentDate().toString("yyyy.MM"));
  const QColor marked(0xAA, 0xE8, 0xF0);
  QStringList marks;
  for (int row = 0; row < grid()->rowCount(); ++row)
    marks << memberRegisterScreenColumn(grid(), 1)[row] + (grid()->item(row, 3)->background().color() == marked ? "*" : "") +
                 (grid()->item(row, 0)->background().style() == Qt::NoBrush ? "" : "!");
  EXPECT_EQ(marks, QStringList({"3*", "5*", "12"}));
}

TEST_F(MemberRegisterScreenTest, CustomerAndAccountButtonsAskTheHostFirst) {
  ScriptedMessageBoxes boxes;
  // Customer 7 is not approved and so is missing from the list the tab opens with.
  reg->stateButton(0, 0)->click();
  select("7");  // the host does not know customer 7
  reg->InfoClick();
  reg->BankClick();
  select("12");
  QTest::keyClick(reg.get(), Qt::Key_F2);
  select("5");  // no unique id
  reg->BankClick();
  select("3");
  reg->BankClick();  // no account lookup
  // One message for each refused step, in order: 7 is unknown to the host for both buttons, 5 has
  // no unique id, and 3 has one but no account lookup is set yet. Customer 12 gives no message but
  // the only jump. The customer number appears padded to ten places, so the spaces count.
  EXPECT_EQ(memberRegisterScreenMessagesOf(boxes),
            QStringList({s("관리번호 \"         7\"의 고객원장이 존재하지 않습니다"),
                         s("관리번호 [         7]의 고객원장이 존재하지 않습니다"),
                         s("개인고유번호(SLCMS91)가 공백이라서 처리가 안됩니다.고객지원실(☏1588-0000)로 문의하세요"),
                         s("계좌정보가 존재하지 않습니다")}));
  EXPECT_EQ(jumps, QList<QStringList>({{"reg", "", "12", "M", "", ""}}));

  // With the lookup the member screen opens on the member, the tab's method.
  TFormSLCashData member;
  reg->MemberScreen = [&member] { return &member; };
  QStringList asked;
  // The register passes in the unique id and the callback fills in the rest. It answers with
  // customer 3 although 41 is selected, which proves that the member screen shows the lookup's
  // answer and not the row's own values.
  reg->OnAccountInfo = [&asked](MemberAccountInfo& info) {
    asked << info.uniqueId;
    info.customerNo = "3";
    info.memberName = s("홍길동");
    info.mail = "a@b.kr";
    return true;
  };
  reg->tabs()->setCurrentIndex(3);
  select("41");
  QTest::keyClick(reg.get(), Qt::Key_F3);
  EXPECT_EQ(asked, QStringList({"U41"}));
  EXPECT_TRUE(member.isVisible());
  // The method is the tab's index plus one, so the fourth tab passes "4".
  EXPECT_EQ(QStringList({member.CallerMethod, member.UniqueId, member.CustomerNo, member.MemberName, member.Mail}),
            QStringList({"4", "U41", "3", s("홍길동"), "a@b.kr"}));
  EXPECT_EQ(member.OpenerForm.data(), reg.get());
  // Member 41 stands second after 40, and opening the member screen saves that row as well.
  EXPECT_EQ(reg->savedRow(3), 2);
  member.close();
}

TEST_F(MemberRegisterScreenTest, OneSmsGoesOutAndIsLoggedWithTheKindAndMethodOfItsTab) {
  const QList<std::pair<int, const char*>> tabs = {{0, "12"}, {1, "20"}, {2, "31"}, {3, "40"}};
  for (const auto& [tab, customer] : tabs) {
    reg->tabs()->setCurrentIndex(tab);
    select(customer);
    reg->button(tab, 0)->click();
  }
  // One request per tab. A stop here keeps the log comparison from reporting the same failure
  // again.
  ASSERT_EQ(handover.requests.size(), 4);
  // SLTR51 holds the method, the tab's index plus one. SLTR04 is 21 for the second tab and 20 for
  // the three others. The leading "+" marks a row that is not deleted.
  EXPECT_EQ(rowsAsPeerReads("SLTRANS.DBF", {"SLTR02", "SLTR03", "SLTR04", "SLTR51"}),
            QStringList({"+U12|12|20|1", "+U20|20|21|2", "+U31|31|20|3", "+U40|40|20|4"}));
}

TEST_F(MemberRegisterScreenTest, TheImportsAndJobsAreOfferedAndTheRefreshOnlyForAHostWithItsFields) {
  // Only the table is named, without its key and search fields. Hiding and showing again makes the
  // register take up host settings made after its first show.
  reg->HostTable = QStringLiteral("iLM.DBF");
  reg->hide();
  reg->show();
  for (const char* caption : {"&1. 계좌정보 엑셀을 붙여넣기", "&4. 보류회원 엑셀붙여넣기", "&7. 납부총액", "&8. 자료상태",
                              "&9. 계좌조회", "&b. 일괄해지"})
    EXPECT_TRUE(menuAction(reg->grid(0), s(caption))->isEnabled()) << caption;
  EXPECT_TRUE(reg->button(0, Qt::Key_F7)->isEnabled());
  // The refresh alone depends on those fields. Its menu item is disabled on the first tab and on
  // the last.
  EXPECT_FALSE(reg->refreshOffered());
  EXPECT_FALSE(menuAction(reg->grid(0), s("&6. 고객정보 일괄갱신"))->isEnabled());
  EXPECT_FALSE(menuAction(reg->grid(3), s("&6. 고객정보 일괄갱신"))->isEnabled());
}

TEST_F(MemberRegisterScreenTest, TheMemberImportInLayout3IsRefusedForTheJobSeekerTable) {
  ImportLayoutSettings layouts;
  layouts.cell = QStringLiteral("3");
  saveImportLayoutSettings(layouts);
  reg->HostTable = QStringLiteral("iLM.DBF");
  // Both fields are given here, unlike in the test above, so the refusal is not due to a host
  // without them.
  reg->HostKeyField = QStringLiteral("ILM01");
  reg->HostSearchField = QStringLiteral("SLM55");
  reg->hide();
  reg->show();
  const QStringList before = rowsAsPeerReads("SLCMS.DBF", "SLCMS01");
  ScriptedMessageBoxes boxes;
  menuAction(reg->grid(0), s("&1. 계좌정보 엑셀을 붙여넣기"))->trigger();
  // The one message is all that happens: no handler waits for a dialog here, as the import screen
  // must not open.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(s("3번째 엑셀포맷은 고객정보를 함께 등록합니다. 고객 테이블(iLM.DBF)")));
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", "SLCMS01"), before);
}

// The register's own export begins each row with its running number and
// masks the account: read in an import's cell order, its row "3" would put
// member 3 on hold, or rewrite member 3 with the customer number as its
// name. Every import of the register refuses such a sheet whole.
TEST_F(MemberRegisterScreenTest, ImportsRefuseTheRegistersOwnExport) {
  const QString sheet = root() + QStringLiteral("/export.xlsx");
  // The sheet is written by openpyxl in a separate Python process. A failure there stops the test
  // with the script's output instead of showing up later as an import error.
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\nsheet = book.create_sheet()\n"
                      "for row in [['순번', '고객번호', '고객명', '월납입액', '출금계좌번호'],\n"
                      "            ['3', '77', '김칠칠', 10000, '**3456789']]: sheet.append(row)\n"
                      "book.save(sys.argv[1])\n"),
       sheet});
  ASSERT_EQ(code, 0) << output.toStdString();
  reg->HostTable = QStringLiteral("iLM.DBF");
  reg->HostKeyField = QStringLiteral("ILM01");
  reg->HostSearchField = QStringLiteral("SLM55");
  const std::pair<const char*, const char*> imports[] = {{"&4. 보류회원 엑셀붙여넣기", "skip"},
                                                         {"&1. 계좌정보 엑셀을 붙여넣기", "over"}};
  for (const auto& [item, mode] : imports) {
    SCOPED_TRACE(item);
    // Read anew for each import, so a change made by the first would not be blamed on the second.
    const QStringList before = rowsAsPeerReads("SLCMS.DBF", {"SLCMS01", "SLCMS03", "SLCMS21", "SLCMS43"});
    ScriptedMessageBoxes boxes(true);
    onNextDialog([&, mode = QString::fromLatin1(mode)](QDialog& dialog) {
      // The cast is unchecked: the next dialog to open must be the import screen.
      auto& screen = static_cast<TFormExcel2DBF&>(dialog);
      // Set up from inside the outer handler, because the import screen opens its file picker
      // itself and the handler must be waiting by then.
      onNextDialog(
          [&](QDialog& picker) {
            if (auto* files = qobject_cast<QFileDialog*>(&picker)) files->selectFile(sheet);
            picker.accept();
          },
          &screen);
      // Reading the sheet takes time, and saving is possible only once the screen allows it. If
      // the wait runs out, nothing is saved and the message check below fails.
      if (QTest::qWaitFor([&] { return screen.saveEnabled(); })) screen.SaveWithMode(mode);
      dialog.close();
    });
    menuAction(reg->grid(0), s(item))->trigger();
    EXPECT_TRUE(memberRegisterScreenMessagesOf(boxes).contains(
        s("계좌관리에서 엑셀로 저장한 파일은 붙여넣을 수 없습니다.\r"
          "(칸의 순서가 붙여넣기 형식과 다르고, 계좌번호와 생년월일이 가려져 있습니다)")))
        << memberRegisterScreenMessagesOf(boxes).join(u'|').toStdString();
    EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", {"SLCMS01", "SLCMS03", "SLCMS21", "SLCMS43"}), before);
  }
}

TEST_F(MemberRegisterScreenTest, TheOnHoldImportRunsThroughTheImportScreenWithoutEmptyingTheTable) {
  const QString sheet = root() + QStringLiteral("/hold.xlsx");
  const auto [code, output] = runProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys, openpyxl\nbook = openpyxl.Workbook(write_only=True)\nsheet = book.create_sheet()\n"
                      "for row in [['관리번호'], ['3'], ['77']]: sheet.append(row)\nbook.save(sys.argv[1])\n"),
       sheet});
  ASSERT_EQ(code, 0) << output.toStdString();
  ScriptedMessageBoxes boxes(true);
  // Starts as true so that the check for false can pass only if the handler really ran.
  bool initOffered = true;
  QString title;
  onNextDialog([&](QDialog& dialog) {
    auto& screen = static_cast<TFormExcel2DBF&>(dialog);
    initOffered = screen.InitAllowed;
    title = screen.Title;
    // The screen asks for the sheet first.
    onNextDialog(
        [&](QDialog& picker) {
          if (auto* files = qobject_cast<QFileDialog*>(&picker)) files->selectFile(sheet);
          picker.accept();
        },
        &screen);
    if (QTest::qWaitFor([&] { return screen.saveEnabled(); })) screen.SaveWithMode(QStringLiteral("skip"));
    dialog.close();
  });
  menuAction(reg->grid(0), s("&4. 보류회원 엑셀붙여넣기"))->trigger();
  EXPECT_FALSE(initOffered);
  EXPECT_EQ(title, s("번째 엑셀포맷을 지원합니다."));
  ASSERT_FALSE(boxes.shown().isEmpty());
  // Two rows under the heading: customer 3 exists and is put on hold, 77 does not exist and is
  // counted as the one left out.
  EXPECT_EQ(boxes.shown().last().message, s("2 자료중에 1건이 누락되었습니다"));
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("3"), {QStringLiteral("SLCMS21")}), u"13");
}

TEST_F(MemberRegisterScreenTest, PaidTotalsAreRecomputedAndTheDuplicateCheckIsOpened) {
  // A payment of 700 by member 12, the amount the recomputed total must show.
  addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QStringLiteral("12"), 10)}, {"SLCMSP04", "11"}, {"SLCMSP05", "700"}});
  {
    ScriptedMessageBoxes boxes;
    menuAction(reg->grid(0), s("&7. 납부총액"))->trigger();  // answered No
    // Declining the question leaves the stored total as it was.
    EXPECT_FALSE(rowsWithNumbers("SLCMS.DBF", {"SLCMS01", "SLCMS16"}).contains(u"+12|700"));
    boxes.queueAnswers({true});
    menuAction(reg->grid(0), s("&7. 납부총액"))->trigger();
    // Index 1 is the second question, the one answered with yes.
    EXPECT_EQ(memberRegisterScreenMessagesOf(boxes).value(1), s("전체고객의 납부총액을 개인출금내역을 근거로 다시 계산합니다\r\r이 작업을 진행하겠습니까 ? "));
  }
  EXPECT_TRUE(rowsWithNumbers("SLCMS.DBF", {"SLCMS01", "SLCMS16"}).contains(u"+12|700"));
  // The tabs are locked during the job and must be usable again after it.
  EXPECT_TRUE(reg->tabs()->isEnabled());

  {
    // The recorder lives only in this block, so that the second call below finds no handler for
    // file links.
    OpenedFiles opened;
    menuAction(reg->grid(0), s("&8. 자료상태"))->trigger();
    ASSERT_EQ(opened.links.size(), 1);
    EXPECT_EQ(opened.links[0].toLocalFile(), home() + QStringLiteral("DOC/PNMISS.TXT"));
  }
  // Where the desktop opens no text file (the offscreen platform opens
  // none), the user is told where the list lies rather than nothing.
  ScriptedMessageBoxes boxes;
  menuAction(reg->grid(0), s("&8. 자료상태"))->trigger();
  EXPECT_EQ(memberRegisterScreenMessagesOf(boxes),
            QStringList{s("검사결과를 열 수 없습니다. 다음 파일에서 확인하세요\r\r") +
                        QDir::toNativeSeparators(home() + QStringLiteral("DOC/PNMISS.TXT"))});
}

TEST_F(MemberRegisterScreenTest, WhileABulkJobRunsTheOtherCommandsAreDisabled) {
  // A member holding a virtual account, and a service nobody listens at:
  // the cancel's channel reports the failure while the job runs.
  addMember(QStringLiteral("60"), {{"SLCMS51", "1"}, {"SLCMS61", "1"}, {"SLCMS91", "U60"}});
  QDir().mkpath(home() + QStringLiteral("LOG"));
  ini::writeValues(home() + QStringLiteral("LOG/SLUSER.INI"),
                   {{"NH", "CmsHost", "127.0.0.1"}, {"NH", "VirtPort", "1"}});
  QStringList duringJob;
  installMessageBoxAnswerer([&](MessageBoxKind kind, const QString& message) {
    // A message shown while the progress bar is visible comes from inside the running job, the
    // only moment at which the locked state can be seen. Other plain messages are kept as text,
    // and questions are just answered with yes so that the job starts.
    if (kind == MessageBoxKind::Ok && reg->progressBar()->isVisible()) {
      duringJob << QString::number(reg->tabs()->isEnabled()) + QString::number(reg->stopButton()->isVisible());
      // Esc stops the job, as "중지" does, and leaves the screen open.
      QTest::keyClick(reg.get(), Qt::Key_Escape);
      // Records the stop button's Tag, 1 once a stop is asked, and whether Esc left the screen
      // open.
      duringJob << QString::number(reg->stopButton()->property("Tag").toInt()) + QString::number(reg->isVisible());
    } else if (kind == MessageBoxKind::Ok)
      duringJob << message;
    return true;
  });
  menuAction(reg->grid(0), s("&b. 일괄해지"))->trigger();
  // The answerer refers to local variables of this test, so it must be removed before they go.
  installMessageBoxAnswerer({});
  // Two entries come from the single failure message during the job and one from the closing
  // message.
  ASSERT_EQ(duringJob.size(), 3);
  EXPECT_EQ(duringJob[0], u"01");  // tabs disabled, "중지" shown
  EXPECT_EQ(duringJob[1], u"11");  // stop asked, screen open
  EXPECT_EQ(duringJob[2], s("0명의 회원에 대하여 가상계좌가 해지되었습니다"));
  EXPECT_TRUE(reg->progressBar()->isHidden());
  EXPECT_TRUE(reg->stopButton()->isHidden());
  EXPECT_TRUE(reg->tabs()->isEnabled());
  // The cancel failed, so the member must still hold its virtual account.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("60"), {QStringLiteral("SLCMS61")}), u"1");
}

}  // namespace

#include "member_register_screen_test.moc"
