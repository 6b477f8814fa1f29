/*
 * Builds the dialog that edits the sender's mail account, tries it out and stores it. The first
 * show loads the stored account into the edits, and typedAccount() turns the edits back into an
 * account. Both the test send and the save go through typedAccount(), so a test uses what is on
 * screen, stored or not. The stored password stays in m_keptPassword and stands in while the
 * password edit is empty, so loading has to come before a test or a save.
 */
#include "messaging/mail/mail_account_dialog.h"

#include "messaging/mail/mail_account.h"
#include "messaging/mail/mail_batch.h"
#include "messaging/mail/mail_links.h"
#include "messaging/mail/mail_message.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/forms/form_memory.h"
#include "foundation/widgets/command_button.h"
#include "foundation/widgets/dialog_open.h"
#include "foundation/widgets/help_pages.h"
#include "foundation/widgets/memo_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/wait_cursor.h"

#include "platform/failure.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shared by both test routes, so the SMTP mail and the one opened in the mail program carry the
// same subject.
const QString kTestSubject = QStringLiteral("나의 메일주소로 메모장의 내용을 보내봅니다");

}  // namespace

// Builds the widgets and connects them; the account is not read here but on the first show. The
// edits start as children of the dialog and move to the tab page when their layouts are attached
// to it.
TFormSLMailHelp::TFormSLMailHelp(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      xEditMail_Site(new TxEdit(this)),
      xEditMail_Port(new TxEdit(this)),
      xEditMail_User(new TxEdit(this)),
      xEditMail_Pass(new QLineEdit(this)),
      xEditMail_Addr(new TxEdit(this)),
      MemoMail(new MemoEdit(this)) {
  setObjectName(QStringLiteral("TFormSLMailHelp"));
  setWindowTitle(QStringLiteral(" 이메일 회원가입 및 이용안내"));

  auto* page = new QWidget(this);
  auto* pageLayout = new QVBoxLayout(page);
  for (const QString& note : {QStringLiteral("프로그램내에서 이메일을 보내기 위해서는 메일 계정이 필요합니다."),
                              QStringLiteral("네이버, 코리아닷컴, 한메일, 네이트 등에서 회원가입을 하면 계정이 만들어집니다."),
                              QStringLiteral("위의 사이트들은 외부에서 메일을 보내기 위한 기능이 제한되어있습니다."),
                              QStringLiteral("POP3, SMTP를 제공하는 메일계정이 있어야 합니다."),
                              QStringLiteral("자체 메일서버가 있는 경우도 가능합니다.")})
    pageLayout->addWidget(new QLabel(note, page));

  xEditMail_Site->setObjectName(QStringLiteral("xEditMail_Site"));
  xEditMail_Port->setObjectName(QStringLiteral("xEditMail_Port"));
  // Five digits are enough for the highest port number, 65535; the length is the one limit set
  // here, the content is not checked.
  xEditMail_Port->setMaxLength(5);
  xEditMail_User->setObjectName(QStringLiteral("xEditMail_User"));
  xEditMail_Pass->setObjectName(QStringLiteral("xEditMail_Pass"));
  xEditMail_Pass->setEchoMode(QLineEdit::Password);
  xEditMail_Addr->setObjectName(QStringLiteral("xEditMail_Addr"));
  auto* fields = new QGridLayout;
  // One entry per grid row: caption, edit and example. The password edit is a plain QLineEdit and
  // the others are TxEdit, so the tuple holds the common base pointer.
  const QList<std::tuple<QString, QLineEdit*, QString>> rows = {
      {QStringLiteral("SMTP 서 버 명"), xEditMail_Site, QStringLiteral("예) smtp.mail.co.kr")},
      {QStringLiteral("SMTP 포트번호"), xEditMail_Port, QStringLiteral("예) 25")},
      {QStringLiteral("회원 아 이 디"), xEditMail_User, QStringLiteral("예) myid@mail.co.kr")},
      {QStringLiteral("회원 비밀번호"), xEditMail_Pass, QStringLiteral("예) 메일 비밀번호")},
      {QStringLiteral("나의 메일주소"), xEditMail_Addr, QStringLiteral("예) myid@mail.co.kr")}};
  for (int r = 0; r < rows.size(); ++r) {
    const auto& [caption, edit, example] = rows[r];
    edit->setMinimumWidth(220);
    fields->addWidget(new QLabel(caption, page), r, 0);
    fields->addWidget(edit, r, 1);
    fields->addWidget(new QLabel(example, page), r, 2);
  }
  pageLayout->addLayout(fields);

  MemoMail->setObjectName(QStringLiteral("MemoMail"));
  MemoMail->setPlainText(mailSampleBody());
  MemoMail->setMinimumHeight(140);
  auto* test = new QGroupBox(QStringLiteral("나의 메일주소로 메모장의 내용을 보내봅니다"), page);
  auto* testLayout = new QVBoxLayout(test);
  testLayout->addWidget(MemoMail, 1);
  auto* testButtons = new QHBoxLayout;
  auto* smtp = commandButton(QStringLiteral("SpeedButtonTest"), QStringLiteral("SMTP 방식"), test);
  auto* look = commandButton(QStringLiteral("SpeedButtonLook"), QStringLiteral("아웃룩(OutLook) 방식"), test);
  testButtons->addWidget(smtp);
  testButtons->addWidget(look);
  testButtons->addStretch(1);
  testLayout->addLayout(testButtons);
  pageLayout->addWidget(test, 1);

  auto* tabs = new QTabWidget(this);
  tabs->addTab(page, QStringLiteral(" 1.회원가입 및 로그인 "));

  auto* help = commandButton(QStringLiteral("SpeedButtonHelp"), QStringLiteral("도움말[F1]"), this);
  auto* ok = commandButton(QStringLiteral("BitBtnOk"), QStringLiteral("확인[Esc]"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(help);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs, 1);
  layout->addLayout(bottom);

  connect(smtp, &QPushButton::clicked, this, &TFormSLMailHelp::SendTest);
  connect(look, &QPushButton::clicked, this, &TFormSLMailHelp::OpenMailProgram);
  connect(help, &QPushButton::clicked, this, [] { xOpenHelpPage(QStringLiteral("u_cow124"), QStringLiteral("u")); });
  connect(ok, &QPushButton::clicked, this, &TFormSLMailHelp::accept);
  // editingFinished comes on Enter or when the edit loses focus, so the address is not filled in
  // or lowercased while the user is still typing.
  connect(xEditMail_User, &QLineEdit::editingFinished, this, &TFormSLMailHelp::fillBlankAddress);
  connect(xEditMail_Addr, &QLineEdit::editingFinished, this,
          [this] { xEditMail_Addr->setText(xEditMail_Addr->text().toLower()); });
  resize(640, 560);
}

// Qt sends a show event each time the dialog is shown again. m_shown limits the loading to the
// first one; without it, a later show would overwrite what the user had typed with the stored
// account.
void TFormSLMailHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  openOnShow(this, [this] {
    setFormColor(this, xColor());
    loadAccount();
  });
}

// Fills the edits from the stored account. The password goes to m_keptPassword instead of its
// edit, where the placeholder takes its place; an empty edit then means "not changed" to
// typedAccount() and SaveAccount().
void TFormSLMailHelp::loadAccount() {
  const MailAccount account = readMailAccount();
  xEditMail_Site->setText(account.Site);
  xEditMail_Port->setText(account.Port);
  xEditMail_User->setText(account.User);
  m_keptPassword = account.Pass;
  xEditMail_Pass->clear();
  xEditMail_Pass->setPlaceholderText(QStringLiteral("(설정됨)"));
  xEditMail_Addr->setText(account.Addr);
}

void TFormSLMailHelp::fillBlankAddress() {
  if (xEditMail_Addr->text().trimmed().isEmpty() && xEditMail_User->text().contains(u'@'))
    xEditMail_Addr->setText(xEditMail_User->text().trimmed().toLower());
}

// Gives the account as the edits stand now. The address is lowercased here as well as on leaving
// its edit, because Esc can close the dialog while the cursor is still in that edit and its
// editingFinished has not come.
MailAccount TFormSLMailHelp::typedAccount() const {
  const QString typed = xEditMail_Pass->text();
  return {xEditMail_Site->text(), xEditMail_Port->text(), xEditMail_User->text(),
          typed.isEmpty() ? m_keptPassword : typed, xEditMail_Addr->text().toLower()};
}

// Copies the account before pending events run, so the whole test works with one set of values. A
// Failure ends in a message box and leaves the dialog open for another try.
void TFormSLMailHelp::SendTest() {
  const MailAccount account = typedAccount();
  QCoreApplication::processEvents();
  try {
    // Lives inside the try block, so it is destroyed before either message box appears, on success
    // and on failure alike.
    const WaitCursor wait;
    // The row carries no name, so the To header holds the bare address. Sender and recipient are
    // both account.Addr.
    sendMailTo(account, m_smtpOptions, kTestSubject, MemoMail->toPlainText(), {1, account.Addr, QString()},
               MailCharset::Utf8);
  } catch (const Failure& failure) {
    xShowMsg(mailWrappedText(QStringLiteral("실패 : ") + failure.text()));
    return;
  }
  xShowMsg(QStringLiteral("성공적으로 메일을 보냈습니다"));
}

// Needs the address edit and the memo but none of the server fields, so it can be used before the
// SMTP part is filled in. The message appears when the desktop reports that it could not open the
// link.
void TFormSLMailHelp::OpenMailProgram() {
  if (!QDesktopServices::openUrl(mailtoLink(xEditMail_Addr->text(), kTestSubject, MemoMail->toPlainText())))
    xShowMsg(QStringLiteral("메일 프로그램을 열 수 없습니다."));
}

// The second argument tells whether a password was typed. The account passed along holds the kept
// password when none was, so the flag is what tells the two cases apart.
void TFormSLMailHelp::SaveAccount() {
  writeMailAccount(typedAccount(), !xEditMail_Pass->text().isEmpty());
}

// Closes the dialog only when runShowingFailure() returns true for the save; otherwise it stays
// open with the edits as typed.
void TFormSLMailHelp::accept() {
  if (runShowingFailure([this] { SaveAccount(); })) QDialog::accept();
}

// QDialog's own handling of Esc is to reject, which would close without saving, so Esc is caught
// here and sent to accept(). Keys other than Esc and F1 keep their usual handling.
void TFormSLMailHelp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    accept();
  else if (event->key() == Qt::Key_F1)
    xOpenHelpPage(QStringLiteral("u_cow124"), QStringLiteral("u"));
  else
    QDialog::keyPressEvent(event);
}
