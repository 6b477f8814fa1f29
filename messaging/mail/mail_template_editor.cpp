#include "mail/mail_template_editor.h"

#include "mail/mail_templates.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "routines/text_routines.h"
#include "widgets/message_boxes.h"

#include "dbf/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SLMailMsgGet");

}  // namespace

TFormSLMailMsgGet::TFormSLMailMsgGet(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      xEditGRP(new TxEdit(this)),
      xEditMSG(new TxEdit(this)),
      MemoMail(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TFormSLMailMsgGet"));
  setWindowTitle(QStringLiteral(" 메일보내기-등록"));
  xEditGRP->setObjectName(QStringLiteral("xEditGRP"));
  xEditGRP->setMaxLength(20);
  xEditGRP->setMaximumWidth(180);
  xEditMSG->setObjectName(QStringLiteral("xEditMSG"));
  MemoMail->setObjectName(QStringLiteral("MemoMail"));
  MemoMail->setMinimumSize(520, 300);

  auto* save = new QPushButton(QStringLiteral("자료저장[F12]"), this);
  save->setObjectName(QStringLiteral("BitBtnOk"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TFormSLMailMsgGet::Save);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &TFormSLMailMsgGet::Save);
  auto* cancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("메시지 그룹"), xEditGRP);
  fields->addRow(QStringLiteral("메시지 제목"), xEditMSG);
  fields->addRow(QStringLiteral("메시지 내용"), MemoMail);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
}

void TFormSLMailMsgGet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, 120, 120);
    if (Mode != u"ADD" && Table && !Table->eof()) {
      xEditGRP->setText(trimSpaceAndControls(Table->text(u"MAILGRP")));
      xEditMSG->setText(trimSpaceAndControls(Table->text(u"MAILMSG")));
      MemoMail->setPlainText(Table->text(u"MAILMEM"));
    }
  });
  xEditGRP->setFocus();
}

void TFormSLMailMsgGet::Save() {
  if (!Table) return;
  if (runShowingFailure([this] {
        writeMailTemplate(*Table, Mode == u"ADD", xEditGRP->text(), xEditMSG->text(), MemoMail->toPlainText());
      }))
    accept();
}

void TFormSLMailMsgGet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kPositionKey, y(), x()); });
  QDialog::done(result);
}
