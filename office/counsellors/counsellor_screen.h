#pragma once

#include "office/callbacks/sms_handover.h"
#include "foundation/screens/data_screen.h"

#include <QList>

class PostcodeLookup;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TxEdit;

// TFormIKDriver (" 상담원 자료관리"): the counsellor master screen over
// ILN.DBF, on the shared data-screen frame: browse, add ("신규[F2]"), modify
// ("수정[F3]", or a double click), delete ("삭제[F4]", after a question naming
// the counsellor), find through the picker ("검색[F5]"), sort through the sort dialog
// ("정렬[F6]"), print the list ("출력[F7]", TIKPrt02), and SMS to the
// counsellor shown ("개별문자[F8]") or to all ("전체문자[F9]").
//
// It opens on the last row of the order stored under "IKDriver"/"SORT" and
// stores the order when it closes; position and grid layout are kept under
// "IKDriver". Add, modify, delete and print follow the session's rights.
//
// The SMS commands need the messaging hand-over, the postcode lookups of
// the postcode and address fields the address subsystem's lookup: both are
// installed by the host (not owned; they must outlive the screen or be
// reset to nullptr). Without a hand-over the SMS buttons stay disabled;
// without a lookup, Enter in those fields only moves the focus.
//
// Failures of the engine end the command with their message (the frame).
// User-interface thread only.
class TFormIKDriver : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormIKDriver(QWidget* parent = nullptr);
  ~TFormIKDriver() override;

  void setSmsHandover(SmsHandover* handover);
  void setPostcodeLookup(PostcodeLookup* lookup) { m_postcode = lookup; }

  // The SMS commands, as their buttons run them; nothing without a
  // hand-over or outside browse mode.
  void sendSmsToOne();
  void sendSmsToAll();

  // The parts a host or a test reaches.
  TxEdit* numberEdit() const { return m_number; }
  TxEdit* nameEdit() const { return m_name; }
  TxEdit* phoneEdit() const { return m_phone; }
  TxEdit* mobileEdit() const { return m_mobile; }
  TxEdit* postcodeEdit() const { return m_zip; }
  TxEdit* addressEdit() const { return m_address; }
  TxEdit* detailEdit() const { return m_detail; }
  TxEdit* registeredEdit() const { return m_registered; }
  TxEdit* spareEdit(int index) const { return m_spare.value(index); }
  QCheckBox* smsExclusionBox() const { return m_leftOut; }
  QPlainTextEdit* memoEdit() const { return m_memo; }
  QPushButton* smsToOneButton() const { return m_smsOne; }
  QPushButton* smsToAllButton() const { return m_smsAll; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  QString deleteQuestion() const override;
  void deleteRecord() override;
  void findRecord() override;
  void chooseOrder() override;
  void printRecords() override;
  void modeChanged(ScreenMode mode) override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel();
  void buildNavigator();
  void buildExtraCommands();
  void setHints();
  void focusNumber();
  void handOver(TxSMS (*request)(dbf::Table&));
  void seekPostcode();
  void seekAddress();
  void fieldLeft(QObject* watched);
  void fieldEntered(QObject* watched);

  SmsHandover* m_sms = nullptr;
  PostcodeLookup* m_postcode = nullptr;
  TxEdit* m_number;
  TxEdit* m_registered;
  TxEdit* m_name;
  TxEdit* m_zip;
  TxEdit* m_address;
  TxEdit* m_detail;
  TxEdit* m_phone;
  TxEdit* m_mobile;
  QList<TxEdit*> m_spare;
  QCheckBox* m_leftOut;
  QPlainTextEdit* m_memo;
  QPushButton* m_smsOne = nullptr;
  QPushButton* m_smsAll = nullptr;
};
