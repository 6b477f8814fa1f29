#pragma once

#include "messaging/message_book_list.h"

#include <QList>
#include <QString>

class QPlainTextEdit;

// TFormSLSMSMessage, " 문자메시지 - 이모티콘": the phrase book's picker
// (phrase_book.h), as MessageBookList tells. A modal list of the phrases by
// group and text, with the current phrase and the five after it shown as
// on a phone; from it the user adds, changes and deletes phrases (rights
// add, change and delete) through TFormSLSMSMsgGet and picks one:
//
//   TFormSLSMSMessage picker(this);
//   if (picker.exec() == QDialog::Accepted) pane->setText(picker.SelectedText);
//
// "자료선택[F12]", Enter and a double click choose (Accepted); "작업완료[Esc]"
// and the close box leave (Rejected). SelectedText is the phrase of the
// row current when the window closed, whichever way it closed. Window
// position and grid layout are kept under "xSMSMessage". User-interface
// thread only.
class TFormSLSMSMessage : public MessageBookList {
  Q_OBJECT

 public:
  explicit TFormSLSMSMessage(QWidget* parent = nullptr);

  QString SelectedText;

  // "신규입력[F2]", "자료수정[F3]", "자료삭제[F4]" (each only while its
  // button is enabled).
  void AddPhrase() { editMessage(true); }
  void ChangePhrase() { editMessage(false); }
  void DeletePhrase() { deleteMessage(); }

  // Preview i (0 to 5): the current phrase and the five after it.
  QPlainTextEdit* preview(int i) const { return m_previews.value(i); }

 protected:
  void openBook(dbf::Table& table) override;
  std::unique_ptr<MessageBookEditor> newEditor() override;
  QString deleteQuestion(const dbf::Table& table) const override;
  void showCurrent(bool onRecord) override;
  void done(int result) override;

 private:
  QList<QPlainTextEdit*> m_previews;
};
