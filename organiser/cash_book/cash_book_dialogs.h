#pragma once

#include "organiser/cash_book/cash_book_month.h"
#include "organiser/cash_book/cash_period_options.h"
#include "placement/browse/sort_order_dialogs.h"
#include "platform/dbf/table.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class GridModelAdapter;
class QCheckBox;
class QRadioButton;
class QTableView;
class TxEdit;

namespace dbf {
class TableModel;
}

// The dialogs of the cash book screen. Each is created by the screen,
// shown modally and freed. User-interface thread only.

// TFormCoinSort (" 정렬순서"): "적요일자순", "적요순", "비고순" select tags
// SLB01, SLB02 and SLB03 of the month's data set at once; position
// "CoinSort".
class TFormCoinSort : public SortOrderDialog {
 public:
  explicit TFormCoinSort(QWidget* owner);
};

// TFormCoinBefore (" 이전달 자료에서 가져오기"): the entries of the month
// before Month (opened, and created when missing, through a cursor of its
// own), starting at Day or the next later day with entries. "자료선택[F12]",
// F12, Enter or a double click in the grid choose the entry (Chosen);
// "선택취소[Esc]" cancels; Up and Down move the grid while it does not have
// the focus. Grid layout and position "CoinBefore"; the grid's menu sets
// its font and resets its layout.
class TFormCoinBefore : public QDialog {
 public:
  TFormCoinBefore(CoinMonth month, const QString& day, QWidget* owner);
  ~TFormCoinBefore() override;

  std::optional<CoinEntry> Chosen;

  QTableView* grid() const { return m_grid; }
  const dbf::Table& dataSet() const { return m_table; }
  void Choose();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CoinMonth m_month;
  QString m_day;
  dbf::Table m_table;
  dbf::TableModel* m_model;
  GridModelAdapter* m_adapter;
  QTableView* m_grid;
};

// TFormSLScope93 (" 금전관리 범위설정"): the choices of the period list,
// preset from the remembered ones (cash_period_options.h) and the dates
// the screen gives. "설정[F12]" (F12) confirms (Confirmed, Options);
// "취소[Esc]" cancels. Either way the boxes are remembered and the position
// kept under "SLScope93". "테이블" picks the item filter from list
// "SLB021"; "공 백" empties both filters.
class TFormSLScope93 : public QDialog {
 public:
  TFormSLScope93(const QString& fromDate, const QString& toDate, QWidget* owner);

  bool Confirmed = false;
  CashPeriodOptions Options;

  TxEdit* fromEdit() const { return m_from; }
  TxEdit* toEdit() const { return m_to; }
  QRadioButton* vatButton(int index) const { return m_vat.value(index); }
  QCheckBox* optionBox(int index) const { return m_options.value(index); }  // items, remarks, balance
  TxEdit* itemEdit() const { return m_item; }
  TxEdit* remarkEdit() const { return m_remark; }
  void Confirm();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QString vatChoice() const;

  TxEdit* m_from;
  TxEdit* m_to;
  QList<QRadioButton*> m_vat;
  QList<QCheckBox*> m_options;
  TxEdit* m_item;
  TxEdit* m_remark;
};
