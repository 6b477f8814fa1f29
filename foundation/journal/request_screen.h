#pragma once

#include <QDialog>
#include <QList>

#include "foundation/journal/journal_seal.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/same_service.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// TFormSLRequests (" 송신 요청 정리"): every request to a money service
// that is still open or set apart, with its document, key, amount, age and
// note, and every document carrying a mark no request stands for
// (manual_settlement.h). A person with the administrator right (xCanSUP)
// settles the selected request, or mark, as done at the service
// ("처리됨[F5]") or not ("처리안됨[F6]"), asked twice; the row keeps who and
// when. "처리안됨" on a mark asks its service first: the second question
// comes with what it answered, or says that it may hold the request. Both are booked: a request done is never sent again, one not done
// is sent by the next run. Where the service's booking needs what the
// person learnt (a cash receipt's approval number, the key a lost request
// went under) the box beside the buttons asks for it, and "처리됨" waits for
// it. While the journal's seal cannot vouch for it (journal_seal.h) a line
// above the list says why, and a person with the administrator right
// vouches for the journal as it stands ("다시 봉인[F7]", journal_vouch.h),
// asked twice, the second time what vouching means for that doubt.
// While a service's host is set to another than the one the folder's
// documents went out to (same_service.h), a line names each (the service,
// both hosts, the setting), and a person with the administrator right
// records that the host set is the same service ("같은 서비스[F8]"), asked
// twice. "새로고침[F2]" lists again, "닫기[Esc]" closes. The place is kept under
// "SLRequests". User-interface thread only.
class TFormSLRequests : public QDialog {
 public:
  explicit TFormSLRequests(QWidget* parent = nullptr);

  // Lists the requests of the data folder anew.
  void LoadRequests();
  // The selected row's settlement, as the buttons run it (asking first).
  void SettleSelected(bool done);
  // The vouch for the journal while its seal cannot, as the button runs it
  // (asking first).
  void VouchForJournal();
  // The record that each host set now is the same service as the one the
  // documents went out to, as the button runs it (asking first).
  void RecordSameService();

  QTableWidget* grid() const { return m_grid; }
  QLineEdit* reference() const { return m_reference; }
  const QList<OpenRequest>& requests() const { return m_requests; }
  // Why the seal cannot vouch, as the screen shows it; hidden when it can.
  QLabel* sealDoubt() const { return m_sealDoubt; }
  // The hosts changed, as the screen shows them; hidden when there are none.
  QLabel* hostChanges() const { return m_hostChanges; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const OpenRequest* selected() const;
  void enableButtons();
  // Widens the window, within its screen, to show every column whole.
  void widenToColumns();

  QTableWidget* m_grid;
  QLabel* m_count;
  QLabel* m_referenceLabel;
  QLineEdit* m_reference;
  QPushButton* m_done;
  QPushButton* m_notDone;
  QLabel* m_sealDoubt;
  QPushButton* m_vouch;
  QWidget* m_sealRow;  // the doubt and the vouch, shown while the seal cannot vouch
  QLabel* m_hostChanges;
  QPushButton* m_sameService;
  QWidget* m_hostRow;  // the hosts changed and the record, shown while there are any
  QList<HostChange> m_changes;
  QList<OpenRequest> m_requests;
  SealReading m_seal;
  int m_columnsWidth = 0;  // the columns at the width of their texts
};
