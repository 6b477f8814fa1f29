#pragma once

#include "companies/attachments/business_registration.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class TxEdit;

// TFormSLSaup (" 사업자등록증"): the business registration of a company, a
// job offer's employer or a CMS member (business_registration.h), whose
// row is that of OwnerNo and OwnerKind together.
//
// Host protocol: create, set the fields, exec(), free. An owner with a row
// opens " 사업자정보 ( 수정 ) " with the stored values; one without opens
// " 사업자정보 ( 신규 ) " with the trimmed proposals and the cash-receipt
// kind "개인".
//
// Leaving a registration number shows "사업자번호 오류" (or "종사업장번호
// 오류") when its check digit is wrong, only as a warning; leaving the
// mobile number writes it with dashes. "자료저장[F12]" (F12) writes the row
// as typed and closes with Accepted; "저장취소[Esc]" closes without
// writing. A failure of the engine is shown; on show it closes the dialog.
// User-interface thread only.
class TFormSLSaup : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLSaup(QWidget* parent = nullptr);
  ~TFormSLSaup() override;

  // --- Set by the host --------------------------------------------------------
  QString OwnerNo;    // ASDOC01: the record's number as stored
  QString OwnerKind;  // ASDOC35: "C" company, "M" CMS member, blank for a job offer
  // Proposals for an owner without a row.
  QString DefName, DefRep, DefAddr1, DefAddr2, DefContact, DefMobile, DefMail;

  // F12: true when the row was written (the dialog then closes).
  bool saveRegistration();

  // The row as the edits hold it.
  BusinessRegistrationRow typed() const;
  void setTyped(const BusinessRegistrationRow& row);

  QGroupBox* group() const { return m_group; }
  TxEdit* edit(const char* objectName) const;
  QLabel* registrationError() const { return m_registrationError; }
  QLabel* subWorkplaceError() const { return m_subWorkplaceError; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  void open();
  QList<QObject*> watchedFields() const;
  void left(QObject* field);

  QGroupBox* m_group;
  TxEdit* m_tradeName;
  TxEdit* m_representative;
  TxEdit* m_address1;
  TxEdit* m_address2;
  TxEdit* m_businessType;
  TxEdit* m_businessItem;
  TxEdit* m_registrationNo;
  TxEdit* m_subWorkplaceNo;
  TxEdit* m_contact;
  TxEdit* m_mobile;
  TxEdit* m_email;
  QComboBox* m_receiptKind;
  TxEdit* m_receiptIdentity;
  QLabel* m_registrationError;
  QLabel* m_subWorkplaceError;
  bool m_shown = false;
};
