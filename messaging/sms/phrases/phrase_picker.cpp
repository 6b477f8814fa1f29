/*
 * Lists the phrase book and previews the current phrase with those that follow it. The base list
 * opens the table through openBook, asks newEditor for the editing window and calls showCurrent to
 * fill the previews. On closing, done copies the current row's phrase into SelectedText, where the
 * caller reads it after exec.
 */
#include "messaging/sms/phrases/phrase_picker.h"

#include "messaging/sms/phrases/phrase_book.h"
#include "messaging/sms/phrases/phrase_editor.h"

#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kPreviews = 6;

}  // namespace

TFormSLSMSMessage::TFormSLSMSMessage(QWidget* parent)
    : MessageBookList(parent, {.layoutKey = QStringLiteral("xSMSMessage"),
                               .groupField = QStringLiteral("SMSGRP"),
                               .lineField = QStringLiteral("SMSMSG"),
                               .lineTitle = QStringLiteral("메시지 내용"),
                               .groupWidth = 120,
                               .listStretch = 1,
                               .addCaption = QStringLiteral("신규입력[F2]"),
                               .changeCaption = QStringLiteral("자료수정[F3]"),
                               .deleteCaption = QStringLiteral("자료삭제[F4]"),
                               .chooseCaption = QStringLiteral("자료선택[F12]"),
                               .closeCaption = QStringLiteral("작업완료[Esc]")}) {
  setObjectName(QStringLiteral("TFormSLSMSMessage"));
  setWindowTitle(QStringLiteral(" 문자메시지 - 이모티콘"));

  auto* previews = new QGridLayout;
  for (int i = 0; i < kPreviews; ++i) {
    auto* preview = new QPlainTextEdit(this);
    preview->setObjectName(QStringLiteral("MemoMessageF%1").arg(i + 1));
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setFixedSize(150, 120);
    // Keeps the keyboard in the list: Tab and clicks do not move the focus into a preview.
    preview->setFocusPolicy(Qt::NoFocus);
    // Two rows of three, filled row by row: i = 4 lands in row 1, column 1.
    previews->addWidget(preview, i / 3, i % 3);
    m_previews.append(preview);
  }
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addLayout(previews);
  previewColumn->addStretch(1);
  body()->addLayout(previewColumn);
  resize(1000, 400);
}

void TFormSLSMSMessage::openBook(dbf::Table& table) { xOpenSLSMS(openerDataFolder(), table, true, false); }

std::unique_ptr<MessageBookEditor> TFormSLSMSMessage::newEditor() { return std::make_unique<TFormSLSMSMsgGet>(this); }

QString TFormSLSMSMessage::deleteQuestion(const dbf::Table& table) const { return phraseDeleteQuestion(table); }

void TFormSLSMSMessage::showCurrent(bool onRecord) {
  // All are cleared first, so previews past the end of the table, or all six when there is no
  // record, stay blank.
  for (QPlainTextEdit* preview : m_previews) preview->clear();
  if (!onRecord) return;
  for (QPlainTextEdit* preview : m_previews) {
    if (table().eof()) break;
    QString phrase = table().text(u"SMSMEM");
    preview->setPlainText(phrase.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Moves the table's own cursor, so the following phrases come in the order of the list.
    table().skip();
  }
}

void TFormSLSMSMessage::done(int result) {
  // The phrase must be read before the base class finishes the dialog. A table that is not open
  // leaves SelectedText unchanged, and an open one without a current record empties it.
  runShowingFailure([this] {
    if (isOpen()) SelectedText = currentRecord() > 0 ? table().text(u"SMSMEM") : QString();
  });
  MessageBookList::done(result);
}
