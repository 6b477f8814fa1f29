#pragma once

#include <QDialog>
#include <QString>

class SmsMessagePane;
class TxEdit;

namespace dbf {
class Table;
}

// TFormSLSMSMsgGet, " 이모티콘-등록": adds a phrase to the phrase book or
// changes the current one. Set before exec(): Table (the open SLSMS.DBF
// cursor; for a change, on the phrase) and Mode ("ADD" for a new phrase,
// anything else to change the current row). "자료저장[F12]" writes the
// group and the phrase (writePhrase) and closes with Accepted; a failure
// is shown and the window stays. "저장취소[Esc]" leaves the table as it was.
// The window's position is kept under "SMSMsgGet". User-interface thread
// only.
class TFormSLSMSMsgGet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLSMSMsgGet(QWidget* parent = nullptr);

  dbf::Table* Table = nullptr;
  QString Mode;

  TxEdit* groupEdit() const { return m_group; }
  SmsMessagePane* messagePane() const { return m_message; }
  void Save();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  TxEdit* m_group;
  SmsMessagePane* m_message;
  bool m_shown = false;
};
