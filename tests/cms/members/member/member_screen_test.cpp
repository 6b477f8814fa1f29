// The member screen driven offscreen over fixture members, its virtual
// account against the stand-in of the bank network, the opener it reloads,
// and the account sheet printed to the text target against a golden file.
// Rows read through python3-dbf.
#include "cms/members/member/member_account_report.h"
#include "cms/members/member/member_opener.h"
#include "cms/members/member/member_screen.h"
#include "foundation/audit/audit_log.h"
#include "foundation/journal/document_marks.h"
#include "foundation/widgets/message_boxes.h"
#include "platform/secret/secret_store.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"
#include "tests/support/scripted_report_jobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace virtual_service;

namespace {

// The source folder of this test, where the golden file is kept; the trailing slash lets a
// relative name follow directly.
const QString kMemberScreenHere = QStringLiteral(PLACEON_SOURCE_DIR "/tests/cms/members/member/");

// Gives the texts in the order the boxes appeared, to be compared as a list or joined into a
// failure message.
QStringList memberScreenMessagesOf(const ScriptedMessageBoxes& boxes) {
  QStringList texts;
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown()) texts.append(shown.message);
  return texts;
}

// An opener that counts its reloads.
class RecordingOpener : public QWidget, public MemberScreenOpener {
 public:
  // The class is a widget, as OpenerForm requires, and also the interface through which the screen
  // asks for the reload. Here the call is just counted.
  void reloadAfterMemberSave() override { ++reloads; }
  int reloads = 0;
};

// Each test drives one screen by its keys, F3 to edit, F12 to save and Esc to leave, with message
// boxes answered from a script. The bank side comes from the base fixture.
class MemberScreenTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    // The address points at a socket that does not exist, so the test cannot reach the desktop
    // session's bus. It is set before the secret store is first used.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    setNh({{"UserID", QStringLiteral("OFFICE7")}});
    SecretStore(home() + QStringLiteral("LOG")).setValue(QStringLiteral("CmsPassword"), QStringLiteral("pw123"));
    // The bank table has a single bank, code 11. Any other code, such as the 99 used further down,
    // is therefore unknown to the virtual account.
    dbf::Table::create(dataPath("SLCMSBK.DBF"), {{QStringLiteral("CMSBK01"), 'C', 2, 0}, {QStringLiteral("CMSBK02"), 'C', 20, 0},
                                                 {QStringLiteral("CMSBK11"), 'C', 1, 0}, {QStringLiteral("CMSBK12"), 'C', 1, 0}});
    addRow("SLCMSBK.DBF", {{"CMSBK01", QStringLiteral("11")}, {"CMSBK02", QStringLiteral("농협")}, {"CMSBK12", QStringLiteral("1")}});
  }

  // Opens the member of customer as a caller does.
  TFormSLCashData& open(const QString& customer, QWidget* opener = nullptr) {
    // Replaces the screen of an earlier call, so a reference or field pointer taken from that one
    // must not be used afterwards.
    screen = std::make_unique<TFormSLCashData>();
    screen->OpenerForm = opener;
    // The id here is U plus the customer number, so 101 is stored with U101.
    screen->UniqueId = QStringLiteral("U") + customer;
    screen->CustomerNo = customer;
    screen->MemberName = QStringLiteral("홍길동");
    screen->CustomerInfo = QStringLiteral("길동상사");
    screen->Mobile = QStringLiteral("010-1234-5678");
    screen->show();
    // The member is loaded from the properties set above, so they must all be in place before this
    // call.
    screen->ShowMember();
    return *screen;
  }

  void type(const char* field, const QString& text) {
    QLineEdit* edit = screen->field(field);
    // setText also works on a read-only field, so without this check a test could type where a
    // user cannot.
    EXPECT_FALSE(edit->isReadOnly()) << field;
    // Setting the text does not emit editingFinished, so no picture is applied. A test that wants
    // one has to emit the signal itself.
    edit->setText(text);
  }

  // The key goes to the window itself and not to a field, which is how the screen's function keys
  // are reached.
  void press(int key) { QTest::keyClick(screen.get(), Qt::Key(key)); }

  std::unique_ptr<TFormSLCashData> screen;
  ScriptedMessageBoxes boxes;
};

TEST_F(MemberScreenTest, ANewMemberIsSavedWithAPayerNumberAndAStateByItsAccount) {
  // With 41 the highest payer number in the table, the two members saved below get 42 and 43.
  addMember(QStringLiteral("900"), {{"SLCMS02", QStringLiteral("00000000041")}, {"SLCMS21", QStringLiteral("11")}});
  const QStringList fields{QStringLiteral("SLCMS02"), QStringLiteral("SLCMS21"), QStringLiteral("SLCMS91"),
                           QStringLiteral("SLCMS42"), QStringLiteral("SLCMS31"), QStringLiteral("SLCMS53")};

  open(QStringLiteral("101"));
  EXPECT_EQ(screen->collectionGroup()->title(), u" 수납정보(홍길동)");
  // Until F3 is pressed, the screen only shows the member.
  EXPECT_TRUE(screen->field("xEditCMS11")->isReadOnly());
  press(Qt::Key_F3);
  // If the screen did not enter edit mode, the typing below would mean nothing, so the test stops
  // here.
  ASSERT_TRUE(screen->editing());
  type("xEditCMS42", QStringLiteral("11 농협"));
  type("xEditCMS43", QStringLiteral("123-45-678"));
  type("xEditCMS44", QStringLiteral("홍길동"));
  type("xEditCMS45", QStringLiteral("800101"));
  press(Qt::Key_F12);
  EXPECT_FALSE(screen->editing());
  // The start month was not typed. It is the month after today, as the screen works from the
  // current date, so the expected text is computed and not fixed.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("101"), fields),
            QStringLiteral("00000000042|N1|U101|11 농협|") + QDate::currentDate().addMonths(1).toString(u"yyyy.MM") +
                QStringLiteral("|010-1234-5678"));
  // The number given by the save appears on the same screen without opening the member again, and
  // the state N1 is shown in words.
  EXPECT_EQ(screen->field("xEditCMS02")->text(), u"00000000042");
  EXPECT_EQ(screen->field("xEditCMS21")->text(), u"신규예정");

  // Only the account number is typed, so the member gets its payer number but stays at state 00.
  open(QStringLiteral("102"));
  press(Qt::Key_F3);
  type("xEditCMS43", QStringLiteral("123"));
  press(Qt::Key_F12);
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("102"), {QStringLiteral("SLCMS02"), QStringLiteral("SLCMS21")}),
            u"00000000043|00");
  // Neither save may have raised a box. The texts are printed if one did.
  EXPECT_TRUE(boxes.shown().isEmpty()) << memberScreenMessagesOf(boxes).join(u'\n').toStdString();
}

TEST_F(MemberScreenTest, AnApprovedAccountChangedIsPlannedAndARemarkAloneIsNot) {
  // Both members start from the same approved row, so the one field edited is all that can make
  // their states differ.
  const QList<std::pair<const char*, QString>> approved{
      {"SLCMS02", QStringLiteral("00000000007")}, {"SLCMS21", QStringLiteral("11")}, {"SLCMS51", QStringLiteral("1")},
      {"SLCMS42", QStringLiteral("11 농협")},     {"SLCMS43", QStringLiteral("123-45-678")},
      {"SLCMS44", QStringLiteral("홍길동")},      {"SLCMS45", QStringLiteral("800101")}};
  addMember(QStringLiteral("201"), approved);
  addMember(QStringLiteral("202"), approved);
  const QStringList fields{QStringLiteral("SLCMS21"), QStringLiteral("SLCMS43"), QStringLiteral("SLCMS12")};

  open(QStringLiteral("201"));
  EXPECT_EQ(screen->field("xEditCMS21")->text(), u"승인완료");
  press(Qt::Key_F3);
  type("xEditCMS43", QStringLiteral("999-99-999"));
  press(Qt::Key_F12);
  // The new account number turns 11 into U1; the last field, the remark, stays empty.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("201"), fields), u"U1|999-99-999|");

  open(QStringLiteral("202"));
  press(Qt::Key_F3);
  type("xEditCMS12", QStringLiteral("메모"));
  press(Qt::Key_F12);
  // With just the remark changed the approval stands and the account is as it was.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("202"), fields), u"11|123-45-678|메모");
}

// The member screen's save (F12) of a payment field, while a money request
// carries the member: refused naming the request, the member as it was.
TEST_F(MemberScreenTest, ASaveOfAPaymentFieldIsRefusedWhileARequestCarriesTheMember) {
  addMember(QStringLiteral("301"), {{"SLCMS02", QStringLiteral("00000000007")}, {"SLCMS21", QStringLiteral("11")},
                                    {"SLCMS51", QStringLiteral("1")}, {"SLCMS43", QStringLiteral("123-45-678")}});
  const QStringList fields{QStringLiteral("SLCMS21"), QStringLiteral("SLCMS43")};
  open(QStringLiteral("301"));
  press(Qt::Key_F3);
  // The mark is put on after the screen has loaded the member and begun editing, so the refusal
  // has to come from a look at the stored row at save time.
  ASSERT_EQ(swapDocumentMark(dataFolder(), memberDocument(QStringLiteral("301")), QString(), QStringLiteral("#AB12")),
            MarkSwap::Done);
  type("xEditCMS43", QStringLiteral("999-99-999"));
  press(Qt::Key_F12);
  // The message must carry the mark itself, so that the user can tell which request is in the way.
  EXPECT_TRUE(memberScreenMessagesOf(boxes).join(u'\n').contains(QStringLiteral("진행 중인 요청(#AB12)")))
      << memberScreenMessagesOf(boxes).join(u'\n').toStdString();
  // Both the account and the state are unchanged; a refused save must not leave the state at U1.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("301"), fields), u"11|123-45-678");
}

TEST_F(MemberScreenTest, APendingRequestLocksTheAmountAndTheAccount) {
  // N2 is a request still pending, and SLCMS61 at 1 is a virtual account already issued. Each
  // locks a part of the screen.
  addMember(QStringLiteral("301"), {{"SLCMS21", QStringLiteral("N2")}, {"SLCMS61", QStringLiteral("1")}});
  open(QStringLiteral("301"));
  press(Qt::Key_F3);
  // The monthly amount, the bank account and the virtual account's bank and holder are all closed,
  // even in edit mode.
  for (const char* locked : {"xEditCMS07", "xEditCMS42", "xEditCMS43", "xEditCMS44", "xEditCMS45", "xEditCMS63",
                             "xEditCMS65", "xEditCMS02", "xEditCMS16", "xEditCMS64"})
    EXPECT_TRUE(screen->field(locked)->isReadOnly()) << locked;
  // The contract date, the remark and the card number take no part in the pending request and stay
  // open.
  for (const char* open : {"xEditCMS11", "xEditCMS12", "xEditCMS73"})
    EXPECT_FALSE(screen->field(open)->isReadOnly()) << open;
  // With an account issued, the same check box now offers to cancel it.
  EXPECT_EQ(screen->virtualBox()->text(), u"계좌해지");

  // Esc drops the typing.
  screen->field("xEditCMS12")->setText(QStringLiteral("버림"));
  // The first Esc ends the edit and puts the stored values back, here an empty remark. The window
  // stays open; a second Esc would close it.
  press(Qt::Key_Escape);
  EXPECT_FALSE(screen->editing());
  EXPECT_TRUE(screen->field("xEditCMS12")->text().isEmpty());
  EXPECT_TRUE(screen->field("xEditCMS11")->isReadOnly());
}

TEST_F(MemberScreenTest, AMethodChangeOfAnApprovedMemberIsRefused) {
  addMember(QStringLiteral("401"), {{"SLCMS21", QStringLiteral("11")}, {"SLCMS51", QStringLiteral("1")}});
  open(QStringLiteral("401"));
  press(Qt::Key_F3);
  screen->methodBox()->setCurrentIndex(1);
  // Setting the index from code does not emit activated, which Qt sends when a user picks an
  // entry, so it is sent by hand to start the check.
  emit screen->methodBox()->activated(1);
  EXPECT_EQ(memberScreenMessagesOf(boxes), QStringList{QStringLiteral("자동이체를 해지하고 나서 수납방식 변경이 가능합니다")});
  // After the refusal the box goes back to the stored method; otherwise a later save would still
  // carry the refused one.
  EXPECT_EQ(screen->methodBox()->currentIndex(), 0);
}

TEST_F(MemberScreenTest, AnUnknownVirtualBankIsRefusedWithoutACall) {
  open(QStringLiteral("501"));
  press(Qt::Key_F3);
  // Code 99 is not in the bank table made by SetUp.
  type("xEditCMS63", QStringLiteral("99 기타"));
  screen->virtualBox()->setChecked(true);
  // F12 does two things here: it saves the member and, because the box is checked, tries to issue
  // the virtual account.
  press(Qt::Key_F12);
  EXPECT_EQ(screen->virtualMessage()->text(), u"등록되지 않은 은행코드입니다");
  EXPECT_TRUE(messages.isEmpty());  // the channel was never opened
  // The lone bar is a row with both fields blank, where a missing row would read as an empty
  // string. So the member was saved though the account was refused.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("501"), {QStringLiteral("SLCMS61"), QStringLiteral("SLCMS64")}), u"|");
}

TEST_F(MemberScreenTest, IssueThenACancelAnsweredAlreadyCancelledMarkTheAccount) {
  const QStringList fields{QStringLiteral("SLCMS61"), QStringLiteral("SLCMS63"), QStringLiteral("SLCMS64"),
                           QStringLiteral("SLCMS65")};
  // The peer's part for one issue: the accepted opening, a line with the account number, then the
  // line that ends the list.
  QJsonArray issue = accepted();
  issue.append(send(accountLine(QStringLiteral("11"), QStringLiteral("홍길동"), QStringLiteral("79012345678901"))));
  issue.append(send(endLine()));
  // The peer has to be up before F12, because the save is what opens the connection.
  startPeer(script({issue}));
  open(QStringLiteral("601"));
  press(Qt::Key_F3);
  type("xEditCMS63", QStringLiteral("11 농협"));
  screen->virtualBox()->setChecked(true);
  press(Qt::Key_F12);
  EXPECT_EQ(screen->virtualMessage()->text(), u"");
  // The fourteen digits received are stored grouped by 3, 3 and 8: 79012345678901 becomes
  // 790-123-45678901. SLCMS61 goes to 1, and the holder is the default from the member's name.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("601"), fields), u"1|11 농협|790-123-45678901|홍길동");
  EXPECT_EQ(screen->virtualBox()->text(), u"계좌해지");

  // This time the peer accepts the start and then refuses the request with MD08, the account being
  // cancelled already.
  startPeer(script({{recv(), send(startAccepted()), recv(),
                     send(requestRefused(QStringLiteral("MD08"), QStringLiteral("이미 해지")))}}));
  press(Qt::Key_F3);
  // The box means cancel now, since the account is marked as issued.
  screen->virtualBox()->setChecked(true);
  press(Qt::Key_F12);
  // The refusal is taken as a finished cancel, as the bank no longer has the account. SLCMS61 goes
  // to 2, and bank, number and holder stay on record.
  EXPECT_EQ(screen->virtualMessage()->text(), u"임의로 해지하였습니다");
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("601"), fields), u"2|11 농협|790-123-45678901|홍길동");
  // One event for each step: 21 for the issue and 22 for the cancel.
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", QStringList{"SLCMSP01", "SLCMSP04"}), QStringList({"+601|21", "+601|22"}));
  // Both events listed on the first tab.
  EXPECT_EQ(screen->grid(0)->rowCount(), 3);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// Typed dates, months and card numbers take their pictures as they are
// left; what still does not fit is refused on save, the screen staying in
// edit mode with nothing written.
TEST_F(MemberScreenTest, FieldsTakeTheirPicturesAndASaveRefusesWhatDoesNotFit) {
  open(QStringLiteral("701"));
  press(Qt::Key_F3);
  // Fills a field and then emits the signal that leaving it would send, returning the text after
  // the picture has been applied.
  const auto leave = [this](const char* name, const QString& text) {
    type(name, text);
    emit screen->field(name)->editingFinished();
    return screen->field(name)->text();
  };
  EXPECT_EQ(leave("xEditCMS11", QStringLiteral("20241201")), u"2024.12.01");
  EXPECT_EQ(leave("xEditCMS31", QStringLiteral("202512")), u"2025.12");
  EXPECT_EQ(leave("xEditCMS74", QStringLiteral("202812")), u"2028.12");
  EXPECT_EQ(leave("xEditCMS73", QStringLiteral("1234567812345678")), u"1234-5678-1234-5678");
  // This amount is over the limit of 9,999,999. It is the one value on the screen that does not
  // fit, so the refusal must be about it.
  type("xEditCMS07", QStringLiteral("12,345,678"));
  press(Qt::Key_F12);
  // Exactly one box is required before the first one is read by index.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.contains(u"9,999,999")) << boxes.shown()[0].message.toStdString();
  EXPECT_TRUE(screen->editing());
  // The refused save must not leave a row behind, not even one with the fields that were valid.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("701"), {QStringLiteral("SLCMS01")}), u"");

  // Correcting the amount is enough: the screen stayed in edit mode, so the dates and card number
  // typed earlier are still there and are saved with it.
  type("xEditCMS07", QStringLiteral("9,999,999"));
  press(Qt::Key_F12);
  EXPECT_FALSE(screen->editing());
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("701"), {QStringLiteral("SLCMS11"), QStringLiteral("SLCMS31"),
                                                      QStringLiteral("SLCMS74"), QStringLiteral("SLCMS73")}),
            u"2024.12.01|2025.12|2028.12|1234-5678-1234-5678");
  // The commas are for the screen. The file holds the bare number, and the field shows it with
  // commas again after the save.
  EXPECT_EQ(rowsWithNumbers("SLCMS.DBF", {QStringLiteral("SLCMS01"), QStringLiteral("SLCMS07")}),
            QStringList{QStringLiteral("+701|9999999")});
  EXPECT_EQ(screen->field("xEditCMS07")->text(), u"9,999,999");
}

// A member opened from the job-seeker screen is handed no unique id: it
// gets its own, and the screen's notices and requests use it.
TEST_F(MemberScreenTest, AMemberHandedNoUniqueIdIsSavedWithItsOwn) {
  // Built by hand because open() fills in a unique id, and this test needs it left empty.
  screen = std::make_unique<TFormSLCashData>();
  screen->CustomerNo = QStringLiteral("702");
  screen->MemberName = QStringLiteral("구직자");
  screen->show();
  screen->ShowMember();
  press(Qt::Key_F3);
  press(Qt::Key_F12);
  // With nothing typed, the save makes a row whose id is CMS plus the customer number.
  EXPECT_EQ(memberAsPeerReads(QStringLiteral("702"), {QStringLiteral("SLCMS91")}), u"CMS702");
}

// An account check whose connection fails shows the channel's message
// alone, no empty box after it.
TEST_F(MemberScreenTest, AnAccountCheckWithoutAConnectionShowsNoEmptyBox) {
  // The member has a bank and an account number on record, so the check has something to ask the
  // bank about.
  addMember(QStringLiteral("703"), {{"SLCMS91", QStringLiteral("U703")}, {"SLCMS61", QStringLiteral("1")},
                                    {"SLCMS63", QStringLiteral("11 농협")}, {"SLCMS64", QStringLiteral("790-123-4")}});
  // Port 1 on the local host is expected to have no listener, so the connection fails and the
  // channel has to report it.
  setNh({{"CmsHost", QStringLiteral("127.0.0.1")}, {"VirtPort", QStringLiteral("1")}});
  open(QStringLiteral("703"));
  screen->CheckVirtAccount();
  // A box with blank text would be the failure shown a second time without its reason.
  for (const ScriptedMessageBoxes::Shown& shown : boxes.shown()) EXPECT_FALSE(shown.message.trimmed().isEmpty());
}

TEST_F(MemberScreenTest, TheOpenerIsReloadedAfterASaveOnly) {
  RecordingOpener opener;
  opener.show();
  open(QStringLiteral("701"), &opener);
  press(Qt::Key_F3);
  // No save has happened when the screen closes, so the opener's list has nothing new to load.
  press(Qt::Key_Escape);  // cancel the edit
  press(Qt::Key_Escape);  // close
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(opener.reloads, 0);

  open(QStringLiteral("701"), &opener);
  press(Qt::Key_F3);
  press(Qt::Key_F12);
  // The count is taken after closing, because the reload belongs to the close and not to F12. The
  // last part below depends on that.
  screen->close();
  EXPECT_EQ(opener.reloads, 1);

  // An opener that has closed is left alone.
  open(QStringLiteral("701"), &opener);
  press(Qt::Key_F3);
  press(Qt::Key_F12);
  // The opener is hidden after the save but before the close. The count staying at 1 shows that
  // its visibility is looked at when the screen closes.
  opener.hide();
  screen->close();
  EXPECT_EQ(opener.reloads, 1);
}

TEST_F(MemberScreenTest, DeletingTheSelectedEventAsksByItsNumberAndRefills) {
  // The deletion is recorded in the event log, so that table must exist before the row is deleted.
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  for (const char* month : {"2024.01", "2024.02"})
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QStringLiteral("951"), 10)}, {"SLCMSP07", QString::fromLatin1(month)},
                          {"SLCMSP04", QStringLiteral("11")}, {"SLCMSP05", QStringLiteral("100")}});
  open(QStringLiteral("951"));
  QTableWidget* grid = screen->grid(0);
  ASSERT_EQ(grid->rowCount(), 3);  // two events and the footer
  EXPECT_EQ(grid->item(2, 0)->text(), u"합계");
  grid->selectRow(0);
  // The answers are used in order: the first question gets a no and the second a yes.
  boxes.queueAnswers({false, true});
  screen->DeleteHistoryRow();  // refused
  screen->DeleteHistoryRow();
  // Both questions name row 1, because the refused deletion left the grid and its selection as
  // they were.
  EXPECT_EQ(memberScreenMessagesOf(boxes), QStringList({QStringLiteral("확실히 삭제하겠습니까 ? (   1)"),
                                            QStringLiteral("확실히 삭제하겠습니까 ? (   1)")}));
  // The minus sign is a row marked as deleted, which stays in the file as dBase tables do it. The
  // other month is untouched.
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", "SLCMSP07"), QStringList({"-2024.01", "+2024.02"}));
  // There is a single log entry, so the refused attempt was not recorded.
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT05"}), QStringList({"+CMS|951"}));
  // The grid has been filled again: the remaining event and the footer.
  EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(MemberScreenTest, TheAccountSheetMasksNumbersAndPrintsCompletedEventsOnly) {
  ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/sys")));
  // The report reads its page form from the sys folder of the data folder, so the form from the
  // source tree is copied there first.
  ASSERT_TRUE(QFile::copy(QStringLiteral(PLACEON_SOURCE_DIR "/sys/SLPRT#61.txt"), dataFolder() + QStringLiteral("/sys/SLPRT#61.txt")));
  // The account number, card number and birth date are filled so that the sheet has something to
  // mask.
  addMember(QStringLiteral("801"), {{"SLCMS02", QStringLiteral("00000000009")}, {"SLCMS03", QStringLiteral("홍길동")},
                                    {"SLCMS51", QStringLiteral("3")}, {"SLCMS07", QStringLiteral("30000")},
                                    {"SLCMS16", QStringLiteral("60000")}, {"SLCMS43", QStringLiteral("123-45-678")},
                                    {"SLCMS72", QStringLiteral("홍카드")}, {"SLCMS73", QStringLiteral("1234-5678-9012-3456")},
                                    {"SLCMS74", QStringLiteral("2027.12")}, {"SLCMS75", QStringLiteral("800101")}});
  // Adds a card event for customer 801, dated the tenth of its month. The customer number is
  // padded to ten places, the way this table keeps it.
  const auto event = [](const char* month, const char* code, const char* amount) {
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QStringLiteral("801"), 10)}, {"SLCMSP07", QString::fromLatin1(month)},
                          {"SLCMSP51", QStringLiteral("3")}, {"SLCMSP04", QString::fromLatin1(code)},
                          {"SLCMSP05", QString::fromLatin1(amount)}, {"SLCMSP03", QString::fromLatin1(month) + QStringLiteral(".10")}});
  };
  // February goes in before January, so the order of the rows in the file differs from the order
  // of the months.
  event("2024.02", "11", "30000");
  event("2024.01", "11", "30000");
  // This event and the next carry codes other than 11, which gives CompletedOnly something to sort
  // out.
  event("2024.03", "15", "30000");
  event("2024.04", "12", "30000");
  // Remark, bank and depositor as wide as their fields: cut to their
  // columns, the line keeps to the page's 110 bytes.
  addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QStringLiteral("801"), 10)}, {"SLCMSP07", QStringLiteral("2024.05")},
                        {"SLCMSP51", QStringLiteral("1")}, {"SLCMSP04", QStringLiteral("11")},
                        {"SLCMSP05", QStringLiteral("12345678")}, {"SLCMSP03", QStringLiteral("2024.05.10")},
                        {"SLCMSP06", QStringLiteral("가나다라마바사아자차카타파하가나다라마바")},
                        {"SLCMSP11", QStringLiteral("03 기업은행기업은행기업은행")},
                        {"SLCMSP13", QStringLiteral("최지영최지영최지영최지")}});
  // An event of another customer, which must not get onto the sheet for 801.
  addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QStringLiteral("802"), 10)}, {"SLCMSP04", QStringLiteral("11")}});

  ScriptedReportJobs jobs;
  ReportJobChoice job{QStringLiteral("TXT")};
  job.textFileName = root() + QStringLiteral("/printed.txt");
  // The job is queued with its file name already set. Print takes the choice from here in place of
  // asking the user.
  jobs.queue(job);
  TSLPrt61 report;
  report.CustomerNo = QStringLiteral("801");
  report.CompletedOnly = true;
  // The date is fixed so that the printed page matches the golden file on any day.
  report.Today = QDate(2024, 5, 31);
  EXPECT_TRUE(report.Print());
  const QByteArray printed = bytesOf(job.textFileName);
  // The files are compared byte by byte, so spacing and encoding count as well as the words. The
  // text is decoded from CP949 just to make a failure readable.
  EXPECT_EQ(printed, bytesOf(kMemberScreenHere + QStringLiteral("golden/account_sheet.txt")))
      << cp949::decode(printed).toStdString();
  const QList<QByteArray> lines = printed.split('\n');
  for (qsizetype i = 14; i < lines.size(); ++i)  // the history, under the header
    EXPECT_LE(lines[i].trimmed().size(), 110) << i << ": " << cp949::decode(lines[i]).toStdString();
}

}  // namespace
