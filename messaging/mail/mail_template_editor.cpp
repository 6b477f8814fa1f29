/*
 * Puts the mail template fields into the shared message book editor: it adds a subject and a body
 * to the base's group field, fills them from the table's current row and hands them to
 * writeMailTemplate on saving.
 */
#include "messaging/mail/mail_template_editor.h"

#include "messaging/mail/mail_templates.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/text_routines.h"
#include "foundation/widgets/memo_edit.h"

#include "platform/dbf/table.h"

#include <QPlainTextEdit>

TFormSLMailMsgGet::TFormSLMailMsgGet(QWidget* parent)
    : MessageBookEditor(parent, QStringLiteral("SLMailMsgGet")),
      xEditMSG(new TxEdit(this)),
      MemoMail(new MemoEdit(this)) {
  setObjectName(QStringLiteral("TFormSLMailMsgGet"));
  setWindowTitle(QStringLiteral(" 메일보내기-등록"));
  groupEdit()->setObjectName(QStringLiteral("xEditGRP"));
  groupEdit()->setMaximumWidth(180);
  xEditMSG->setObjectName(QStringLiteral("xEditMSG"));
  MemoMail->setObjectName(QStringLiteral("MemoMail"));
  MemoMail->setMinimumSize(520, 300);
  // Comes last because it places the two widgets created in the initializer list.
  layOut({{QStringLiteral("메시지 제목"), xEditMSG}, {QStringLiteral("메시지 내용"), MemoMail}});
}

// Group and subject are trimmed for display, but the body is shown as stored, so its indents and
// blank lines survive an edit.
void TFormSLMailMsgGet::showRow(const dbf::Table& table) {
  groupEdit()->setText(trimSpaceAndControls(table.text(u"MAILGRP")));
  xEditMSG->setText(trimSpaceAndControls(table.text(u"MAILMSG")));
  MemoMail->setPlainText(table.text(u"MAILMEM"));
}

// The append flag is passed on unchanged and tells a new row from a change of the current one.
void TFormSLMailMsgGet::writeRow(dbf::Table& table, bool append) {
  writeMailTemplate(table, append, groupEdit()->text(), xEditMSG->text(), MemoMail->toPlainText());
}
