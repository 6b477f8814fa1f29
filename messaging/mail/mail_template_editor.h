#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class TxEdit;

namespace dbf {
class Table;
}

// TFormSLMailMsgGet, " 메일보내기-등록": adds a mail template or changes the
// current one. Set before exec(): Table (the open SLMAIL.DBF cursor; for a
// change, on the template) and Mode ("ADD" for a new template, anything
// else to change the current row). "자료저장[F12]" writes the group, the
// subject and the body (writeMailTemplate) and closes with Accepted; a
// failure is shown and the window stays. "저장취소[Esc]" leaves the table
// as it was. The window's position is kept under "SLMailMsgGet".
// User-interface thread only.
class TFormSLMailMsgGet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLMailMsgGet(QWidget* parent = nullptr);

  dbf::Table* Table = nullptr;
  QString Mode;

  TxEdit* groupEdit() const { return xEditGRP; }
  TxEdit* subjectEdit() const { return xEditMSG; }
  QPlainTextEdit* bodyEdit() const { return MemoMail; }
  void Save();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  TxEdit* xEditGRP;
  TxEdit* xEditMSG;
  QPlainTextEdit* MemoMail;
  bool m_shown = false;
};
