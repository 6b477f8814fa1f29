#pragma once

#include "messaging/message_book_editor.h"

class QPlainTextEdit;

// TFormSLMailMsgGet, " 메일보내기-등록": adds a mail template or changes the
// current one (the open SLMAIL.DBF cursor), as MessageBookEditor tells.
// "자료저장[F12]" writes the group, the subject and the body
// (writeMailTemplate). The window's position is kept under "SLMailMsgGet".
// User-interface thread only.
class TFormSLMailMsgGet : public MessageBookEditor {
  Q_OBJECT

 public:
  explicit TFormSLMailMsgGet(QWidget* parent = nullptr);

  TxEdit* subjectEdit() const { return xEditMSG; }
  QPlainTextEdit* bodyEdit() const { return MemoMail; }

 protected:
  void showRow(const dbf::Table& table) override;
  void writeRow(dbf::Table& table, bool append) override;

 private:
  TxEdit* xEditMSG;
  QPlainTextEdit* MemoMail;
};
