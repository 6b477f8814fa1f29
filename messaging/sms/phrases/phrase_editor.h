#pragma once

#include "messaging/message_book_editor.h"

class SmsMessagePane;

// TFormSLSMSMsgGet, " 이모티콘-등록": adds a phrase to the phrase book or
// changes the current one (the open SLSMS.DBF cursor), as MessageBookEditor
// tells. "자료저장[F12]" writes the group and the phrase (writePhrase). A
// window of fixed size, whose position is kept under "SMSMsgGet".
// User-interface thread only.
class TFormSLSMSMsgGet : public MessageBookEditor {
  Q_OBJECT

 public:
  explicit TFormSLSMSMsgGet(QWidget* parent = nullptr);

  SmsMessagePane* messagePane() const { return m_message; }

 protected:
  void showRow(const dbf::Table& table) override;
  void writeRow(dbf::Table& table, bool append) override;

 private:
  SmsMessagePane* m_message;
};
