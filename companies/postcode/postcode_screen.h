#pragma once

#include "foundation/screens/data_screen.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TxEdit;

// TFormPostMain (" 전국우편번호"): browse, add, change, delete and find the
// rows of the parcel-number postcode table POSTCODE.DBF (opened with
// xOpenPOSTCODE), and rebuild the area code and whole address of every
// row; on the shared data-screen frame, created by the main window's menu,
// shown modally (exec()) and freed.
//
// Commands: "신규[F2]" (right ADD), "수정[F3]" or a double click (REP),
// "삭제[F4]" (DEL; on an empty table a message only), "검색[F5]" (the
// address dialog, TxZipCode::SeekRecNo), "자료구성[F7]" (SUP; the rebuild
// under a progress window, after a question), "자료저장[F12]",
// "저장취소[Esc]" and "완료[Esc]". The sort choice ("우편번호순", "주소순")
// starts at the postcode order on every show.
//
// "자동입력기능" makes a new row start from the row shown (its postcode's
// first three characters and a hyphen, its province, city, town, parcel
// number and area code); "자동수정기능" moves a saved change on to the next
// row, so rows can be changed one after the other. Both are kept per PC
// (SLFOUND.INI, POSTAUTO and POSTMODI) when the screen closes; the window
// position under "PostMain".
//
// A table that cannot be opened shows the engine's message and closes the
// screen; failures of a command end it with their message (the frame).
// User-interface thread only.
class TFormPostMain : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormPostMain(QWidget* parent = nullptr);
  ~TFormPostMain() override;

  // The commands of the screen's own buttons, as they run them: nothing
  // outside browse mode or without the right.
  void deleteRow();
  void rebuild();
  // The grid's pop-up commands.
  void exportToExcel();

  // The parts a test reaches.
  TxEdit* codeEdit() const { return m_code; }
  TxEdit* areaCodeEdit() const { return m_ddd; }
  TxEdit* provinceEdit() const { return m_sido; }
  TxEdit* cityEdit() const { return m_gugun; }
  TxEdit* townEdit() const { return m_dong; }
  TxEdit* parcelEdit() const { return m_bunji; }
  QCheckBox* autoFillBox() const { return m_autoFill; }
  QCheckBox* autoModifyBox() const { return m_autoModify; }
  QRadioButton* sortButton(int item) const { return m_sort.value(item); }
  QPushButton* deleteButton() const { return m_delete; }
  QPushButton* rebuildButton() const { return m_rebuild; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void findRecord() override;
  void modeChanged(ScreenMode mode) override;

 private:
  void buildPanel();
  void buildOptions();
  void buildCommands();
  void buildPopup();
  void applySort(int item);
  void focusCode();
  // Shows caption on the panel while work runs, then the browse caption.
  void runCaptioned(const QString& caption, const std::function<void()>& work);

  TxEdit* m_code;
  TxEdit* m_ddd;
  TxEdit* m_sido;
  TxEdit* m_gugun;
  TxEdit* m_dong;
  TxEdit* m_bunji;
  QList<QRadioButton*> m_sort;
  QCheckBox* m_autoFill;
  QCheckBox* m_autoModify;
  QPushButton* m_delete;
  QPushButton* m_rebuild;
};
