#pragma once

#include "foundation/widgets/date_scope_dialog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class TxEdit;

// The book's two range dialogs (" 범위설정"), on the frame DateScopeDialog:
// the issue date of one day, one month or a period (ScopeMode 1 to 3; 0
// after cancelling), and groups of options numbered from 1. Each remembers
// its options per PC in SLSTRING.INI (section = the dialog's key) whenever
// it closes, and its place under that key. Created, shown with exec(), read
// and freed by the book. User-interface thread only.

// TFormSLScope43: the range of the two issue-list reports: the dates, the
// company ("업체지정": 1 none, 2 the trade name, 3 the business number typed
// below), the issue scope ("발행옵션": 1 all, 2 statements only, 3 tax
// invoices only) and, when DetailAllowed, the item details ("인쇄옵션": 1
// without, 2 with). Kept: GUBUN, SCOPE and, only when details are allowed,
// PFORM.
class TFormSLScope43 : public DateScopeDialog {
 public:
  explicit TFormSLScope43(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  // Set before exec().
  bool DetailAllowed = true;
  QString PresetBusinessNo;
  QString PresetName;

  // Results; DateMode is ScopeMode.
  int& DateMode = ScopeMode;
  QString FromDate, ToDate;
  int CompanyMode = 1;
  QString CompanyText;  // trimmed
  int IssueScope = 1;
  int DetailMode = 1;

  void done(int result) override;

 protected:
  void resetOnShow() override;
  void takeChoice() override;

 private:
  QGroupBox* m_company;
  QButtonGroup* m_companyOptions;
  TxEdit* m_name;
  TxEdit* m_businessNo;
  QButtonGroup* m_issueOptions;
  QButtonGroup* m_detailOptions;
};

// TFormSLScope45: the book's own filter: the dates or "지정안함" (ScopeMode
// 4, no date), and the e-tax scope ("기타옵션": 1 all, 2 not yet issued
// electronically, 3 issued). Kept: SCOPE.
class TFormSLScope45 : public DateScopeDialog {
 public:
  explicit TFormSLScope45(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  int& DateMode = ScopeMode;
  QString FromDate, ToDate;
  int SendScope = 1;

  void done(int result) override;

 protected:
  void resetOnShow() override;
  void takeChoice() override;

 private:
  QButtonGroup* m_sendOptions;
};
