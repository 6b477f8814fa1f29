/*
 * Carries out what the mail sender's buttons ask for, passing the subject, the body and the
 * address list between the screen's widgets and the mail, sheet and template functions. Sending
 * checks the texts, reads the account, runs the batch under a progress window and then reports the
 * counts. Import replaces the list from a workbook and export writes it to one. Most commands run
 * inside runShowingFailure, so a Failure ends the command with a message instead of leaving the
 * click handler. The m_sending flag is shared with the close handler and is set for as long as a
 * batch runs.
 */
#include "messaging/mail/mail_sender_screen.h"

#include "messaging/mail/mail_account.h"
#include "messaging/mail/mail_account_dialog.h"
#include "messaging/mail/mail_address_list.h"
#include "messaging/mail/mail_batch.h"
#include "messaging/mail/mail_links.h"
#include "messaging/mail/mail_template_list.h"
#include "messaging/mail/mail_templates.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/program_folder.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/widgets/message_boxes.h"
#include "foundation/widgets/offer_box.h"
#include "foundation/widgets/progress_windows.h"
#include "foundation/widgets/wait_cursor.h"

#include "platform/failure.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"
#include "platform/text/unencodable_character.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

// The commands of the mail sender's buttons.

namespace {

const QString kSheetFilter = QStringLiteral("Excel Files (*.xls *.xlsx)");

// Marks a batch as running for its length, however it ends.
class SendingScope {
 public:
  // Holds a reference to the screen's flag, so the destructor clears it on a normal end and when
  // an exception unwinds. A copy would clear the flag early, hence the deleted copy operations.
  explicit SendingScope(bool& sending) : m_sending(sending) { m_sending = true; }
  ~SendingScope() { m_sending = false; }
  SendingScope(const SendingScope&) = delete;
  SendingScope& operator=(const SendingScope&) = delete;

 private:
  bool& m_sending;
};

}  // namespace

void TFormSLMailSend::OpenSettings() {
  TFormSLMailHelp settings(this);
  // Must come before exec, which returns only once the dialog is closed.
  settings.setSmtpOptions(m_smtpOptions);
  settings.exec();
}

void TFormSLMailSend::LoadTemplate() {
  TFormSLMailMessage list(this);
  // Leaving the list without a choice keeps the subject and body as they are; a choice replaces
  // both.
  if (list.exec() != QDialog::Accepted) return;
  xEditTitle->setText(list.SelectedTitle);
  MemoMail->setPlainText(list.SelectedBody);
}

void TFormSLMailSend::SaveTemplate() {
  if (xIsBlank(MemoMail->toPlainText())) {
    xShowMsg(QStringLiteral("메모창의 내용이 비워있으므로 저장이 안됩니다."));
    return;
  }
  runShowingFailure([this] { keepMailTemplate(openerDataFolder(), xEditTitle->text(), MemoMail->toPlainText()); });
}

void TFormSLMailSend::ImportAddresses() {
  const QString path = QFileDialog::getOpenFileName(this, SpeedButtonImport->text(), QString(), kSheetFilter);
  if (!path.isEmpty()) ImportFile(path);
}

bool TFormSLMailSend::ImportFile(const QString& path) {
  QStringList refused;
  const bool read = runShowingFailure([&] {
    const WaitCursor wait;
    // The sheet is read and turned into rows before setRows runs, so a workbook that cannot be
    // read leaves the present list alone.
    m_addresses->setRows(mailRowsOfSheet(sheet::readFirstSheet(path), &refused));
  });
  if (!read) return false;
  if (!refused.isEmpty())
    xShowMsg(QStringLiteral("메일에 쓸 수 없는 글자가 있는 %1개의 행은 가져오지 않았습니다.\r\r").arg(refused.size()) +
             refused.join(u'\r'));
  // Refused rows do not count as a failure: the others are in the list by now.
  return true;
}

void TFormSLMailSend::ExportAddresses() {
  // The name is joined without a separator, so programFolder() has to end in one. The folder is
  // created before the dialog opens there.
  const QString folder = programFolder() + QStringLiteral("DOC");
  QDir().mkpath(folder);
  const QString proposed = QDir(folder).filePath(mailExportFileName(QDate::currentDate()));
  const QString path =
      QFileDialog::getSaveFileName(this, SpeedButtonExport->text(), proposed, QStringLiteral("Excel Files (*.xlsx)"));
  if (!path.isEmpty()) ExportFile(path);
}

bool TFormSLMailSend::ExportFile(const QString& path) {
  // Has its own catch instead of runShowingFailure because the message gets a lead sentence and a
  // beep. The wait cursor lives inside the try block and is gone before either message appears.
  try {
    const WaitCursor wait;
    sheet::writeXlsx(path, mailSheetOf(m_addresses->rows()));
  } catch (const Failure& failure) {
    QApplication::beep();
    xShowMsg(QStringLiteral("문제가 발생하여 자료를 저장할 수 없습니다.\r\r") + failure.text());
    return false;
  }
  if (xOffer(QStringLiteral("작업을 정상적으로 완료하였습니다.\r\r") + QDir::toNativeSeparators(path) +
             QStringLiteral(" 엑셀파일을 지금 열어보겠습니까 ?")))
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return true;
}

bool TFormSLMailSend::textsCanBeSent() {
  // One pass covers subject and body, so the character named is the first bad one in that order.
  // Recipients' names are not part of this check.
  const QString texts = xEditTitle->text() + MemoMail->toPlainText();
  const QString bad = cp949::firstUnencodableCharacter(texts);
  if (bad.isEmpty()) return true;
  xShowMsg(QStringLiteral("'%1'은(는) 메일에 쓸 수 없는 글자입니다.\r\r제목과 내용을 고친 뒤에 보내십시오.").arg(bad));
  return false;
}

void TFormSLMailSend::SendSmtp() {
  // The progress window lets events through, so a second click can arrive during a batch; the flag
  // turns it away.
  if (m_sending || !textsCanBeSent()) return;
  runShowingFailure([this] {
    const MailAccount account = readMailAccount();
    if (const QString problem = mailAccountProblem(account); !problem.isEmpty()) {
      xShowMsg(problem);
      return;
    }
    // Subject and body are copied once, so every recipient gets the same mail even if the fields
    // change during the batch.
    const QString subject = xEditTitle->text();
    const QString body = MemoMail->toPlainText();
    MailBatchCounts counts;
    {
      // Set before the progress window exists, and cleared at the end of this block, before
      // reportBatch: close() called there would be ignored while the flag is still on.
      const SendingScope sending(m_sending);
      const WaitCursor wait;
      TFormProgressTerm progress;
      progress.show();
      progress.SetTitle(QStringLiteral("메일을 보내는 중입니다."));
      counts = sendMailBatch(
          m_addresses->rows(),
          [&](const MailRow& row) { sendMailTo(account, m_smtpOptions, subject, body, row); },
          mailFailureListPath(), [&progress](int mail, int mails) {
            progress.SetMax(mails);
            progress.SetPosition(mail);
            return !progress.Stopped();
          });
    }
    reportBatch(counts);
  });
}

// With failed or unknown mails the failure list is opened, and the summary appears only if that
// does not work. With 5 sent, 0 failed and 2 left, the summary is shown but the screen stays open,
// since closing needs left to be 0.
void TFormSLMailSend::reportBatch(const MailBatchCounts& counts) {
  if (counts.failed > 0 || counts.unknown > 0) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(mailFailureListPath())))
      xShowMsg(mailBatchSummary(counts) + QStringLiteral("\r\r실패 목록: ") +
               QDir::toNativeSeparators(mailFailureListPath()));
    return;
  }
  xShowMsg(mailBatchSummary(counts));
  if (CheckBoxDown->isChecked() && counts.sent > 0 && counts.left == 0) close();
}

void TFormSLMailSend::OpenMailProgram() {
  runShowingFailure([this] {
    const MailAccount account = readMailAccount();
    // Only the sender's address is used from the account. The texts skip the CP949 check, as they
    // go into a link and not into a euc-kr message.
    const QUrl link =
        mailtoLink(account.Addr, xEditTitle->text().trimmed(), MemoMail->toPlainText(), mailtoAddresses(m_addresses->rows()));
    if (!QDesktopServices::openUrl(link)) xShowMsg(QStringLiteral("메일 프로그램을 열 수 없습니다."));
  });
}
