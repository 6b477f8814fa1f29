#pragma once

#include "organiser/front/front_settings.h"
#include "placement/browse/sort_order_dialogs.h"
#include "placement/filters/scope_dialog.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class TxEdit;

namespace dbf {
class Table;
}

// The small dialogs of the consultation log. Each is created by its
// command, shown modally and freed; each keeps its window position under
// its own key. User-interface thread only.

// The log's sort orders: tags 1 to 5 of SLFRONT.DBF.
const SortOrderLedger& frontSortOrders();

// " 정렬순서": item n selects order n of DataSet at once (sort_order_dialogs.h).
class TFormSLFrontSort : public SortOrderDialog {
 public:
  explicit TFormSLFrontSort(QWidget* owner) : SortOrderDialog(frontSortOrders(), owner) {}
};

// " 다중선택 조건 ( ...이면서 ...인 )": the nine conditions of frontScope();
// ScopeFilter after OK.
class TFormSLFrontScope : public ScopeDialog {
 public:
  explicit TFormSLFrontScope(QWidget* owner) : ScopeDialog(frontScope(), owner) {}
};

// " 일괄삭제": the consultation days "시작일자" to "종료일자" whose entries
// "확인[F12]" (or F12) deletes from DataSet without a further question
// (deleteFrontDays). Leaving the start copies it into the end while the
// end is the empty mask. Position "SLFrontComp".
class TFormSLFrontComp : public QDialog {
 public:
  explicit TFormSLFrontComp(QWidget* owner);

  dbf::Table* DataSet = nullptr;  // not owned

  TxEdit* fromEdit() const { return m_from; }
  TxEdit* toEdit() const { return m_to; }
  void Confirm();
  int deletedRows() const { return m_deleted; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TxEdit* m_from;
  TxEdit* m_to;
  int m_deleted = 0;
};

// " 환경설정": the list report's layout, "RFORM" of SLFRONT.INI, written by
// "저장[F12]" (or F12), which closes the dialog with OK. Position
// "SLFrontSet".
class TFormSLFrontSet : public QDialog {
 public:
  explicit TFormSLFrontSet(QWidget* owner);

  QRadioButton* formButton(int index) const { return index == 0 ? m_first : m_second; }
  void Save();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QRadioButton* m_first;
  QRadioButton* m_second;
};
