#pragma once

#include "office/callbacks/mail_handover.h"
#include "platform/net/smtp_client.h"

#include <QWidget>

class MailAddressList;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TxEdit;
struct MailBatchCounts;

// TFormSLMailSend, " 이메일 보내기": writes one HTML mail and sends it to
// every address of its list through the office's SMTP account, one message
// and one connection per recipient (mail_batch.h), or hands the list to the
// desktop's mail program as a mailto: link of at most 90 addresses.
// Created once at start and shown non-modally; closing hides it. It stays
// on top of the other windows.
//
// Callers set DataSet, Mode, MailName and MailAddr and show it, or hand it
// a MailRequest (MailPrepare). The list is rebuilt from those fields each
// time the screen becomes visible: mode "A" takes every row of DataSet
// whose address holds "@" (with a progress window that can stop it), "P"
// the one person, anything else none; the grid always has at least 998
// numbered rows. Subject and body are kept in the screen between showings,
// and across runs in SLMAIL.TXT and SLSTRING.INI when CheckBoxSave is on
// (mail_sender_memory.h). A batch shows a progress window; its failures go
// to PNERR.TXT, which is opened with the desktop's opener; without
// failures the summary is shown, and with CheckBoxDown on the screen
// closes when at least one mail went.
//
// Commands fail at their boundary: engine and file failures are shown and
// end the command. User-interface thread only.
class TFormSLMailSend : public QWidget, public MailHandover {
  Q_OBJECT

 public:
  explicit TFormSLMailSend(QWidget* parent = nullptr);
  ~TFormSLMailSend() override;

  dbf::Table* DataSet = nullptr;  // not owned; read while the list is built
  QString Mode;
  QString MailName;
  QString MailAddr;

  // MailHandover: takes the request's fields, builds the list and shows the
  // screen (brought to the front when it was open).
  bool MailPrepare(const MailRequest& request) override;

  // How the mails reach the server (the certificate authority a test
  // server uses); passed on to the account dialog.
  void setSmtpOptions(const net::SmtpOptions& options) { m_smtpOptions = options; }

  // Rebuilds the list from the fields. False when the user stopped it.
  bool FillList();

  // The commands of the buttons.
  void OpenSettings();     // "환경설정"
  void LoadTemplate();     // "메일양식 가져오기"
  void SaveTemplate();     // "메일양식 저장하기"
  void ImportAddresses();  // "엑셀에서 메일주소 가져오기": asks for a file
  void ExportAddresses();  // "엑셀로 메일주소 저장하기": asks for a file
  void SendSmtp();         // "SMTP 메일전송"
  void OpenMailProgram();  // "아웃룩(OutLook) 방식"
  // Reads the addresses of the sheet at path into the list. False (after
  // showing the reader's reason) when it could not be read.
  bool ImportFile(const QString& path);
  // Writes the list to path. False (after the message) when it failed.
  bool ExportFile(const QString& path);

  MailAddressList* addresses() const { return m_addresses; }
  QTableView* grid() const { return MyGrid; }
  TxEdit* subjectEdit() const { return xEditTitle; }
  QPlainTextEdit* bodyEdit() const { return MemoMail; }
  QCheckBox* keepBox() const { return CheckBoxSave; }
  QCheckBox* closeBox() const { return CheckBoxDown; }
  QPushButton* settingsButton() const { return SpeedButtonHelp; }
  QPushButton* saveTemplateButton() const { return SpeedButtonSave; }
  QPushButton* sendButton() const { return SpeedButtonSend; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildLayout();
  void restoreKept();
  void keepOnClose();
  void setRights();
  // The subject and body can go as euc-kr; else says why and false.
  bool textsCanBeSent();
  void reportBatch(const MailBatchCounts& counts);

  net::SmtpOptions m_smtpOptions;
  MailAddressList* m_addresses;
  TxEdit* xEditTitle = nullptr;
  QPlainTextEdit* MemoMail = nullptr;
  QCheckBox* CheckBoxSave = nullptr;
  QCheckBox* CheckBoxDown = nullptr;
  QTableView* MyGrid = nullptr;
  QPushButton* SpeedButtonHelp = nullptr;
  QPushButton* SpeedButtonLoad = nullptr;
  QPushButton* SpeedButtonSave = nullptr;
  QPushButton* SpeedButtonImport = nullptr;
  QPushButton* SpeedButtonExport = nullptr;
  QPushButton* SpeedButtonSend = nullptr;
  QPushButton* SpeedButtonLook = nullptr;
  QPushButton* BitBtnExit = nullptr;
  bool m_listFilled = false;  // a hand-over built the list for the show that follows
  bool m_sending = false;
};
