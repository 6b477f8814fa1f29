#pragma once

#include "messaging/message_book_list.h"

#include <QString>

class QPlainTextEdit;

// TFormSLMailMessage, " 메일보내기-양식": the list of mail templates
// (mail_templates.h) by group and subject, with the body of the current one
// beside it, as MessageBookList tells. From it the user adds, changes and
// deletes templates (rights add, change and delete) through
// TFormSLMailMsgGet and picks one:
//
//   TFormSLMailMessage list(this);
//   if (list.exec() == QDialog::Accepted) take(list.SelectedTitle, list.SelectedBody);
//
// Only "선택[F12]", Enter and a double click choose (Accepted, with the
// current template in SelectedTitle and SelectedBody); "닫기[Esc]", Esc and
// the close box leave (Rejected), so the mail being written stays as it
// was. Position and grid layout are kept under "SLMailMessage".
// User-interface thread only.
class TFormSLMailMessage : public MessageBookList {
  Q_OBJECT

 public:
  explicit TFormSLMailMessage(QWidget* parent = nullptr);

  QString SelectedBody;   // MAILMEM of the template chosen
  QString SelectedTitle;  // its MAILMSG, trimmed

  // "신규[F2]", "수정[F3]", "삭제[F4]" (each only while its button is enabled).
  void AddTemplate() { editMessage(true); }
  void ChangeTemplate() { editMessage(false); }
  void DeleteTemplate() { deleteMessage(); }

  QPlainTextEdit* bodyView() const { return MemoMem; }

  void accept() override;

 protected:
  void openBook(dbf::Table& table) override;
  std::unique_ptr<MessageBookEditor> newEditor() override;
  QString deleteQuestion(const dbf::Table& table) const override;
  void showCurrent(bool onRecord) override;

 private:
  QPlainTextEdit* MemoMem;
};
