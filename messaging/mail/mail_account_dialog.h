#pragma once

#include "platform/net/smtp_client.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TxEdit;
struct MailAccount;

// TFormSLMailHelp, " 이메일 회원가입 및 이용안내": the office's mail account
// (mail_account.h) with a test send to the own address. "확인[Esc]" and Esc
// keep what was typed and close with Accepted; the close box leaves the
// account as it was. The password is never shown: its edit starts empty
// (its hint says that one is kept), and a password typed there replaces
// the kept one when the dialog closes with OK; an empty edit keeps it.
// Leaving the user field puts the user name into a blank own address when
// it holds "@". User-interface thread only.
class TFormSLMailHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLMailHelp(QWidget* parent = nullptr);

  // How the test mail reaches the server (the certificate authority a test
  // server uses).
  void setSmtpOptions(const net::SmtpOptions& options) { m_smtpOptions = options; }

  // "SMTP 방식": sends the memo, as UTF-8, from and to the own address with
  // the account as typed; tells the outcome ("성공적으로 메일을 보냈습니다"
  // or "실패 : " + the reason).
  void SendTest();
  // "아웃룩(OutLook) 방식": opens the desktop's mail program on a mail of the
  // memo to the own address.
  void OpenMailProgram();
  // Writes the account as typed (mail_account.h).
  void SaveAccount();

  TxEdit* siteEdit() const { return xEditMail_Site; }
  TxEdit* portEdit() const { return xEditMail_Port; }
  TxEdit* userEdit() const { return xEditMail_User; }
  QLineEdit* passwordEdit() const { return xEditMail_Pass; }
  TxEdit* addressEdit() const { return xEditMail_Addr; }
  QPlainTextEdit* memo() const { return MemoMail; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void loadAccount();
  void fillBlankAddress();
  MailAccount typedAccount() const;

  net::SmtpOptions m_smtpOptions;
  QString m_keptPassword;
  TxEdit* xEditMail_Site;
  TxEdit* xEditMail_Port;
  TxEdit* xEditMail_User;
  QLineEdit* xEditMail_Pass;
  TxEdit* xEditMail_Addr;
  QPlainTextEdit* MemoMail;
  bool m_shown = false;
};
