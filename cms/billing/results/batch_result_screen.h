#pragma once

#include "cms/billing/results/batch_results.h"
#include "cms/members/member/member_account_lookup.h"
#include "cms/members/member/member_opener.h"
#include "office/callbacks/record_callbacks.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SmsHandover;
class TFormSLCashBillAuto;
class TFormSLCashData;

// TFormSLCashBillShow ("  자료보기"): the results of one withdrawal batch
// (batch_results.h) under four filters whose buttons carry the counts, with
// SMS notices to the listed payers, search, the repair of rows not tied to
// their bill, the member's record and account, the batch report and the
// Excel export. Created once for the run, hidden when closed; a tool window
// on top. Place kept under "SLCashBillShow". User-interface thread only.
class TFormSLCashBillShow : public QWidget, public MemberScreenOpener {
 public:
  explicit TFormSLCashBillShow(QWidget* parent = nullptr);

  // --- Set by the opener before LoadBatch -------------------------------------
  QString BatchDate;  // "yyyy.mm.dd"
  JumpToRecordCallback JumpToRecord;                // may be empty
  LookupSeekerAddressCallback LookupSeekerAddress;  // handed to the report
  MemberAccountLookup AccountLookup;                // " 계좌정보[F3]"; may be empty
  std::function<TFormSLCashData*()> MemberScreen;
  std::function<SmsHandover*()> Sms;
  // Refilled when this list closes while it is shown.
  QPointer<TFormSLCashBillAuto> BatchForm;

  // Recounts the batch into the filter buttons and its SLCMSB.DBF row, and
  // lists it under filter ("SP", "CP", "EP", "PP").
  void LoadBatch(const QString& filter);
  // Lists again under the pressed filter, without a recount.
  void ReloadList();
  void FillList(const QString& filter);
  void reloadAfterMemberSave() override { ReloadList(); }

  // The group notice of kind to the ticked rows; the count sent.
  int SendNotices(const QString& kind);
  // " 단체문자[F5]": the notice of the pressed filter, then ReloadList.
  void GroupNoticeClick();
  // Searches from the first row, or from the row after the current one.
  bool FindCustomer(bool next);
  void FixDiscriminator();
  void InfoClick();
  void BankClick();
  void ReportClick();
  void ExcelClick();
  void SettingsClick();

  QString filter() const;  // of the pressed button; "" when none
  QTableWidget* grid() const { return m_grid; }
  QPushButton* filterButton(int index) const;  // 0 "SP" to 3 "PP"
  QLineEdit* searchBox() const { return m_search; }
  QLabel* searchLabel() const { return m_seekLabel; }
  // The listed row shown at grid row; null for none.
  const BatchResultRow* rowAt(int gridRow) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setupGrid(const QString& filter);
  void openMenu(const QPoint& at);
  void rememberRow();
  // The listed rows in the grid's order, with the ticks of the grid.
  QList<BatchResultRow> rowsInGridOrder() const;
  QString customerOf(const BatchResultRow& row) const;

  QButtonGroup* m_filters;
  QTableWidget* m_grid;
  QLineEdit* m_search;
  QLabel* m_seekLabel;
  QList<QPushButton*> m_commands;
  QList<BatchResultRow> m_rows;
  int m_rememberedRow = 0;
  int m_sortColumn = 1;
};
