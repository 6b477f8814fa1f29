#pragma once

#include <QDialog>
#include <QList>

#include "foundation/journal/manual_settlement.h"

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
// it. "새로고침[F2]" lists again, "닫기[Esc]" closes. The place is kept
// under "SLRequests". User-interface thread only.
class TFormSLRequests : public QDialog {
 public:
  explicit TFormSLRequests(QWidget* parent = nullptr);

  // Lists the requests of the data folder anew.
  void LoadRequests();
  // The selected row's settlement, as the buttons run it (asking first).
  void SettleSelected(bool done);

  QTableWidget* grid() const { return m_grid; }
  QLineEdit* reference() const { return m_reference; }
  const QList<OpenRequest>& requests() const { return m_requests; }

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
  QList<OpenRequest> m_requests;
  int m_columnsWidth = 0;  // the columns at the width of their texts
};
