/*
 * Fits the shared message book list to mail templates: the constructor names the fields and
 * captions, and the overrides open the table, supply the editor and the delete question, and show
 * the current body. Choosing copies the current row into the two Selected fields, which the caller
 * reads after exec.
 */
#include "messaging/mail/mail_template_list.h"

#include "messaging/mail/mail_template_editor.h"
#include "messaging/mail/mail_templates.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>

TFormSLMailMessage::TFormSLMailMessage(QWidget* parent)
    : MessageBookList(parent, {.layoutKey = QStringLiteral("SLMailMessage"),
                               .groupField = QStringLiteral("MAILGRP"),
                               .lineField = QStringLiteral("MAILMSG"),
                               .lineTitle = QStringLiteral("메시지 제목"),
                               .groupWidth = 140,
                               .listStretch = 2,
                               .addCaption = QStringLiteral("신규[F2]"),
                               .changeCaption = QStringLiteral("수정[F3]"),
                               .deleteCaption = QStringLiteral("삭제[F4]"),
                               .chooseCaption = QStringLiteral("선택[F12]"),
                               .closeCaption = QStringLiteral("닫기[Esc]")}),
      MemoMem(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TFormSLMailMessage"));
  setWindowTitle(QStringLiteral(" 메일보내기-양식"));
  MemoMem->setObjectName(QStringLiteral("MemoMem"));
  MemoMem->setReadOnly(true);
  // Without focus the preview never takes the keyboard from the list, so its keys go on working.
  MemoMem->setFocusPolicy(Qt::NoFocus);
  body()->addWidget(MemoMem, 3);
  resize(900, 420);
}

void TFormSLMailMessage::openBook(dbf::Table& table) { xOpenSLMAIL(openerDataFolder(), table, true, false); }

// A fresh editor for each call. The returned pointer owns it; deleting it first also removes it
// from this parent, so it is not deleted twice.
std::unique_ptr<MessageBookEditor> TFormSLMailMessage::newEditor() {
  return std::make_unique<TFormSLMailMsgGet>(this);
}

QString TFormSLMailMessage::deleteQuestion(const dbf::Table& table) const { return mailTemplateDeleteQuestion(table); }

// Without a current record the preview is emptied, so the text of a deleted or earlier template
// does not linger.
void TFormSLMailMessage::showCurrent(bool onRecord) {
  MemoMem->setPlainText(onRecord ? table().text(u"MAILMEM") : QString());
}

// The fields are read inside the guard and the dialog is closed outside it. If reading fails, the
// reason is shown, chosen stays false and the list remains open for another try.
void TFormSLMailMessage::accept() {
  // Choosing from an empty list hands nothing over.
  bool chosen = false;
  runShowingFailure([&] {
    // Leaves only the lambda, with chosen still false, so the dialog stays open.
    if (!isOpen() || currentRecord() == 0) return;
    SelectedBody = table().text(u"MAILMEM");
    SelectedTitle = trimSpaceAndControls(table().text(u"MAILMSG"));
    chosen = true;
  });
  if (chosen) QDialog::accept();
}
