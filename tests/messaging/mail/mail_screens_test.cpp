// The mail windows offscreen: the sender's list by mode, its sends against
// the loopback server and what it tells, the mailto: link, the template
// list that hands a template over only when one is chosen, the account
// dialog and what the sender keeps between showings.
#include "messaging/mail/mail_account_dialog.h"
#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_sender_screen.h"
#include "messaging/mail/mail_template_editor.h"
#include "messaging/mail/mail_template_list.h"

#include "tests/support/loopback_smtp.h"
#include "tests/messaging/mail/mail_fixture.h"
#include "tests/support/next_dialog.h"

#include "foundation/edit/masked_edit.h"
#include "platform/secret/secret_store.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/widgets/message_boxes.h"

#include "platform/dbf/table.h"
#include "platform/text/cp949.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

namespace {

// Takes the links the program hands to the desktop's opener.
class OpenedLinks : public QObject {
  Q_OBJECT

 public:
  // From here on QDesktopServices calls open() for these two schemes and starts no program. It
  // finds the method by its name, so open() has to stay a slot that takes a QUrl.
  OpenedLinks() {
    for (const char* scheme : {"mailto", "file"}) QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
  }
  // The handlers must go with the object; otherwise a link opened in a later test would be sent to
  // an object that no longer exists.
  ~OpenedLinks() override {
    for (const char* scheme : {"mailto", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
  }
  QList<QUrl> links;

 public slots:
  void open(const QUrl& url) { links.append(url); }
};

// The same user and password as the defaults of keepAccount(), which writes the account that the
// screens use. Changing one side alone would make the login fail.
QStringList login() {
  return {QStringLiteral("--user"), QStringLiteral("kim"), QStringLiteral("--password"), QStringLiteral("Pw5803x")};
}

class MailScreenTest : public MailTest {
 protected:
  // The screen is built after the base has set up the program folder, because it works with files
  // in there. TearDown() goes the other way round and destroys the screen first.
  void SetUp() override {
    MailTest::SetUp();
    m_sender = std::make_unique<TFormSLMailSend>();
  }
  void TearDown() override {
    m_sender.reset();
    MailTest::TearDown();
  }

  // The account goes through the stored settings, as it does for a user. The CA file and the
  // timeout are set on the sender alone, so they have to be set again for another window.
  void useServer(const LoopbackSmtp& server) {
    keepAccount(server.port());
    net::SmtpOptions options;
    options.caFile = server.caFile();
    options.timeout = std::chrono::seconds(20);
    m_sender->setSmtpOptions(options);
  }

  // A job-seeker table of names and addresses, open.
  void openSeekers(dbf::Table& table, const QList<std::pair<QString, QString>>& people) {
    const QString path = home() + QStringLiteral("ILM.DBF");
    dbf::Table::create(path, fieldList({"ILM03 C20", "SLM18 C40"}));
    table.setTableName(path);
    table.open();
    for (const auto& [name, address] : people) {
      table.append();
      table.setText(u"ILM03", name);
      table.setText(u"SLM18", address);
      table.commit();
    }
  }

  // The grid has all its numbered rows even when it is empty, so the tests look only at rows with
  // an address or a name.
  QList<MailRow> filledRows() const {
    QList<MailRow> rows;
    for (const MailRow& row : m_sender->addresses()->rows())
      if (!row.address.isEmpty() || !row.name.isEmpty()) rows.append(row);
    return rows;
  }

  std::unique_ptr<TFormSLMailSend> m_sender;
};

TEST_F(MailScreenTest, TheListFollowsTheModeAndAGroupGoesOutOneMailEach) {
  dbf::Table seekers;
  openSeekers(seekers, {{QStringLiteral("김철수"), QStringLiteral("kim@example.kr")},
                        {QStringLiteral("이영희"), QString()},
                        {QStringLiteral("박민수"), QStringLiteral("park@example.kr")}});
  // Message boxes are recorded here instead of waiting for a click, so it has to exist before the
  // first call that may show one.
  ScriptedMessageBoxes boxes;
  // With mode "A" the last two values name the table's columns for name and address. With "P",
  // further down, there is no table and the same two places hold the person's name and address
  // themselves.
  EXPECT_TRUE(m_sender->MailPrepare({QStringLiteral("A"), &seekers, QStringLiteral("ILM03"), QStringLiteral("SLM18")}));
  EXPECT_TRUE(m_sender->isVisible());
  // Three people are in the table, but the one without an address is not taken over, so the third
  // person is at index 1.
  ASSERT_EQ(filledRows().size(), 2);
  EXPECT_EQ(filledRows()[1].name, QStringLiteral("박민수"));
  EXPECT_EQ(m_sender->addresses()->rowCount(), MailAddressList::kNumberedRows);

  LoopbackSmtp server(login());
  ASSERT_GT(server.port(), 0);
  useServer(server);
  m_sender->subjectEdit()->setText(QStringLiteral("3월 채용 안내"));
  m_sender->bodyEdit()->setPlainText(QStringLiteral("<b>안녕하세요</b>"));
  m_sender->closeBox()->setChecked(true);
  // Sends and returns when the batch is over, so the box and the server's events can be checked at
  // once.
  m_sender->SendSmtp();
  ASSERT_EQ(boxes.shown().size(), 1);
  // The blank count covers the whole grid: 998 numbered rows less the 2 that were sent give 996.
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("2명에게 성공적으로 메일을 보냈습니다\r\n공백 : 996"));
  EXPECT_EQ(server.events(QStringLiteral("message")).size(), 2);
  EXPECT_EQ(server.events(QStringLiteral("message"))[0].value("subject").toString(), QStringLiteral("3월 채용 안내"));
  EXPECT_FALSE(m_sender->isVisible());  // nothing failed, so the screen closed

  // One person; then the menu's empty list, built when the screen shows.
  m_sender->MailPrepare({QStringLiteral("P"), nullptr, QStringLiteral("홍길동"), QStringLiteral("hong@example.kr")});
  ASSERT_EQ(filledRows().size(), 1);
  EXPECT_EQ(filledRows()[0].address, QStringLiteral("hong@example.kr"));
  m_sender->close();
  // The mode is set while the screen is closed, because the list is built when it shows. The
  // person from the step before must be gone then.
  m_sender->Mode = QStringLiteral("N");
  m_sender->show();
  EXPECT_TRUE(filledRows().isEmpty());
}

TEST_F(MailScreenTest, FailuresOpenTheFailureListAndAnAccountThatCannotSendSendsNothing) {
  OpenedLinks opened;
  ScriptedMessageBoxes boxes;
  m_sender->show();
  m_sender->addresses()->setRows({{1, QStringLiteral("kim@example.kr"), QStringLiteral("김철수")},
                                  {2, QStringLiteral("lee@example.kr"), QStringLiteral("이영희")}});
  m_sender->SendSmtp();  // no account yet
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("SMTP 서버명이 지정되지 않았습니다.")));
  // The account is checked before the batch begins, so not even an empty list of failures is
  // written.
  EXPECT_FALSE(QFile::exists(home() + QStringLiteral("DOC/PNERR.TXT")));

  // The first row is the one refused, so the message that does arrive belongs to the row after it.
  LoopbackSmtp server(login() + QStringList{QStringLiteral("--refuse"), QStringLiteral("kim@example.kr")});
  ASSERT_GT(server.port(), 0);
  useServer(server);
  m_sender->closeBox()->setChecked(true);
  m_sender->SendSmtp();
  EXPECT_EQ(boxes.shown().size(), 1);  // the list speaks instead of a box
  ASSERT_EQ(opened.links.size(), 1);
  // The list is handed to the desktop as a link to a local file, which OpenedLinks catches in
  // place of an editor.
  EXPECT_EQ(opened.links[0].toLocalFile(), home() + QStringLiteral("DOC/PNERR.TXT"));
  const QString failures = cp949::decode(bytesOf(home() + QStringLiteral("DOC/PNERR.TXT")));
  EXPECT_TRUE(failures.startsWith(QStringLiteral("[실패]     1 김철수 - kim@example.kr\r\n       사유 : "))) << failures.toStdString();
  // The summary follows the failed row after an empty line and counts the one mail that went out.
  EXPECT_TRUE(failures.contains(QStringLiteral("\r\n\r\n1명에게"))) << failures.toStdString();
  EXPECT_EQ(server.events(QStringLiteral("message")).size(), 1);
  // The box for closing after sending is ticked, yet the screen stays: it closes only after a
  // batch without failures, so the user can correct the row and send again.
  EXPECT_TRUE(m_sender->isVisible());
}

// Tab leaves the address list, so the keyboard reaches the title again.
TEST_F(MailScreenTest, TabLeavesTheAddressListForTheTitle) {
  m_sender->show();
  // The widgets are found by object name, so renaming them in the form breaks this test with a
  // null pointer.
  auto* list = m_sender->findChild<QTableView*>(QStringLiteral("MyGrid"));
  auto* title = m_sender->findChild<QWidget*>(QStringLiteral("xEditTitle"));
  list->setFocus();
  // An address cell is made current, the place where Tab could move from cell to cell instead of
  // leaving the list.
  list->setCurrentIndex(list->model()->index(0, 1));
  // The key goes to whichever widget has the focus by then, step by step through the tab order.
  // The limit of 20 ends the loop if the title is never reached.
  for (int presses = 0; presses < 20 && m_sender->focusWidget() != title; ++presses)
    QTest::keyClick(m_sender->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(m_sender->focusWidget(), title);
}

// Tab in a mail body goes on to the next field, as in every other field,
// instead of typing a tab into the mail; Ctrl+Tab types one.
TEST_F(MailScreenTest, TabPassesThroughEveryMailBody) {
  TFormSLMailHelp account;
  TFormSLMailMsgGet templateEditor;
  // Window and body are paired, because the focus is asked of the window while the keys go to the
  // body.
  const std::pair<QWidget*, QPlainTextEdit*> bodies[] = {
      {m_sender.get(), m_sender->bodyEdit()}, {&account, account.memo()}, {&templateEditor, templateEditor.bodyEdit()}};
  for (const auto& [window, body] : bodies) {
    // Adds the window's name to a failure message, as the same lines run for three windows.
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    window->activateWindow();
    // Moving the focus by Tab is reliable only in an active window, so the test waits for that
    // before it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    body->setPlainText(QStringLiteral("본문"));
    body->setFocus();
    QTest::keyClick(body, Qt::Key_Tab);
    EXPECT_EQ(body->toPlainText(), QStringLiteral("본문"));
    // An unchanged text alone could also mean that the key was swallowed; the focus has to have
    // moved on as well.
    EXPECT_NE(window->focusWidget(), body);
    body->setFocus();
    // setPlainText() leaves the cursor at the start. Moved to the end, the tab is typed after the
    // text, where the next check expects it.
    body->moveCursor(QTextCursor::End);
    QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(body->toPlainText(), QStringLiteral("본문\t"));
    window->hide();
  }
}

TEST_F(MailScreenTest, TheMailProgramGetsAtMost90AddressesInALinkThatParsesBack) {
  OpenedLinks opened;
  // The mail program needs only the sender's own address; server, user and password stay empty.
  // The last argument leaves the stored password alone.
  writeMailAccount({{}, QStringLiteral("25"), {}, {}, QStringLiteral("office@example.kr")}, false);
  QList<MailRow> rows;
  for (int i = 1; i <= 120; ++i) rows.append({i, QStringLiteral("p%1@example.kr").arg(i), QString()});
  m_sender->show();
  m_sender->addresses()->setRows(rows);
  m_sender->subjectEdit()->setText(QStringLiteral("안내 & 공지 #1"));
  m_sender->bodyEdit()->setPlainText(QStringLiteral("a&b=c #끝"));
  m_sender->OpenMailProgram();
  ASSERT_EQ(opened.links.size(), 1);
  // The link is turned into text and parsed again, so an unescaped "&" or "#" in the title or body
  // would cut the values compared below.
  const QUrl link(opened.links[0].toString(QUrl::FullyEncoded));
  const QUrlQuery query(link);
  EXPECT_EQ(link.path(), QStringLiteral("office@example.kr"));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("안내 & 공지 #1"));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("a&b=c #끝"));
  const QStringList bcc = query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded).split(u',');
  // None of the first 90 rows is blank, so the limit gives the full 90 addresses and drops p91 to
  // p120.
  ASSERT_EQ(bcc.size(), 90);
  EXPECT_EQ(bcc.last(), QStringLiteral("p90@example.kr"));
}

TEST_F(MailScreenTest, OnlyChoosingATemplateReplacesTheMailBeingWritten) {
  createTemplates();
  keepMailTemplate(openerDataFolder(), QStringLiteral("면접 안내"), QStringLiteral("<p>면접</p>"));
  m_sender->show();
  // One way of leaving the template list, and whether the mail being written is replaced by it.
  struct Case {
    const char* name;
    std::function<void(TFormSLMailMessage&)> act;
    bool replaces;
  };
  // The first three ways leave the list without a choice, the last three choose the current
  // template. Only one template is stored, so it is clear which one is meant.
  const QList<Case> cases = {
      {"Esc", [](TFormSLMailMessage& list) { QTest::keyClick(&list, Qt::Key_Escape); }, false},
      {"닫기", [](TFormSLMailMessage& list) { list.findChild<QPushButton*>(QStringLiteral("BitBtnExit"))->click(); }, false},
      {"close box", [](TFormSLMailMessage& list) { list.close(); }, false},
      {"선택", [](TFormSLMailMessage& list) { list.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click(); }, true},
      {"Enter", [](TFormSLMailMessage& list) { QTest::keyClick(list.grid(), Qt::Key_Return); }, true},
      {"double click",
       [](TFormSLMailMessage& list) {
         // visualRect() gives the cell in the coordinates of the viewport, so the mouse events go
         // to the viewport and not to the grid around it.
         const QRect cell = list.grid()->visualRect(list.grid()->model()->index(0, 1));
         QTest::mouseClick(list.grid()->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(list.grid()->viewport(), Qt::LeftButton, {}, cell.center());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both texts are put back in every round; otherwise a template loaded by one case would still
    // be there in the next.
    m_sender->subjectEdit()->setText(QStringLiteral("쓰던 제목"));
    m_sender->bodyEdit()->setPlainText(QStringLiteral("쓰던 내용"));
    // Registered before LoadTemplate(), because that call runs the dialog and returns only when it
    // is closed. The action has to be waiting by then.
    onNextDialog([&c](QDialog& dialog) { c.act(*qobject_cast<TFormSLMailMessage*>(&dialog)); });
    m_sender->LoadTemplate();
    // Title and body change together or not at all; a mixture of the old mail and the template
    // would be wrong in every case.
    EXPECT_EQ(m_sender->subjectEdit()->text(), c.replaces ? QStringLiteral("면접 안내") : QStringLiteral("쓰던 제목"));
    EXPECT_EQ(m_sender->bodyEdit()->toPlainText(), c.replaces ? QStringLiteral("<p>면접</p>") : QStringLiteral("쓰던 내용"));
  }
}

TEST_F(MailScreenTest, TemplatesAreKeptAddedChangedAndDeleted) {
  createTemplates();
  // With true, questions are answered with yes, which the deletion at the end needs to go through.
  ScriptedMessageBoxes boxes(true);
  m_sender->show();
  // A body of blanks counts as empty, so nothing is saved and the user is told why.
  m_sender->bodyEdit()->setPlainText(QStringLiteral("  "));
  m_sender->SaveTemplate();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, QStringLiteral("메모창의 내용이 비워있으므로 저장이 안됩니다."));
  m_sender->subjectEdit()->setText(QStringLiteral("보낸 메일"));
  m_sender->bodyEdit()->setPlainText(QStringLiteral("<p>본문</p>"));
  m_sender->SaveTemplate();

  TFormSLMailMessage list;
  list.show();
  // One template: the attempt with the blank body left no record behind.
  ASSERT_EQ(list.grid()->model()->rowCount(), 1);
  // The list shows the body of the current template without a click, as the first row is current
  // when it opens.
  EXPECT_EQ(list.bodyView()->toPlainText(), QStringLiteral("<p>본문</p>"));
  // Acts as the user in the editor that AddTemplate() opens. It must be registered first, since
  // the call does not return until the editor closes.
  onNextDialog([](QDialog& dialog) {
    auto& editor = *qobject_cast<TFormSLMailMsgGet*>(&dialog);
    editor.groupEdit()->setText(QStringLiteral("구인"));
    editor.subjectEdit()->setText(QStringLiteral("가 양식"));
    editor.bodyEdit()->setPlainText(QStringLiteral("<p>가</p>"));
    editor.Save();
  });
  list.AddTemplate();
  ASSERT_EQ(list.grid()->model()->rowCount(), 2);
  // The new template is current, listed after the one without a group.
  EXPECT_EQ(list.positionLabel()->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(list.bodyView()->toPlainText(), QStringLiteral("<p>가</p>"));
  onNextDialog([](QDialog& dialog) {
    auto& editor = *qobject_cast<TFormSLMailMsgGet*>(&dialog);
    // The editor opens with the template that was current, so changing only the body keeps its
    // group and title.
    EXPECT_EQ(editor.subjectEdit()->text(), QStringLiteral("가 양식"));
    editor.bodyEdit()->setPlainText(QStringLiteral("<p>나</p>"));
    editor.Save();
  });
  list.ChangeTemplate();
  // The view shows the new body at once, so the list has read the record again after the editor
  // saved it.
  EXPECT_EQ(list.bodyView()->toPlainText(), QStringLiteral("<p>나</p>"));
  list.DeleteTemplate();
  // The question names the group of the template, so the user sees which one is about to go.
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("메시지 그룹 : 구인")));
  // Only the current template was deleted; the one saved from the sender is still there.
  EXPECT_EQ(list.grid()->model()->rowCount(), 1);
  list.reject();
}

TEST_F(MailScreenTest, TheAccountDialogNeverShowsThePasswordAndSendsTheTestMailToTheOwnAddress) {
  LoopbackSmtp server(login());
  ASSERT_GT(server.port(), 0);
  ScriptedMessageBoxes boxes;
  {
    // The dialog lives in a block of its own, so the checks behind it read what was stored and not
    // what a window still holds.
    TFormSLMailHelp dialog;
    dialog.show();
    EXPECT_EQ(dialog.portEdit()->text(), QStringLiteral("25"));
    // The account already has a default password at this point, but the dialog does not put it
    // into the edit.
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    dialog.SendTest();  // no own address: nothing can go
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].message.startsWith(QStringLiteral("실패 : "))) << boxes.shown()[0].message.toStdString();

    dialog.siteEdit()->setText(QStringLiteral("localhost"));
    dialog.portEdit()->setText(QString::number(server.port()));
    dialog.userEdit()->setText(QStringLiteral("kim"));
    // Setting the text from code does not emit this signal, as it comes from the keyboard or a
    // change of focus. It is sent by hand to run the step that fills in the own address.
    emit dialog.userEdit()->editingFinished();
    EXPECT_TRUE(dialog.addressEdit()->text().isEmpty());  // "kim" holds no "@"
    dialog.userEdit()->setText(QStringLiteral("Office@Example.kr"));
    emit dialog.userEdit()->editingFinished();
    // A user name with an "@" is taken over as the own address while that is still empty, in lower
    // case.
    EXPECT_EQ(dialog.addressEdit()->text(), QStringLiteral("office@example.kr"));
    // Back to the login the server knows. The address filled in before stays, so the test mail has
    // a sender and a recipient.
    dialog.userEdit()->setText(QStringLiteral("kim"));
    dialog.passwordEdit()->setText(QStringLiteral("Pw5803x"));
    net::SmtpOptions options;
    options.caFile = server.caFile();
    dialog.setSmtpOptions(options);
    // The test uses what is in the edits, before anything has been kept, so an account can be
    // tried out first.
    dialog.SendTest();
    EXPECT_EQ(boxes.shown().last().message, QStringLiteral("성공적으로 메일을 보냈습니다"));
    QTest::keyClick(&dialog, Qt::Key_Escape);  // keeps and closes
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  const QList<QJsonObject> messages = server.events(QStringLiteral("message"));
  // Only one message: the first attempt, made without an address, did not reach the server.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].value("mail_from").toString(), QStringLiteral("office@example.kr"));
  // Sender and recipient are the same, as the test mail goes to the user's own address.
  EXPECT_EQ(messages[0].value("rcpt_tos").toArray(), QJsonArray({"office@example.kr"}));
  // The test mail is written in UTF-8, unlike the batch, which sends euc-kr.
  EXPECT_EQ(messages[0].value("charset").toString(), QStringLiteral("utf-8"));
  EXPECT_EQ(messages[0].value("subject").toString(), QStringLiteral("나의 메일주소로 메모장의 내용을 보내봅니다"));

  // Closing with Esc stored the typed password, and the next line checks that it did not go into
  // the ini file with the other fields.
  EXPECT_EQ(readMailAccount().Pass, QStringLiteral("Pw5803x"));
  EXPECT_FALSE(bytesOf(userIni()).contains("Pw5803x"));
  EXPECT_TRUE(bytesOf(userIni()).contains(QByteArray("Port=") + QByteArray::number(server.port())));

  // Shown again, the edit is empty once more; OK keeps the password.
  TFormSLMailHelp again;
  again.show();
  EXPECT_TRUE(again.passwordEdit()->text().isEmpty());
  // An empty password edit stands for "unchanged", not for "no password". Otherwise a visit to the
  // dialog would erase a password it does not show.
  again.accept();
  EXPECT_EQ(readMailAccount().Pass, QStringLiteral("Pw5803x"));
}

TEST_F(MailScreenTest, TheMailIsKeptAcrossShowingsOnlyWhenAsked) {
  m_sender->show();
  m_sender->keepBox()->setChecked(true);
  m_sender->subjectEdit()->setText(QStringLiteral("Mixed Case 제목"));
  m_sender->bodyEdit()->setPlainText(QStringLiteral("첫 줄\n둘째 줄"));
  // The mail is written when the screen closes, so the tick and both texts have to be in place
  // before this line.
  m_sender->close();
  // A second screen shares no state with the first, so what it shows can only come from the files.
  TFormSLMailSend next;  // as in the next run
  next.show();
  EXPECT_TRUE(next.keepBox()->isChecked());
  EXPECT_EQ(next.subjectEdit()->text(), QStringLiteral("Mixed Case 제목"));
  EXPECT_EQ(next.bodyEdit()->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
  // The body is kept in CP949 with CR LF line ends, while the edit works with "\n"; the text is
  // converted both when it is written and when it is read.
  EXPECT_EQ(bytesOf(home() + QStringLiteral("LOG/SLMAIL.TXT")), cp949::encode(QStringLiteral("첫 줄\r\n둘째 줄")));

  // Unticked, the next showing keeps what the screen held, not the file.
  next.keepBox()->setChecked(false);
  next.bodyEdit()->setPlainText(QStringLiteral("고친 내용"));
  next.close();
  next.show();
  // This is the same screen shown a second time. The changed text survives in its edit; reading
  // the file again would have brought back the two old lines.
  EXPECT_EQ(next.bodyEdit()->toPlainText(), QStringLiteral("고친 내용"));
  EXPECT_FALSE(next.keepBox()->isChecked());
}

TEST_F(MailScreenTest, AddressListsGoToASpreadsheetAndComeBack) {
  ScriptedMessageBoxes boxes;  // "open it now?": No
  m_sender->show();
  m_sender->addresses()->setRows({{1, QStringLiteral("kim@example.kr"), QStringLiteral("김철수")},
                                  {2, QStringLiteral("lee@example.kr"), QStringLiteral("이영희")}});
  const QString path = home() + QStringLiteral("DOC/") + mailExportFileName(QDate::currentDate());
  // The folder is made here because ExportFile() does not create one: the last step of this test
  // fails on a missing folder.
  QDir().mkpath(home() + QStringLiteral("DOC"));
  ASSERT_TRUE(m_sender->ExportFile(path));
  EXPECT_TRUE(boxes.shown().last().message.endsWith(QStringLiteral(" 엑셀파일을 지금 열어보겠습니까 ?")));
  // The folder holds the exported file and nothing else, so no temporary file was left beside it.
  EXPECT_EQ(QDir(home() + QStringLiteral("DOC")).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

  // The grid is emptied first, so the rows found after the import must have come from the sheet.
  m_sender->addresses()->setRows({});
  ASSERT_TRUE(m_sender->ImportFile(path));
  ASSERT_EQ(filledRows().size(), 2);
  EXPECT_EQ(filledRows()[1].name, QStringLiteral("이영희"));

  // A file that cannot be read gives false and a message with the bare file name, without the
  // folder.
  EXPECT_FALSE(m_sender->ImportFile(home() + QStringLiteral("none.xlsx")));
  EXPECT_EQ(boxes.shown().last().message, QStringLiteral("엑셀 파일이 없습니다: none.xlsx"));  // its real reason only
  // Neither folder of this path exists. The export reports the problem and returns false instead
  // of claiming that the list was saved.
  EXPECT_FALSE(m_sender->ExportFile(home() + QStringLiteral("missing/folder/x.xlsx")));
  EXPECT_TRUE(boxes.shown().last().message.startsWith(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.")));
}

}  // namespace

#include "mail_screens_test.moc"
