#include "sms/phrases/phrase_editor.h"

#include "sms/phrases/phrase_book.h"
#include "sms/sender/sms_message_pane.h"

#include "edit/masked_edit.h"
#include "forms/form_memory.h"
#include "routines/text_routines.h"
#include "widgets/message_boxes.h"

#include "dbf/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kPositionKey = QStringLiteral("SMSMsgGet");

}  // namespace

TFormSLSMSMsgGet::TFormSLSMSMsgGet(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint),
      m_group(new TxEdit(this)),
      m_message(new SmsMessagePane(this)) {
  setObjectName(QStringLiteral("TFormSLSMSMsgGet"));
  setWindowTitle(QStringLiteral(" 이모티콘-등록"));
  m_group->setObjectName(QStringLiteral("xEditGroup"));
  m_group->setMaxLength(20);
  m_group->setMinimumWidth(180);
  m_message->setObjectName(QStringLiteral("MemoMessage"));
  m_message->setMinimumSize(220, 200);

  auto* save = new QPushButton(QStringLiteral("자료저장[F12]"), this);
  save->setObjectName(QStringLiteral("BitBtnOk"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TFormSLSMSMsgGet::Save);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, &TFormSLSMSMsgGet::Save);
  auto* cancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
  cancel->setObjectName(QStringLiteral("BitBtnCancel"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("메시지 그룹"), m_group);
  fields->addRow(QStringLiteral("메시지 내용"), m_message);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
  // A window of fixed size, which keeps no size of its own in the settings.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormSLSMSMsgGet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  runShowingFailure([this] {
    setFormColor(this, xColor());
    xReadPosition(this, kPositionKey, 120, 120);
    if (Mode != u"ADD" && Table && !Table->eof()) {
      m_group->setText(trimSpaceAndControls(Table->text(u"SMSGRP")));
      m_message->setText(Table->text(u"SMSMEM"));
    }
  });
  m_group->setFocus();
}

void TFormSLSMSMsgGet::Save() {
  if (!Table) return;
  const QString phrase = m_message->text();
  if (runShowingFailure([&] { writePhrase(*Table, Mode == u"ADD", m_group->text(), phraseLine(phrase), phrase); }))
    accept();
}

void TFormSLSMSMsgGet::done(int result) {
  runShowingFailure([this] { xWritePosition(this, kPositionKey, y(), x()); });
  QDialog::done(result);
}
