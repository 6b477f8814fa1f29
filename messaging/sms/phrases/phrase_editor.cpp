/*
 * Shows a phrase's group and text in a small window and writes them back to the current or a new
 * row. The base editor calls showRow and writeRow; both work on the table it passes in.
 */
#include "messaging/sms/phrases/phrase_editor.h"

#include "messaging/sms/phrases/phrase_book.h"
#include "messaging/sms/sender/sms_message_pane.h"

#include "foundation/edit/masked_edit.h"
#include "foundation/routines/text_routines.h"

#include "platform/dbf/table.h"

#include <QLayout>

TFormSLSMSMsgGet::TFormSLSMSMsgGet(QWidget* parent)
    : MessageBookEditor(parent, QStringLiteral("SMSMsgGet")), m_message(new SmsMessagePane(this)) {
  setObjectName(QStringLiteral("TFormSLSMSMsgGet"));
  setWindowTitle(QStringLiteral(" 이모티콘-등록"));
  groupEdit()->setObjectName(QStringLiteral("xEditGroup"));
  groupEdit()->setMinimumWidth(180);
  m_message->setObjectName(QStringLiteral("MemoMessage"));
  m_message->setMinimumSize(220, 200);
  layOut({{QStringLiteral("메시지 내용"), m_message}});
  // A window of fixed size, which keeps no size of its own in the settings.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormSLSMSMsgGet::showRow(const dbf::Table& table) {
  groupEdit()->setText(trimSpaceAndControls(table.text(u"SMSGRP")));
  m_message->setText(table.text(u"SMSMEM"));
}

void TFormSLSMSMsgGet::writeRow(dbf::Table& table, bool append) {
  const QString phrase = m_message->text();
  // The list line is derived from the text at each save, so SMSMSG cannot drift from the phrase in
  // SMSMEM.
  writePhrase(table, append, groupEdit()->text(), phraseLine(phrase), phrase);
}
