#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// TFormSLCashBankShow (" 자료보기"): the request rows of one date
// (DOCMEM/m<yyyymmdd>.DBF), all of them ("전체"), those not refused ("성공")
// or the refused ones ("실패"), each button showing its count. Showing a
// day writes its three counts into the date's request history row. The
// grid sorts by a clicked heading and keeps that column and the row between
// reloads until the viewer is shown anew. " 고객정보[F3]" (F3, double-click)
// jumps to the row's customer, found through the payer number when the row
// has none. Its pop-up exports the rows shown (numbers masked). Lives for the whole run, created by the approval screen. The
// place is kept under "SLCashBankShow". User-interface thread only.
class TFormSLCashBankShow : public QWidget {
 public:
  explicit TFormSLCashBankShow(QWidget* parent = nullptr);

  QString Date;                      // "yyyy.mm.dd", set before ShowDay
  JumpToRecordCallback JumpToRecord; // copied from the approval screen
  std::function<void()> ReloadHistory;  // the approval screen's, when it is shown
  std::function<void()> FocusOwner;     // on close

  // Counts the day's rows, stores the counts, and lists the rows of filter
  // ("SM" all, "CM" not refused, "EM" refused).
  void ShowDay(const QString& filter);
  void LoadRows(const QString& filter);
  // From the first row, or from the row after the current one.
  void FindName(bool fromStart);
  void CustomerClick();
  // The rows shown, into DOC/PELNOR-계좌관리-YY-MM-DD.xlsx beside the
  // program, account and birth numbers masked.
  void ExportClick();

  QTableWidget* grid() const { return m_grid; }
  QPushButton* filterButton(int index) const { return m_filters[index]; }
  QLineEdit* searchField() const { return m_search; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTableWidget* m_grid;
  QPushButton* m_filters[3];
  QLineEdit* m_search;
  QString m_filter = QStringLiteral("SM");
  int m_sortColumn = 1;
  int m_rememberedRow = 0;
};
