#pragma once

#include <QDialog>
#include <QString>

class QStandardItemModel;
class QTableView;

// TFormSLTel (" 수신내역"): the calls logged for one record
// (received_calls.h), oldest log first, at most 3,000, numbered on from 1.
// A call the companion kept ("B") shows its phone number on yellow.
//
// Host protocol: create, set OwnerKind and OwnerNo, exec(), free.
// " 엑셀로 저장[F5]" (F5) saves the list as a spreadsheet through the
// export dialog, proposed as DOC/PELNOR-수신내역-{number}.xlsx of the
// program folder; "    닫기[Esc]     " (Esc) closes with Accepted.
// A failure of the engine is shown and the list stays empty.
// User-interface thread only.
class TFormSLTel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSLTel(QWidget* parent = nullptr);
  ~TFormSLTel() override;

  // --- Set by the host --------------------------------------------------------
  QString OwnerKind;  // "C", "Y" or "M"
  QString OwnerNo;    // the record's number as stored

  // F5: true when a spreadsheet was written.
  bool exportCalls();
  // The spreadsheet the export proposes.
  QString exportFile() const;

  QStandardItemModel* calls() const { return m_calls; }
  QTableView* grid() const { return m_grid; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // Esc and the close box close with Accepted as well.
  void reject() override;

 private:
  void fill();

  QStandardItemModel* m_calls;
  QTableView* m_grid;
  bool m_shown = false;
};
