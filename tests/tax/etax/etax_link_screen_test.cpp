// The e-tax link screen driven offscreen against the stand-in service: the
// send from page 1 and its stop at a fault, the state check on closing, the
// membership, the balance, the service's pages, and the book's link cancel
// through the receivers both programs install.
#include "tax/etax/etax_link_screen.h"

#include "foundation/journal/document_marks.h"

#include "foundation/audit/audit_log.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/secret/secret_store.h"
#include "tax/etax/etax_account.h"
#include "tax/etax/etax_link_wiring.h"
#include "tax/invoices/tax_book_screen.h"
#include "tests/support/documents_sent_to.h"
#include "tests/support/sent_codes.h"
#include "tests/support/next_dialog.h"
#include "tests/support/url_catcher.h"
#include "tests/tax/etax/etax_fixture.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The dotted form is the one the screens write into SLTAX27, so expected rows can be built from
// it.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")); }

// What the member page's send does: its button, whether the office is a
// member already (MODE=OK), the service's answers, the requests it makes and
// its closing message.
struct MemberSend {
  // The name the screen's button() looks up, for both the click and the check that it is enabled.
  const char* button;
  bool member;
  QByteArray answers;
  QStringList operations;
  const char16_t* done;
};

class EtaxLinkScreenTest : public EtaxFolderTest {
 protected:
  // A member of the fixture so that it can use the screen and the message boxes; the sign-up test
  // and the member update test both run it.
  void namesAnotherPcsChangeAndSendsNoUnsetValue(const MemberSend& c);

  // The screen goes before the base class cleans up, because closing it still saves options and
  // may ask the service for states. Without the reset it would live on until the fixture itself is
  // destroyed.
  void TearDown() override {
    if (screen) screen->close();
    screen.reset();
    EtaxFolderTest::TearDown();
  }

  static void addTarget(const char* number, const char* state, const char* key = "", const char* kind = "영수",
                        const char* businessNo = "211-86-12345") {
    // The defaults make a document fit to be sent: a receipt for a buyer with a business number
    // and no key yet. A test changes one argument to get the odd case it needs. Kind and state are
    // Korean and so are read as UTF-8; the other arguments are plain ASCII.
    addDocument(QString::fromLatin1(number), {{"SLTAX02", QStringLiteral("2024.03.05")},
                                              {"SLTAX04", QString::fromLatin1(businessNo)},
                                              {"SLTAX05", QStringLiteral("한빛상사")},
                                              {"SLTAX21", QString::fromUtf8(kind)},
                                              {"SLTAX29", QString::fromUtf8(state)},
                                              {"SLTAX28", QString::fromLatin1(key)},
                                              {"SLTAX99", QStringLiteral("1234")}});
    addLine(QString::fromLatin1(number), {QStringLiteral("1"), 10000, false, 1000, 1, 10000});
  }

  void showScreen(const TaxBookSelection& selection = {}) {
    screen = std::make_unique<TFormSLTaxBaro>();
    // The callback goes in before the screen is shown, so no refresh is missed. It holds the
    // fixture's address, which is sound because TearDown destroys the screen while the counters
    // still exist.
    screen->setBookRefresh([this](bool focusBook) {
      ++bookRefreshes;
      bookFocuses += focusBook ? 1 : 0;
    });
    screen->showFor(TSGSet(), selection);
    // Key presses sent by a test need a window that is really up, so this waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  }

  QString labelText(const char* name) const { return screen->label(QString::fromLatin1(name))->text(); }
  void click(const char* name) { screen->button(QString::fromLatin1(name))->click(); }
  // Saves the window's picture as PLACEON_SCREENSHOT + suffix when that is set.
  void screenshot(const char* suffix) {
    // With the variable unset, as in a plain run, no picture is taken and no file written.
    const QString path = qEnvironmentVariable("PLACEON_SCREENSHOT");
    if (!path.isEmpty()) {
      EXPECT_TRUE(screen->grab().save(path + QString::fromLatin1(suffix)));
    }
  }
  // The newest box since the test began, or empty text when there was none. A command that shows
  // no box leaves the previous message here, so tests that expect silence check the requests or
  // the box count instead.
  QString lastMessage() const { return boxes.shown().isEmpty() ? QString() : boxes.shown().last().message; }
  // Reads the settings file itself and not the screen, so it shows what was really saved. A key
  // that is not there gives empty text.
  static QString etax(const char* key) {
    return ini::readValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QString::fromLatin1(key), QString());
  }

  // Takes the place of the real message boxes: it records each one and gives the answers a test
  // has queued, so no box waits for a user.
  ScriptedMessageBoxes boxes;
  std::unique_ptr<TFormSLTaxBaro> screen;
  int bookRefreshes = 0;
  int bookFocuses = 0;  // refreshes that hand the keyboard to the book
};

// The first state, 1000, answers the lookup before the update of document 2. The two 3014 answers
// go to the check with F8.
TEST_F(EtaxLinkScreenTest, SendsTheTargetsWithF5AndPollsTheirStatesOnClosing) {
  // The update's key is looked up first (held, not issued: sent), then
  // both registered rows are polled on closing.
  startService(R"({"RegistTaxInvoice": ["1", "-11"],
                   "CheckMgtNumIsExists": {"by": "MgtKey", "answers": {"pn240301000000000": "1"}},
                   "GetTaxInvoiceState": [{"fields": {"BarobillState": "1000"}},
                                          {"fields": {"BarobillState": "3014"}},
                                          {"fields": {"BarobillState": "3014"}}]})",
               {{QStringLiteral("MODE"), QStringLiteral("OK")}});
  addTarget("0000000001", "연동예정");
  addTarget("0000000002", "수정예정", "pn240301000000000");
  addTarget("0000000003", "연동예정");
  addTarget("0000000004", "발행완료", "pn240201000000000");
  showScreen({QStringLiteral("1234"), 4, QString(), 0});
  // Of the four documents the last is already issued, so it is no target and three are listed.
  EXPECT_EQ(labelText("LabelCount"), QStringLiteral("3"));
  EXPECT_EQ(screen->grid()->model()->rowCount(), 3);
  screenshot("-etax-send.png");

  QTest::keyClick(screen.get(), Qt::Key_F5);
  // Document 1 was registered and document 2 updated, which makes two done; document 3 got -11 and
  // is the one failure.
  EXPECT_EQ(labelText("LabelCaption"), QStringLiteral("전송결과: 완료(2), 실패(1)"));
  // The send's message says what became of each document.
  const QStringList keys = rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX28")});
  // The rows read back start with a plus sign, which mid(1) cuts off to leave the bare key.
  EXPECT_EQ(lastMessage(), "0000000001: 연동완료 " + keys[0].mid(1) + "\r0000000002: 연동완료 " + keys[1].mid(1) +
                               "\r0000000003: ERR-11");
  EXPECT_EQ(screen->grid()->model()->rowCount(), 1);  // the refused row stays a target

  // "발행안함" takes the refused row out of the list, but not while a
  // request carries it.
  screen->grid()->setCurrentIndex(screen->grid()->model()->index(0, 0));
  // The swap names the old mark as well as the new one: from empty to #AB12. With that mark on it,
  // the row counts as carried by a running request.
  ASSERT_EQ(swapDocumentMark(dataFolder(), QStringLiteral("SLTAX|0000000003"), QString(), QStringLiteral("#AB12")),
            MarkSwap::Done);
  screen->markCurrentNotToIssue();
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("진행 중인 요청(#AB12)"))) << lastMessage().toStdString();
  // The refusal has to leave the list as it was, not only show the message.
  EXPECT_EQ(labelText("LabelCount"), QStringLiteral("1"));
  // Taking the mark off again frees the row, so the same command now succeeds.
  ASSERT_EQ(swapDocumentMark(dataFolder(), QStringLiteral("SLTAX|0000000003"), QStringLiteral("#AB12"), QString()),
            MarkSwap::Done);
  screen->markCurrentNotToIssue();
  EXPECT_EQ(labelText("LabelCount"), QStringLiteral("0"));

  // F8 checks the states now: both registered rows are issued.
  QTest::keyClick(screen.get(), Qt::Key_F8);
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX01"), QStringLiteral("SLTAX29")}).mid(0, 2),
            (QStringList{QStringLiteral("+0000000001|발행완료"), QStringLiteral("+0000000002|발행완료")}));

  // Ticked just before closing, so the Y read back below shows that closing saves the options.
  screen->option(QStringLiteral("ETC1"))->setChecked(true);
  screen->close();
  // The refused document keeps its error text beside the new state. The fourth row's SLTAX27 stays
  // empty, since neither the send nor the state check touched it.
  EXPECT_EQ(withoutSentCodes(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX01"), QStringLiteral("SLTAX29"),
                                                            QStringLiteral("SLTAX27")})),
            (QStringList{"+0000000001|발행완료|" + today() + "발행완료", "+0000000002|발행완료|" + today() + "발행완료",
                         QStringLiteral("+0000000003|발행안함|ERR-11"),
                         QStringLiteral("+0000000004|발행완료|")}));
  // One lookup before the update and two for F8 make three. Closing adds none, because both rows
  // were already issued by then.
  EXPECT_EQ(operations().count(QStringLiteral("GetTaxInvoiceState")), 3);
  EXPECT_EQ(etax("ETC1"), QStringLiteral("Y"));
  // The options left as shown are read as their boxes showed them.
  const EtaxSettings options = readEtaxSettings(dataFolder(), perPcSettingsFolder());
  EXPECT_EQ(options.ETC2, QStringLiteral("N"));
  EXPECT_EQ(options.FILE, QStringLiteral("N"));
  // The number of refreshes along the way is left open; only the hand-over of the keyboard is
  // counted exactly, as a stray one would pull the user out of this screen.
  EXPECT_GE(bookRefreshes, 1);
  EXPECT_EQ(bookFocuses, 1);  // on closing only, not on the state check before it
}

// A document the service held under its stored key is named after the
// send; statements only and buyers without a business number are listed
// apart with their reasons; amounts show with their separators.
TEST_F(EtaxLinkScreenTest, TheSendNamesWhatTheServiceHeldAndListsWhatItSetsAside) {
  // State 1000 means the service holds the document as a draft, which is enough to stop a second
  // registration.
  startService(R"({"GetTaxInvoiceState": {"fields": {"BarobillState": "1000"}}})");
  // Carries a key although its state still says it is to be sent, as after a send whose answer was
  // lost. The send has to ask about that key first.
  addTarget("0000000001", "연동예정", "pn241214101010123");
  addTarget("0000000002", "연동예정", "", "제외");
  // Blanks and hyphens alone are an empty business number as the input mask leaves it, so this
  // buyer counts as having none.
  addTarget("0000000003", "수정예정", "pn241214101010124", "청구", "   -  -     ");
  // Added directly because addTarget sets no amount. 12999999988 is more than 32 bits can hold, so
  // a narrower type on the way to the grid would show up.
  addDocument(QStringLiteral("0000000004"), {{"SLTAX04", QStringLiteral("211-86-12345")},
                                             {"SLTAX29", QStringLiteral("연동예정")},
                                             {"SLTAX15", QStringLiteral("12999999988")}});
  showScreen();
  // Documents 1 and 4 stay in the grid; 2 and 3 move to the list of those set aside, so every
  // document is still visible somewhere.
  EXPECT_EQ(screen->grid()->model()->rowCount(), 2);
  ASSERT_EQ(screen->setAsideList()->count(), 2);
  EXPECT_EQ(screen->setAsideList()->item(0)->text(),
            QStringLiteral("0000000002  한빛상사  - 발행구분이 제외(거래명세서만 발행)인 자료입니다"));
  EXPECT_EQ(screen->setAsideList()->item(1)->text(),
            QStringLiteral("0000000003  한빛상사  - 공급받는자의 사업자번호가 없습니다"));
  EXPECT_EQ(labelText("LabelSetAside"), QStringLiteral("전송하지 않는 자료 (2건)"));
  const QAbstractItemModel* grid = screen->grid()->model();
  // Grid row 1 is document 4, as the two between are not in the grid.
  EXPECT_EQ(grid->index(1, 8).data().toString(), QStringLiteral("12,999,999,988"));  // SLTAX15
  // ... and whole, never elided.
  const QTableView* view = screen->grid();
  // The 8 pixels leave room for the cell's margins, without which the text could still be cut
  // short.
  EXPECT_GT(view->columnWidth(8), view->fontMetrics().horizontalAdvance(QStringLiteral("12,999,999,988")) + 8);
  screenshot("-etax-set-aside.png");

  click("BitBtnSend");
  // Checked before the text is read, so that the held document and the sent one are known to share
  // a single box.
  ASSERT_EQ(boxes.shown().size(), 1);
  // One message: the document the service held, then what the send did.
  EXPECT_EQ(lastMessage(), "다음 문서는 전자세금계산서 서비스에 이미 등록되어 있어 다시 전송하지 않았습니다.\r\r"
                           "0000000001 (연동문서번호 pn241214101010123): " + today() + "임시저장\r\r0000000004: 연동완료 " +
                           rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX28")}).value(3).mid(1));
  EXPECT_EQ(operations().count(QStringLiteral("RegistTaxInvoice")), 1);  // the fourth row only
  EXPECT_EQ(violations(), QByteArray());
}

// After a fault nobody knows whether the service took the document. The send therefore stops
// there, and the key it used must survive in both the message and the row.
TEST_F(EtaxLinkScreenTest, AFaultEndsTheSendWithAMessageNamingTheDocumentAndItsKey) {
  startService(R"({"RegistTaxInvoice": [{"fault": "server down"}]})");
  addTarget("0000000001", "연동예정");
  addTarget("0000000002", "연동예정");
  showScreen();
  click("BitBtnSend");
  ASSERT_FALSE(boxes.shown().isEmpty());
  // The key is made during the send, so it is taken from the registration as the service received
  // it, the second request in the log.
  const QString key = requests()[1][u"args"][u"Invoice"][u"InvoicerParty"][u"MgtNum"].toString();
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("0000000001")));
  EXPECT_TRUE(lastMessage().contains(key)) << lastMessage().toStdString();
  // Only the document that got no answer is counted; the second was never tried and is in none of
  // the figures.
  EXPECT_EQ(labelText("LabelCaption"), QStringLiteral("전송결과: 완료(0), 실패(0), 응답없음(1)"));
  EXPECT_EQ(operations().count(QStringLiteral("RegistTaxInvoice")), 1);
  // The first row keeps its state but now holds the key, so a later send can ask the service about
  // it before registering again. The second has no key, which shows that it was not started.
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX29"), QStringLiteral("SLTAX28")}),
            (QStringList{"+연동예정|" + key, QStringLiteral("+연동예정|")}));
  // Neither document is finished, so both remain to be sent.
  EXPECT_EQ(screen->grid()->model()->rowCount(), 2);
}

TEST_F(EtaxLinkScreenTest, SignUpRefusedThenAcceptedSetsTheModeAndLocksTheLogin) {
  // The membership check says no, the first sign-up is refused with -5 and the second is taken.
  startService(R"({"CheckCorpIsMember": "0", "RegistCorp": ["-5", "1"]})");
  showScreen();
  // The fields a sign-up needs, apart from the postcode, ID and password, which are handled one by
  // one below.
  const struct {
    const char* key;
    const char16_t* value;
  } page[] = {{"NO", u"123-45-67891"}, {"COMP", u"한빛상사"},      {"NAME", u"김대표"},
              {"ADDR1", u"서울시 중구"}, {"UP", u"서비스"},
              {"JONG", u"직업소개"},   {"TEL1", u"02-123-4567"},  {"CONTACT", u"박담당"},
              {"JUMIN", u"800101-1234567"}, {"MOBILE", u"010-1234-5678"}, {"EMAIL", u"a@b.kr"}};
  for (const auto& field : page)
    screen->memberField(QString::fromLatin1(field.key))->setText(QString::fromUtf16(field.value));
  // A road-name postcode typed whole, as the company screen's box takes it.
  QLineEdit* postcode = screen->memberField(QStringLiteral("POST"));
  // Typed key by key, because setText would bypass the box's handling of keystrokes. Selecting
  // everything first makes the five digits replace what the box held.
  postcode->setFocus();
  postcode->selectAll();
  QTest::keyClicks(postcode, QStringLiteral("06236"));
  EXPECT_EQ(postcode->text(), QStringLiteral("06236"));
  QLineEdit* id = screen->memberField(QStringLiteral("ID"));
  QLineEdit* password = screen->memberField(QStringLiteral("PW"));
  // The login stays locked until the service has said whether the office is a member, and the
  // service's home page is of no use before that.
  EXPECT_TRUE(id->isReadOnly());
  EXPECT_FALSE(screen->button(QStringLiteral("BitBtnHome"))->isEnabled());

  // The answer 0, shown at the end of the message, opens the sign-up: the button is enabled and
  // the login fields can be edited.
  click("BitBtnCheck");
  EXPECT_EQ(lastMessage(), QStringLiteral("가입하지 않으셨습니다. 가입자정보를 모두 기입하고 나서 [ 신규회원가입 ]을 "
                                          "하시면 됩니다(0)"));
  EXPECT_TRUE(screen->button(QStringLiteral("BitBtnJoin"))->isEnabled());
  EXPECT_FALSE(id->isReadOnly());
  // This ID is turned down by the screen itself, so no RegistCorp may reach the service and
  // neither of its two scripted answers is used up.
  id->setText(QStringLiteral("abc"));
  click("BitBtnJoin");
  EXPECT_EQ(lastMessage(), QStringLiteral("오류: 아이다"));
  EXPECT_FALSE(operations().contains(QStringLiteral("RegistCorp")));

  // The blanks around the ID are there to be trimmed; both the page and the request must show
  // member2 without them.
  id->setText(QStringLiteral(" member2 "));
  password->setText(QStringLiteral("s3cret"));
  click("BitBtnJoin");
  EXPECT_EQ(lastMessage(), QStringLiteral("-5 : ERR-5"));
  // Nothing the service refused is kept; the login fields are locked again.
  EXPECT_NE(etax("MODE"), QStringLiteral("OK"));
  // The name typed on the page was not saved: the file still holds the one from before the
  // sign-up.
  EXPECT_EQ(etax("COMP"), QStringLiteral("우리직업소개소"));
  EXPECT_TRUE(screen->button(QStringLiteral("BitBtnJoin"))->isEnabled());
  // Locking the fields does not clear them. The next click sends the same ID and password without
  // their being typed again.
  EXPECT_TRUE(id->isReadOnly());

  click("BitBtnJoin");
  EXPECT_EQ(lastMessage(), QStringLiteral("정상적으로 회원가입이 되었습니다"));
  EXPECT_EQ(etax("MODE"), QStringLiteral("OK"));
  // The settings file lies in the shared data folder, so the password must not be in it. It
  // belongs in the secret store in this PC's own settings folder.
  EXPECT_FALSE(bytesOf(etaxSettingsFile(dataFolder())).contains("s3cret"));
  EXPECT_EQ(SecretStore(perPcSettingsFolder()).value(QStringLiteral("EtaxPassword"), QString()),
            QStringLiteral("s3cret"));
  // Being a member turns the page round: no second sign-up, the login locked, and the password
  // changed only through its own tick box.
  EXPECT_FALSE(screen->button(QStringLiteral("BitBtnJoin"))->isEnabled());
  EXPECT_TRUE(id->isReadOnly());
  EXPECT_TRUE(password->isReadOnly());
  EXPECT_TRUE(screen->passwordChange()->isEnabled());
  EXPECT_TRUE(screen->button(QStringLiteral("BitBtnHome"))->isEnabled());
  EXPECT_EQ(id->text(), QStringLiteral("member2"));
  // Only brings the member page to the front for the picture.
  screen->pages()->setCurrentIndex(1);
  screenshot("-etax-member.png");

  const QJsonObject regist = requests().last()[u"args"].toObject();
  // Numbers typed with hyphens go out as digits only: 123-45-67891 becomes 1234567891, and the
  // resident number loses its hyphen too.
  EXPECT_EQ(regist[u"CorpNum"].toString(), QStringLiteral("1234567891"));
  EXPECT_EQ(regist[u"PostNum"].toString(), QStringLiteral("06236"));
  EXPECT_EQ(regist[u"JuminNum"].toString(), QStringLiteral("8001011234567"));
  EXPECT_EQ(regist[u"ID"].toString(), QStringLiteral("member2"));
  EXPECT_EQ(regist[u"PWD"].toString(), QStringLiteral("s3cret"));
  // Not a field of the page; the screen supplies this value itself.
  EXPECT_EQ(regist[u"Grade"].toString(), QStringLiteral("담당자"));
  EXPECT_EQ(violations(), QByteArray());
}

// A member's update sends the page and, only with "패스워드 변경" ticked,
// the new password, which then lives in this PC's store alone.
TEST_F(EtaxLinkScreenTest, AMemberUpdateChangesThePasswordOnlyWhenAskedTo) {
  // The page starts filled from these settings, with a complete member, so the first update has to
  // change just one field.
  startService(R"({"UpdateCorpInfo": "1", "UpdateUserInfo": "1", "UpdateUserPWD": "1"})",
               {{QStringLiteral("MODE"), QStringLiteral("OK")}, {QStringLiteral("COMP"), QStringLiteral("한빛상사")},
                {QStringLiteral("NAME"), QStringLiteral("김대표")},    {QStringLiteral("POST"), QStringLiteral("06236")},
                {QStringLiteral("ADDR1"), QStringLiteral("서울시 중구")}, {QStringLiteral("UP"), QStringLiteral("서비스")},
                {QStringLiteral("JONG"), QStringLiteral("직업소개")}, {QStringLiteral("TEL1"), QStringLiteral("02-123-4567")},
                {QStringLiteral("CONTACT"), QStringLiteral("박담당")}, {QStringLiteral("JUMIN"), QStringLiteral("800101-1234567")},
                {QStringLiteral("MOBILE"), QStringLiteral("010-1234-5678")}, {QStringLiteral("EMAIL"), QStringLiteral("a@b.kr")}});
  showScreen();
  QLineEdit* password = screen->memberField(QStringLiteral("PW"));
  EXPECT_EQ(screen->memberField(QStringLiteral("POST"))->text(), QStringLiteral("06236"));
  screen->memberField(QStringLiteral("ADDR2"))->setText(QStringLiteral("3층"));
  click("BitBtnUpdate");
  EXPECT_EQ(lastMessage(), QStringLiteral("정상적으로 회원정보가 변경되었습니다"));
  // The exact list matters: with the box not ticked, no UpdateUserPWD may be among the requests.
  EXPECT_EQ(operations(), (QStringList{QStringLiteral("UpdateCorpInfo"), QStringLiteral("UpdateUserInfo")}));
  EXPECT_EQ(requests()[0][u"args"][u"PostNum"].toString(), QStringLiteral("06236"));
  EXPECT_EQ(etax("ADDR2"), QStringLiteral("3층"));

  EXPECT_TRUE(password->isReadOnly());
  // Ticking the box is what unlocks the password field.
  screen->passwordChange()->setChecked(true);
  EXPECT_FALSE(password->isReadOnly());
  password->setText(QStringLiteral("n3wpass"));
  click("BitBtnUpdate");
  EXPECT_EQ(lastMessage(), QStringLiteral("정상적으로 회원정보가 변경되었습니다"));
  // The password change is the last request of the update, after the company and user data.
  const QJsonObject change = requests().last()[u"args"].toObject();
  EXPECT_EQ(requests().last()[u"op"].toString(), QStringLiteral("UpdateUserPWD"));
  // The ID comes from the settings, as the login cannot be edited here.
  EXPECT_EQ(change[u"ID"].toString(), QStringLiteral("member1"));
  EXPECT_EQ(change[u"newPWD"].toString(), QStringLiteral("n3wpass"));
  EXPECT_EQ(SecretStore(perPcSettingsFolder()).value(QStringLiteral("EtaxPassword"), QString()),
            QStringLiteral("n3wpass"));
  EXPECT_FALSE(bytesOf(etaxSettingsFile(dataFolder())).contains("n3wpass"));
  // After a successful change the field locks and the tick goes, so the next ordinary update does
  // not send the password again.
  EXPECT_TRUE(password->isReadOnly());
  EXPECT_FALSE(screen->passwordChange()->isChecked());
  EXPECT_EQ(violations(), QByteArray());
}

// A sign-up or a member update never sends a resident number that was never
// set, nor the second address line's placeholder, and names a supplier
// another PC saved since the page was filled: without a yes nothing is sent
// and the page shows the other PC's values.
void EtaxLinkScreenTest::namesAnotherPcsChangeAndSendsNoUnsetValue(const MemberSend& c) {
  // JUMIN is left out on purpose, and ADDR2 holds the placeholder text. These are the two values
  // that must not reach the service as if someone had entered them.
  startService(c.answers,
                    {{QStringLiteral("COMP"), QStringLiteral("한빛상사")},     {QStringLiteral("NAME"), QStringLiteral("김대표")},
                     {QStringLiteral("POST"), QStringLiteral("06236")},        {QStringLiteral("ADDR1"), QStringLiteral("서울시 중구")},
                     {QStringLiteral("ADDR2"), QStringLiteral("상세주소")},    {QStringLiteral("UP"), QStringLiteral("서비스")},
                     {QStringLiteral("JONG"), QStringLiteral("직업소개")},     {QStringLiteral("TEL1"), QStringLiteral("02-123-4567")},
                     {QStringLiteral("CONTACT"), QStringLiteral("박담당")},    {QStringLiteral("MOBILE"), QStringLiteral("010-1234-5678")},
                     {QStringLiteral("EMAIL"), QStringLiteral("a@b.kr")},
                     {QStringLiteral("MODE"), c.member ? QStringLiteral("OK") : QStringLiteral("NO")}});
  showScreen();
  ASSERT_TRUE(screen->button(QString::fromLatin1(c.button))->isEnabled());
  QLineEdit* jumin = screen->memberField(QStringLiteral("JUMIN"));
  click(c.button);
  // The missing resident number stops the command on the page, before the service is asked
  // anything.
  EXPECT_EQ(lastMessage(), QStringLiteral("오류: 담당자주민번호"));
  EXPECT_TRUE(operations().isEmpty());

  jumin->setText(QStringLiteral("800101-1234567"));
  // Written straight to the file while the page is open, as another PC sharing the data folder
  // would do. The page still shows the old company name.
  ini::writeValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), QStringLiteral("COMP"),
                  QStringLiteral("다른PC상호"));
  // A single no is queued, for the question about the changed name.
  boxes.queueAnswers({false});
  click(c.button);
  // The question gives the old and the new value, so the user can see what would be overwritten.
  EXPECT_TRUE(lastMessage().contains(u"업체명: 한빛상사 -> 다른PC상호")) << lastMessage().toStdString();
  EXPECT_TRUE(operations().isEmpty());
  // After the no, the page takes the other PC's value and the file keeps it; neither falls back to
  // the old name.
  EXPECT_EQ(screen->memberField(QStringLiteral("COMP"))->text(), QStringLiteral("다른PC상호"));
  EXPECT_EQ(etax("COMP"), QStringLiteral("다른PC상호"));

  // The refill put the stored values on the page and none is stored for this number, so it has to
  // be entered again.
  jumin->setText(QStringLiteral("800101-1234567"));
  // Page and file now agree, so the command goes through without a question.
  click(c.button);
  EXPECT_EQ(lastMessage(), QString::fromUtf16(c.done));
  // Stops here when the list differs, because the next lines index into the requests.
  ASSERT_EQ(operations(), c.operations);
  const QJsonObject corp = requests()[0][u"args"].toObject();
  EXPECT_EQ(corp[u"CorpName"].toString(), QStringLiteral("다른PC상호"));
  // The placeholder in ADDR2 goes out as an empty address line.
  EXPECT_EQ(corp[u"Addr2"].toString(), QString());
  // A sign-up sends company and user data in one request, so first and last are the same. A member
  // update sends two, and the resident number is in the second.
  EXPECT_EQ(requests().last()[u"args"][u"JuminNum"].toString(), QStringLiteral("8001011234567"));
}

TEST_F(EtaxLinkScreenTest, AMemberUpdateNamesAnotherPcsChangeAndNeverSendsAnUnsetValue) {
  // A member's data goes out in two requests, company first and then user.
  namesAnotherPcsChangeAndSendsNoUnsetValue(
      {"BitBtnUpdate", true, R"({"UpdateCorpInfo": "1", "UpdateUserInfo": "1"})",
              {QStringLiteral("UpdateCorpInfo"), QStringLiteral("UpdateUserInfo")}, u"정상적으로 회원정보가 변경되었습니다"});
}

TEST_F(EtaxLinkScreenTest, ASignUpNamesAnotherPcsChangeAndNeverSendsAnUnsetValue) {
  // MODE is NO here, which is what leaves the sign-up button enabled.
  namesAnotherPcsChangeAndSendsNoUnsetValue(
      {"BitBtnJoin", false, R"({"RegistCorp": "1"})", {QStringLiteral("RegistCorp")}, u"정상적으로 회원가입이 되었습니다"});
}

TEST_F(EtaxLinkScreenTest, TheBalanceShowsEveryDigitAndOnlyTheCountsItCanCompute) {
  // Each click takes one balance and two unit costs: 10000 with 100 and 20, then 5000000000 with
  // -3 and 20. The second balance does not fit in 32 bits.
  startService(R"({"GetBalanceCostAmount": ["10000", "5000000000"],
                   "GetChargeUnitCost": ["100", "20", "-3", "20"]})");
  showScreen();
  click("BitBtnBalance");
  EXPECT_EQ(labelText("LabelBalance").trimmed(), QStringLiteral("10,000 ( 원 )"));
  EXPECT_EQ(labelText("LabelCost1").trimmed(), QStringLiteral("100 ( 세금계산서 )"));
  EXPECT_EQ(labelText("LabelCost2").trimmed(), QStringLiteral("20 ( 문자메시지 )"));
  // Counts are whole items: 10000 / 100 = 100, 10000 / 20 = 500, and both together 10000 / 120 =
  // 83, with the remainder dropped.
  EXPECT_EQ(labelText("LabelCount1"), QStringLiteral("100 ( 세금계산서만 전송시 )"));
  EXPECT_EQ(labelText("LabelCount2"), QStringLiteral("500 ( 문자메시지만 전송시 )"));
  EXPECT_EQ(labelText("LabelCount3"), QStringLiteral("83 ( 세금계산서+문자메시지 동시전송시 )"));

  click("BitBtnBalance");
  EXPECT_EQ(labelText("LabelBalance").trimmed(), QStringLiteral("5,000,000,000 ( 원 )"));
  // A negative cost is an error code and is shown with its text instead of a price.
  EXPECT_EQ(labelText("LabelCost1"), QStringLiteral("-3 : ERR-3"));
  // With no invoice price, neither the invoice count nor the combined one can be worked out, so
  // both keep their earlier figures. The message count needs only its own cost: 5000000000 / 20 =
  // 250000000.
  EXPECT_EQ(labelText("LabelCount1"), QStringLiteral("100 ( 세금계산서만 전송시 )"));  // kept
  EXPECT_EQ(labelText("LabelCount2"), QStringLiteral("250000000 ( 문자메시지만 전송시 )"));
  EXPECT_EQ(labelText("LabelCount3"), QStringLiteral("83 ( 세금계산서+문자메시지 동시전송시 )"));  // kept
}

TEST_F(EtaxLinkScreenTest, TheServicesPagesOpenInTheBrowserAndTheCertificateIsAsked) {
  // GetBaroBillURL serves several pages, told apart by the TOGO argument, so its answers are
  // chosen by that argument and not by order.
  startService(R"({"GetBaroBillURL": {"by": "TOGO", "answers": {"INTEROPBOX": "https://svc/box?a=1&b=2",
                                                                 "SALESBOX": "https://svc/sales"}},
                   "GetCashChargeURL": "https://svc/charge", "GetCertificateRegistURL": "https://svc/cert",
                   "GetJicInRegistURL": "http://svc/seal?ID=member1",
                   "GetCertificateExpireDate": ["20251231", " -31100 "]})");
  showScreen();
  // Has to exist before the first command, so that the addresses are collected here and no browser
  // starts.
  UrlCatcher catcher;
  QTest::keyClick(screen.get(), Qt::Key_F6);
  QTest::keyClick(screen.get(), Qt::Key_F7);
  for (const char* name : {"BitBtnCharge", "BitBtnCert", "BitBtnSeal"}) click(name);
  // A page the member is logged into opens only over https.
  EXPECT_EQ(catcher.opened, (QStringList{"https://svc/box?a=1&b=2", "https://svc/sales", "https://svc/charge",
                                         "https://svc/cert"}));
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("보안 연결(https://) 주소가 아니어서 열지 않았습니다"))) << lastMessage().toStdString();
  // The login goes along with the request for a page, here with the default password since none
  // was set.
  const QJsonObject box = requests()[0][u"args"].toObject();
  EXPECT_EQ(box[u"ID"].toString(), QStringLiteral("member1"));
  EXPECT_EQ(box[u"PWD"].toString(), QStringLiteral("5870"));
  EXPECT_EQ(box[u"CorpNum"].toString(), QStringLiteral("1234567891"));

  click("BitBtnExpiry");
  EXPECT_EQ(labelText("LabelExpiry"), QStringLiteral("20251231"));
  // The second answer has blanks around its code. It must still be read as the code for no
  // certificate and not be shown as if it were a date.
  click("BitBtnExpiry");
  EXPECT_EQ(labelText("LabelExpiry"), QStringLiteral("등록된 인증서가 없습니다"));
  EXPECT_EQ(violations(), QByteArray());

  // Choosing the last page closes the window.
  screen->pages()->setCurrentIndex(5);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(bookRefreshes, 1);
}

// No startService here, so no service address was written and the command has to end in a message.
TEST_F(EtaxLinkScreenTest, WithoutAServiceTheCommandsSaySo) {
  showScreen();
  click("BitBtnBalance");
  EXPECT_EQ(lastMessage(), QString::fromUtf16(kNoEtaxServiceText));
  // The label keeps its dashes, so a failed request cannot be taken for a balance of zero.
  EXPECT_EQ(labelText("LabelBalance"), QStringLiteral("-------"));
}

TEST_F(EtaxLinkScreenTest, TheBooksLinkCancelRecordsTheServicesAnswer) {
  // Used up in order by K1, K2, K9 and K8. The typed K1 takes none, because it is not sent.
  startService(R"({"DeleteTaxInvoice": ["1", "-7", "1", "-7"]})");
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  addTarget("0000000001", "연동완료", "K1");
  addTarget("0000000002", "연동완료", "K2");
  TFormSLTaxMain book;
  showScreen();
  // The lambda looks up the screen at each call and leaves its ownership with the fixture.
  installTaxLinkServices(book, [this] { return screen.get(); });
  book.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
  for (const char* number : {"0000000001", "0000000002"}) {
    // Order 1 makes the seek go by document number. RefreshBook then brings the book to the row
    // found, which is the one cancelLink works on.
    book.documents().setOrder(1);
    ASSERT_TRUE(book.documents().seek(QString::fromLatin1(number)));
    book.RefreshBook();
    book.cancelLink();
  }
  // The accepted cancel changes the state and stamps the date. The refused one leaves the state
  // alone and only notes the error, so the document still counts as linked.
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX29"), QStringLiteral("SLTAX27")}),
            (QStringList{"+연동취소|" + today(), QStringLiteral("+연동완료|ERR-7")}));
  const QList<QJsonObject> sent = requests();
  // Two withdrawals and one request for the text of error -7.
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0][u"args"][u"MgtKey"].toString(), QStringLiteral("K1"));

  // A key typed by hand is cancelled at the service, but not one whose
  // withdrawal the journal holds as done (K1's, booked above): that one is
  // not sent again. No row changes.
  for (const char* typed : {" K9 ", "K1", "K8"}) {
    // Set up before the call, because the dialog runs inside cancelLinkByKey and the call does not
    // return until F12 closes it. The blanks around K9 test the trimming.
    onNextDialog([typed](QDialog& dialog) {
      QTest::keyClicks(dialog.focusWidget(), QString::fromLatin1(typed));
      QTest::keyClick(&dialog, Qt::Key_F12);
    });
    book.cancelLinkByKey();
  }
  // Three from before, one for K9, none for K1 and two for K8.
  ASSERT_EQ(requests().size(), 6);  // K8 refused: the error text asked too
  EXPECT_EQ(requests()[3][u"args"][u"MgtKey"].toString(), QStringLiteral("K9"));
  EXPECT_EQ(requests()[4][u"args"][u"MgtKey"].toString(), QStringLiteral("K8"));
  // The last three boxes belong to K9, K1 and K8 in turn. K1 reports success although nothing was
  // sent, since its withdrawal is already done.
  EXPECT_EQ(boxes.shown()[boxes.shown().size() - 3].message, QStringLiteral("정상적으로 연동취소 되었습니다"));
  EXPECT_EQ(boxes.shown()[boxes.shown().size() - 2].message, QStringLiteral("정상적으로 연동취소 되었습니다"));
  EXPECT_EQ(lastMessage(), QStringLiteral("연동취소 실패 : ERR-7"));
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX29"), QStringLiteral("SLTAX27")}),
            (QStringList{"+연동취소|" + today(), QStringLiteral("+연동완료|ERR-7")}));

  // "전자세금계산서" shows the run's link screen on the book's selection.
  screen->hide();
  book.showLink();
  EXPECT_TRUE(screen->isVisible());
  book.close();
}

// The e-tax service's host set anew after a registration (the invoice
// went out to etax.old.example, the service set is 127.0.0.1): the book's
// link cancel is refused in one box that names both hosts and the setting
// and asks whether it is the same service; a second yes records it, and
// the withdrawal goes again and is made, once.
TEST_F(EtaxLinkScreenTest, ALinkCancelRefusedForAHostSetAnewOffersTheSameServiceInItsBox) {
  startService(R"({"RegistTaxInvoice": ["1"], "DeleteTaxInvoice": ["1"]})", {{QStringLiteral("MODE"), QStringLiteral("OK")}});
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  addTarget("0000000001", "연동예정");
  showScreen();
  // The registration has to be a real one, so that the row carries the record of where it was
  // sent, which the next step changes.
  QTest::keyClick(screen.get(), Qt::Key_F5);
  ASSERT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX29")}), QStringList{QStringLiteral("+연동완료")});
  // Moves the recorded host to the old name; the result of 1 confirms that exactly one document
  // was changed.
  ASSERT_EQ(documentsSentTo(dataFolder(), QStringLiteral("SLTAX.DBF"), QStringLiteral("SLTAX27"), QStringLiteral("ETAX"),
                            QStringLiteral("etax.old.example")),
            1);
  TFormSLTaxMain book;
  installTaxLinkServices(book, [this] { return screen.get(); });
  book.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&book));
  book.documents().setOrder(1);
  ASSERT_TRUE(book.documents().seek(QStringLiteral("0000000001")));
  book.RefreshBook();
  // Boxes from the send are already recorded, so this marks where those of the cancel begin.
  const qsizetype before = boxes.shown().size();
  // One yes for the offer that it is the same service, one for the question that confirms it.
  boxes.queueAnswers({true, true});
  book.cancelLink();
  // At least three boxes must have come, which also keeps the indexing below within the list.
  ASSERT_GT(boxes.shown().size(), before + 2);
  const auto& offered = boxes.shown()[before];
  EXPECT_EQ(offered.kind, MessageBoxKind::YesNo);
  // The user can judge only with both hosts in view, so the box must name the old one, the present
  // one and the setting that holds it.
  for (const QString& named : {QStringLiteral("연동취소 실패 : 이 문서를 보낸 전자세금 서비스(etax.old.example)"),
                               QStringLiteral("SLETAX.INI의 SERVICE: 127.0.0.1"), QStringLiteral("같은 서비스입니까 ?")})
    EXPECT_TRUE(offered.message.contains(named)) << named.toStdString() << "\n" << offered.message.toStdString();
  EXPECT_EQ(boxes.shown()[before + 1].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", {QStringLiteral("SLTAX29")}), QStringList{QStringLiteral("+연동취소")});
  // The refusal happened before anything was sent, so the single withdrawal is the one made after
  // the second yes.
  EXPECT_EQ(operations().count(QStringLiteral("DeleteTaxInvoice")), 1);
  book.close();
}

}  // namespace
