#pragma once

#include "cms/billing/collection/payment_history.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TxEdit;

// The rows of one tab of the payment history (14 columns). On the
// virtual-account and card tabs column 8 shows the unique number and the
// account shows whole; elsewhere it shows the payer number and the account
// with its first two characters masked.
class PaymentHistoryModel : public QAbstractTableModel {
 public:
  PaymentHistoryModel(bool accountsTab, QObject* parent = nullptr);
  void setRows(QList<PaymentHistoryRow> rows);
  QString cellText(int row, int column) const;
  // As the collection screen's search, over name, information, payer number
  // (or account), holder and customer number.
  int findRow(const QString& key, int from) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  bool m_accounts;
  QList<PaymentHistoryRow> m_rows;
};

// TFormSLScope06 (" 범위설정"): the range of the auto-transfer tab; " 설정[F12]"
// writes it to SLScope06.INI and closes with OK. Position "SLScope06".
class TFormSLScope06 : public QDialog {
 public:
  explicit TFormSLScope06(const QString& dataFolder, QWidget* parent = nullptr);
  PaymentHistoryRange range() const;
  TxEdit* field(int index) const { return m_fields[index]; }  // F07, T07, F03, T03
  QCheckBox* stateBox(int index) const { return m_states[index]; }  // 완료, 수금, 실패

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  QString m_dataFolder;
  QList<TxEdit*> m_fields;
  QButtonGroup* m_months;
  QButtonGroup* m_dates;
  QList<QCheckBox*> m_states;
};

// TFormSLCashAll (" 전체수납이력"): the collected payments of every member in
// four tabs by method, at most 30,000 rows each; tab 1 can be narrowed by
// the range; the active tab exports to a spreadsheet (print right).
// Created once for the run; the opener sets TabCode ("1" to "4") and shows
// it. Position "SLCashAll3".
class TFormSLCashAll : public QWidget {
 public:
  explicit TFormSLCashAll(QWidget* parent = nullptr);
  QString TabCode;

  void LoadTab();
  void RangeClick();
  void ExcelClick();
  bool Search(bool next);
  QTabWidget* tabs() const { return m_tabs; }
  PaymentHistoryModel* model(int tab) const { return m_models[tab]; }
  QTableView* grid(int tab) const { return m_grids[tab]; }
  QLineEdit* searchBox() const { return m_search; }
  QPushButton* excelButton() const { return m_excel; }
  // For tests: the range in force without the dialog.
  void setRange(const std::optional<PaymentHistoryRange>& range) { m_range = range; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTabWidget* m_tabs;
  QList<PaymentHistoryModel*> m_models;
  QList<QTableView*> m_grids;
  QLineEdit* m_search;
  QLabel* m_seekLabel;
  QPushButton* m_excel;
  std::optional<PaymentHistoryRange> m_range;
};
