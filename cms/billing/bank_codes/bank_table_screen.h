#pragma once

#include "foundation/screens/data_screen.h"

class QCheckBox;
class TxEdit;

// TFormSLCashBankTable (" CMS 거래은행 테이블관리"): the bank codes of
// SLCMSBK.DBF on the shared data-screen frame, in code order, with the
// record navigator; shown modally (exec()) by the main menu and freed.
// The panel edits the two-digit code, the name (10 characters) and the two
// flags (auto-transfer, virtual accounts), saved as "1" or "0".
//
// Commands: "신규입력[F2]", "자료수정[F3]" (also a double click) and
// "자료삭제[F4]" need the rights to add, change and delete (without one
// the button is disabled and its key does nothing); the delete asks with
// the bank's name, or says "삭제할 자료가 없습니다.\r\r확인 후 다시
// 작업바랍니다." on an empty table; "저장[F12]", "취소[Esc]", "완료[Esc]".
// Codes need not be unique. The table is written with the full commit
// level. Position and grid layout are kept under "SLCashBankTable2".
// Failures of the engine end the command with their message (the frame).
// User-interface thread only.
class TFormSLCashBankTable : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLCashBankTable(QWidget* parent = nullptr);
  ~TFormSLCashBankTable() override;

  TxEdit* codeEdit() const { return m_code; }
  TxEdit* nameEdit() const { return m_name; }
  QCheckBox* autoTransferBox() const { return m_autoTransfer; }
  QCheckBox* virtualAccountBox() const { return m_virtualAccount; }

 protected:
  void openTables() override;
  void loadRecord() override;
  void prepareNew() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void modeChanged(ScreenMode mode) override;

 private:
  TxEdit* m_code;
  TxEdit* m_name;
  QCheckBox* m_autoTransfer;
  QCheckBox* m_virtualAccount;
};
