#pragma once

#include "office/lookup_tables/lookup_tables.h"
#include "foundation/screens/data_screen.h"

#include <QColor>

#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class TxEdit;

// TFormIKTable01 to TFormIKTable19: the editor of one lookup table
// (lookup_tables.h), on the shared data-screen frame, with the reference
// data's mode captions ("자료조회", "신규입력", "자료수정"). The grid lists
// the display order and the value in SEQ order; the panel edits both, and in
// tables 15 and 16 the value's colours through a sample and two colour
// buttons. Every command writes to the table at once (each row locked,
// written, committed and unlocked); there is nothing to return.
//
// Commands: "입력[F2]" ("신규[F2]" in 02 and 13), "수정[F3]" (also a double
// click on a row) and "삭제[F4]" (asking with the row's value) need the
// session rights to add, change and delete; "저장[F12]", "취소[Esc]",
// "완료[Esc]". exec() (the frame's) shows the editor modally. The grid's popup menu:
// export to a spreadsheet, import one (TFormILTableImport) and renumber in
// value order. A display order is zero-filled to its width when the focus
// leaves its field and again when it is saved. A value is saved without
// leading and trailing blanks; a blank one, or one another row holds, is
// refused with a message (lookupEntryRefusal()) and the entry stays.
//
// A failure of the engine ends the command with its message (the frame's
// boundary); the window stays open. User-interface thread only.
class TFormIKTable : public DataScreen {
  Q_OBJECT

 public:
  // REQUIRES: lookupTableMember(number) is not null.
  explicit TFormIKTable(int number, QWidget* parent = nullptr);
  ~TFormIKTable() override;

  const LookupTableMember& member() const { return m_member; }

  // The popup menu's commands.
  void PopUpExcel();
  void PopUpImport();
  void PopUpSeq();
  // "배경색" and "글자색" (tables 15 and 16, while editing).
  void chooseBackground();
  void chooseTextColor();

  TxEdit& seqEdit() const { return *m_seq; }
  TxEdit& dataEdit() const { return *m_data; }
  // The colour sample of tables 15 and 16; nullptr in the others.
  QLineEdit* colorSample() const { return m_sample; }
  QMenu* popupMenu() const { return m_popup; }

  // Choosers the commands ask; by default the platform's dialogs. A test
  // installs its own. The colour chooser gets the current colour and gives
  // the chosen one, or nothing when cancelled; the file chooser gives the
  // spreadsheet to import, or an empty text.
  std::function<std::optional<QColor>(const QColor& current)> chooseColor;
  std::function<QString()> chooseImportFile;

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void modeChanged(ScreenMode mode) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static DataScreenSetup setupOf(const LookupTableMember& member);
  void buildPanel();
  void buildNavigator();
  void buildPopup();
  void showColors();

  const LookupTableMember& m_member;
  TxEdit* m_seq;
  TxEdit* m_data;
  QLineEdit* m_sample = nullptr;
  QList<QWidget*> m_colorButtons;
  QMenu* m_popup = nullptr;
  LookupColors m_colors;
};
