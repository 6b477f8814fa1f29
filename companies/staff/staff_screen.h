#pragma once

#include "foundation/screens/data_screen.h"
#include "companies/staff/staff_records.h"

#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class TxEdit;

// TFormSLCorpMember (" 사원정보관리"): the staff of one customer company
// (SLCMEM.DBF, staff_records.h), on the shared data-screen frame, created by
// the company screen for one company, shown modally (exec()) and freed.
//
// The owner sets the public fields before showing it: the company's number
// and name, and the postcode, address lines and telephones that a
// registered staff member's customer-master row takes.
//
// Commands: "신규입력[F2]" (right ADD; offers the next customer-master
// number), "자료수정[F3]" (REP), "자료삭제[F4]" (DEL, after a question; the
// person's customer-master row stays), "자료저장[F12]", "저장취소[Esc]",
// "작업완료[Esc]", and the record navigator. The panel's number is
// editable for a new member only. Choosing "등록" for a new member offers
// the next number, "안함" clears it; a changed member keeps its number, so
// that "안함" deletes the person's customer-master row and a later "등록"
// writes it again under the same number. A click on "*직 책 명", or Enter in
// the empty title, picks a title from the lookup list "SLM26".
//
// Position and grid layout are kept under "SLCorpMember". Failures of the
// engine end the command with their message (the frame). User-interface
// thread only.
class TFormSLCorpMember : public DataScreen {
  Q_OBJECT

 public:
  explicit TFormSLCorpMember(QWidget* parent = nullptr);
  ~TFormSLCorpMember() override;

  QString OwnerNo;    // the company's number (SLM05)
  QString OwnerName;  // the company's name (SLM01)
  QString ZipCode;
  QString Addr1;
  QString Addr2;
  QString Tel1;
  QString Tel2;

  // Offers the number after the customer master's last in the number edit
  // and shows that last number.
  void NextNumber();

  // The parts a test reaches.
  TxEdit* numberEdit() const { return m_number; }
  TxEdit* departmentEdit() const { return m_department; }
  TxEdit* titleEdit() const { return m_title; }
  TxEdit* nameEdit() const { return m_name; }
  QComboBox* registrationBox() const { return m_registration; }
  QLabel* lastNumberLabel() const { return m_last; }

 protected:
  void openTables() override;
  void closeTables() override;
  void loadRecord() override;
  void prepareNew() override;
  void prepareModify() override;
  bool saveRecord(ScreenMode mode) override;
  void modeChanged(ScreenMode mode) override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPanel();
  void registrationChosen();
  void pickTitle();
  StaffOwner owner() const;

  dbf::Table m_customers;
  std::optional<StaffMember> m_stored;  // the member being changed, as stored
  TxEdit* m_number;
  TxEdit* m_department;
  TxEdit* m_title;
  TxEdit* m_name;
  QComboBox* m_registration;
  QLabel* m_titleCaption;
  QLabel* m_last;
};
