#pragma once

#include "foundation/screens/data_screen.h"

class QPushButton;
class TxEdit;

// TFormSLComTable (" 테이블관리"): maintains one pick list of the other
// details, a column of SLCOMT.DBF (list_columns.h), on the shared
// data-screen frame; a window that stays on top, shown modally (exec()) by
// the pick-list menu and freed. The grid shows listField under
// listCaption, the panel its entry ("내 용", 20 bytes).
//
// Commands: "신규입력[F2]" (right ADD: a new entry at the end of the list),
// "자료수정[F3]" or a double click (REP), "자료삭제[F4]" (DEL, after a
// question naming the entry: the entries below move up a row and the last
// becomes blank), "빈칸추가[F5] " (REP: a blank entry below the current one,
// which the panel then takes to be typed in place), "저장[F12]",
// "취소[Esc]" and "작업완료[Esc]". The shifts hold the table while they run,
// so another PC's edit waits for them, and take a list of any length; the
// other lists keep their entries.
//
// Position and grid layout are kept under "SLComTable". Failures of the
// engine end the command with their message (the frame). User-interface
// thread only.
class TFormSLComTable : public DataScreen {
  Q_OBJECT

 public:
  TFormSLComTable(QString listField, QString listCaption, QWidget* parent = nullptr);
  ~TFormSLComTable() override;

  // "빈칸추가[F5] ", as its button runs it: nothing outside browse mode or
  // without the right.
  void insertBlank();

  TxEdit* entryEdit() const { return m_entry; }
  QPushButton* insertBlankButton() const { return m_insertBlank; }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void modeChanged(ScreenMode mode) override;

 private:
  void focusEntry();

  QString m_field;
  TxEdit* m_entry;
  QPushButton* m_insertBlank;
};
